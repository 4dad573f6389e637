// Frame timing, the measured frame rate and the developer overlay.
#include "engine/Debug/Debug_Overlay.h"

#include "engine/Font/Font_Builtin.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/IO/IO_Input.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Sound/Sound_Audio.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t g_DebugDisplayFlags = 0;
TimingState g_Timing;
float g_DebugLineHeight = 0;

namespace {

int g_DebugFontTexture = -1;
int32_t g_TapStep = 0;

// Saved by the screen overlay set-up.
float g_SavedView[16], g_SavedProjection[16];
uint32_t g_SavedStates[4];
constexpr int kOverlayStates[4] = {RenderState_ZTestEnable, RenderState_CullMode, RenderState_Lighting,
                                   RenderState_FogEnable};

// The unlock sequences, a setting of this build: each step a cell of a 10 x 10 grid over the client
// area (column bits 0-7, row bits 8-15) and a tolerance in cells (bits 16-23). The first opens the
// panel: the four corners, then the centre three times; the second shows its switches: down the
// middle column and back up.
constexpr uint32_t Step(uint32_t column, uint32_t row, uint32_t tolerance)
{
    return column | row << 8 | tolerance << 16;
}
constexpr uint32_t kFirstSequence[7] = {Step(0, 0, 1), Step(9, 0, 1), Step(9, 9, 1), Step(0, 9, 1),
                                        Step(5, 5, 1), Step(5, 5, 1), Step(5, 5, 1)};
constexpr uint32_t kSecondSequence[8] = {Step(5, 1, 1), Step(5, 3, 1), Step(5, 5, 1), Step(5, 7, 1),
                                         Step(5, 7, 1), Step(5, 5, 1), Step(5, 3, 1), Step(5, 1, 1)};

const uint8_t* GlyphRect(unsigned char c)
{
    if (c < kDebugFontFirst || c > kDebugFontLast)
        return nullptr;
    return &kDebugFontRects[size_t(c - kDebugFontFirst) * 4];
}

GLTexture* FontTexture()
{
    if (g_DebugFontTexture < 0)
        g_DebugFontTexture = Texture_CreateFromBlob(kDebugFontPng, int(kDebugFontPngLength));
    return Texture_GetGL(g_DebugFontTexture);
}

// Advances a sequence; true when the tap completed it.
bool Advance(const uint32_t* steps, int32_t count, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return false;
    const int32_t column = int32_t(float(x) / float(w) * 10.0f), row = int32_t(float(y) / float(h) * 10.0f);
    if (column < 0 || column > 9 || row < 0 || row > 9)
        return false;
    const uint32_t s = steps[g_TapStep % count];
    const int32_t tolerance = int32_t((s >> 16) & 0xFF);
    if (std::abs(column - int32_t(s & 0xFF)) <= tolerance && std::abs(row - int32_t((s >> 8) & 0xFF)) <= tolerance) {
        if (++g_TapStep >= count) {
            g_TapStep = 0;
            return true;
        }
        return false;
    }
    g_TapStep = 0;
    return false;
}

void QueueQuad(float x0, float y0, float x1, float y1, float z, uint32_t colour)
{
    if (auto* v = static_cast<Vertex16*>(Batch_Alloc(PrimType_TriangleList, nullptr, 16, 6))) {
        const float px[6] = {x0, x1, x0, x0, x1, x1}, py[6] = {y0, y0, y1, y1, y0, y1};
        for (int i = 0; i < 6; ++i)
            v[i] = Vertex16{px[i], py[i], z, colour};
    }
}

bool ObjectMarkerSet()
{
    for (uint32_t i = 0; i < g_DataFile.objectCount; ++i)
        if (g_DataFile.objects && g_DataFile.objects[i].present && g_DataFile.objects[i].spriteMarker)
            return true;
    return false;
}

void DrawPanel()
{
    const float w = float(Window_GetAppSurfaceWidth());
    Debug_FillRect(0xC0000000u, 0, 0, w, 100);
    Batch_Flush();
    Debug_PrintCentred(0xFFFFFFFFu, 40, w, "Quillworks Runner v%d.%d(%d)[%s]%c", 1, 0, 100, "r1000",
                       ObjectMarkerSet() ? '*' : ' ');
    if (g_DataFile.general.fileName)
        Debug_PrintCentred(0xFFFFFFFFu, 54, w, "Game : %s v%d.%d", g_DataFile.general.fileName,
                           g_Options.versionMajor, g_Options.versionMinor);
    Debug_Print(0xFFFFFFFFu, w - 80, 80, "CLOSE");
    if (g_DebugDisplayFlags & kOverlaySwitches) {
        Debug_Print(0xFFFFFFFFu, 10, 10, (g_DebugDisplayFlags & kOverlayFps) ? "FPS : ON" : "FPS : OFF");
        Debug_Print(0xFFFFFFFFu, 10, 30, (g_DebugDisplayFlags & kOverlayAudio) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

float FormatAndDraw(uint32_t colour, float x, float y, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    return Debug_DrawText(colour, text, int(std::strlen(text)), x, y, 1.0f, 1.0f);
}

} // namespace

void Debug_DrawTimeBars()
{
    const float w = float(Window_GetAppSurfaceWidth());
    const TimingState& t = g_Timing;
    QueueQuad(0, 10, float(t.lastFrameTotal) / kTimingBarScale * w, 20, 0.5f, 0xFFFFFFFFu);
    for (int i = 0; i < t.count; ++i) {
        const TimingSection& s = t.sections[i];
        QueueQuad(float(s.start - t.frameStart) / kTimingBarScale * w, 10,
                  float(s.end - t.frameStart) / kTimingBarScale * w, 20, 0.5f, s.colour);
    }
    if (auto* v = static_cast<Vertex16*>(Batch_Alloc(PrimType_LineList, nullptr, 16, 10))) {
        const int quarter = int(w) / 4;
        for (int k = 0; k <= 4; ++k) {
            v[k * 2] = Vertex16{float(k * quarter), 8, 0.4f, 0xFFFFFFFFu};
            v[k * 2 + 1] = Vertex16{float(k * quarter), 20, 0.4f, 0xFFFFFFFFu};
        }
    }
}

void Debug_ResetOverlayState()
{
    g_TapStep = 0;
    g_DebugDisplayFlags = 0;
}

void Timing_ResetOverlay()
{
    g_Timing.depth = 0;
    g_Timing.count = 0;
    g_Timing.frameOpen = false;
    g_DebugFontTexture = -1;
    const uint8_t* space = GlyphRect(' ');
    g_DebugLineHeight = float(space ? space[3] : 0) + 2.0f;
}

void Timing_BeginFrame()
{
    TimingState& t = g_Timing;
    t.depth = 0;
    t.count = 0;
    t.frameOpen = true;
    t.frameStart = Timing_Time();
    g_DrawBatch.flushCount = 0;
    Timing_BeginBar(0xFF000080u, "Total");
}

void Timing_BeginBar(uint32_t colour, const char* name)
{
    TimingState& t = g_Timing;
    if (!t.frameOpen)
        Timing_BeginFrame();
    if (t.count >= kTimingSections)
        return;
    t.sections[t.count] = TimingSection{Timing_Time(), 0, colour, name};
    t.open[t.depth++] = t.count++;
}

void Timing_EndBar()
{
    TimingState& t = g_Timing;
    if (t.depth > 0)
        t.sections[t.open[--t.depth]].end = Timing_Time();
}

void Gfx_BeginScreenOverlay()
{
    g_GpuState.PushStates();
    for (int i = 0; i < 4; ++i)
        g_SavedStates[i] = g_GpuState.GetState(kOverlayStates[i]);
    Gfx_GetMatrix(MatrixSlot_View, g_SavedView);
    Gfx_GetMatrix(MatrixSlot_Projection, g_SavedProjection);
    const int w = g_DisplayWidth, h = g_DisplayHeight;
    float view[16], projection[16], world[16];
    Matrix_BuildIdentity(view);
    view[12] = -float(w / 2) - (w ? 1.0f / float(w) : 0.0f);
    view[13] = -float(h / 2) + (h ? 1.0f / float(h) : 0.0f);
    view[14] = 16000.0f;
    Matrix_BuildOrtho(projection, float(w), -float(h), 1.0f, 32000.0f);
    Matrix_BuildIdentity(world);
    Gfx_SetMatrices(world, view, projection);
    for (int state : kOverlayStates)
        g_GpuState.SetState(state, 0);
    g_GpuState.SetState(RenderState_BlendEnable, 1);
    GLTexture_SetOnStage(0, FontTexture());
    // The states go to GL now, so the overlay's quads share one batch.
    Batch_Flush();
}

void Gfx_EndScreenOverlay()
{
    Batch_Flush();
    GLTexture_SetOnStage(0, nullptr);
    for (int i = 0; i < 4; ++i)
        g_GpuState.SetState(kOverlayStates[i], g_SavedStates[i]);
    g_GpuState.SetState(RenderState_BlendEnable, 1);
    Gfx_SetMatrices(nullptr, g_SavedView, g_SavedProjection);
    g_GpuState.PopStates();
}

float Debug_TextWidth(const char* text, int length)
{
    float width = 0;
    for (int i = 0; i < length && text[i]; ++i)
        if (const uint8_t* g = GlyphRect(static_cast<unsigned char>(text[i])))
            width += float(g[2]);
    return width;
}

float Debug_DrawText(uint32_t colour, const char* text, int limit, float x, float y, float xscale, float yscale)
{
    GLTexture* font = FontTexture();
    const int n = int(std::strlen(text)) < limit ? int(std::strlen(text)) : limit;
    if (n <= 0)
        return 0;
    auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, font, 24, n * 6));
    int used = 0;
    const float startX = std::trunc(x);
    float pen = startX;
    const float top = std::trunc(y);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            const int at = int(pen);
            pen = float(at % 64 == 0 ? at : (at / 64 + 1) * 64);
            continue;
        }
        const uint8_t* g = GlyphRect(c);
        if (!g)
            continue;
        const float gw = float(g[2]) * xscale, gh = float(g[3]) * yscale;
        if (c != ' ' && c <= 136 && v) {
            const float u0 = float(g[0]) / 256.0f, v0 = float(g[1]) / 128.0f;
            const float u1 = float(g[0] + g[2]) / 256.0f, v1 = float(g[1] + g[3]) / 128.0f;
            const float px[6] = {pen, pen + gw, pen, pen, pen + gw, pen + gw};
            const float py[6] = {top, top, top + gh, top + gh, top, top + gh};
            const float pu[6] = {u0, u1, u0, u0, u1, u1}, pv[6] = {v0, v0, v1, v1, v0, v1};
            for (int k = 0; k < 6; ++k)
                v[used * 6 + k] = Vertex24{px[k], py[k], 0.7f, colour, pu[k], pv[k]};
            ++used;
        }
        pen += gw;
    }
    if (v && used < n)
        Batch_Unreserve((n - used) * 6);
    return pen - startX;
}

void Debug_Print(uint32_t colour, float x, float y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAndDraw(colour, x, y, format, args);
    va_end(args);
}

void Debug_PrintCentred(uint32_t colour, float y, float width, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const int n = int(std::strlen(text));
    Debug_DrawText(colour, text, n, (width - Debug_TextWidth(text, n)) / 2.0f, y, 1.0f, 1.0f);
}

float Debug_PrintOutlined(uint32_t outline, uint32_t colour, float x, float y, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const int n = int(std::strlen(text));
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : offsets)
        Debug_DrawText(outline, text, n, x + d[0], y + d[1], 1.0f, 1.0f);
    return Debug_DrawText(colour, text, n, x, y, 1.0f, 1.0f) + 2.0f;
}

void Debug_FillRect(uint32_t colour, float x, float y, float w, float h)
{
    QueueQuad(x, y, x + w, y + h, 0.0f, colour);
}

uint8_t Colour_AlphaToByte(float alpha)
{
    alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return uint8_t(alpha * 255.0f);
}

uint32_t Colour_SetAlphaByte(uint32_t colour, uint8_t alpha)
{
    return (colour & 0xFFFFFFu) | uint32_t(alpha) << 24;
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float c = (1.0f - t) * float((a >> shift) & 0xFF) + t * float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(c)) << shift;
    }
    return out;
}

int32_t Debug_OverlayTap(int32_t x, int32_t y)
{
    const int32_t w = Window_GetAppSurfaceWidth(), h = Window_GetAppSurfaceHeight();
    uint32_t& f = g_DebugDisplayFlags;
    if (!(f & kOverlayPanel)) {
        if (Advance(kFirstSequence, 7, x, y, w, h))
            f |= kOverlayPanel;
        return g_TapStep;
    }
    if (w - 80 < x && x < w - 16 && 81 <= y && y <= 95) {
        f &= ~(kOverlayPanel | kOverlaySwitches);
        return g_TapStep;
    }
    if (f & kOverlaySwitches) {
        if (11 <= x && x <= 73) {
            if (11 <= y && y <= 25)
                f ^= kOverlayFps;
            else if (31 <= y && y <= 45)
                f ^= kOverlayAudio;
        }
        return g_TapStep;
    }
    if (Advance(kSecondSequence, 8, x, y, w, h))
        f |= kOverlaySwitches;
    return g_TapStep;
}

void Debug_HandleOverlayTouch()
{
    if (!IO_MouseButtonReleased(1, 0))
        return;
    const int32_t bw = g_DisplayWidth, bh = g_DisplayHeight;
    int32_t a = bw, b = bh;
    if (const CGameRoom* room = Run_CurrentRoom) {
        if (room->viewsEnabled && room->views[0].visible) {
            a = room->views[0].wport;
            b = room->views[0].hport;
        } else {
            a = room->width;
            b = room->height;
        }
    }
    const int32_t x = bw ? Window_GetWindowMouseX() * a / bw : 0;
    const int32_t y = bh ? Window_GetWindowMouseY() * b / bh : 0;
    Debug_OverlayTap(x, y);
}

void Debug_DrawOverlay()
{
    TimingState& t = g_Timing;
    if (!t.frameOpen)
        Timing_BeginFrame();
    // The frame's innermost section ("Total" when the passes closed theirs) ends now.
    Timing_EndBar();
    t.depth = 0;
    const float shownFps = t.measuredFps;
    const TimingSection& total = t.sections[0];
    if (total.end > total.start)
        t.measuredFps = 1000000.0f / float(total.end - total.start);
    Gfx_FpsReal = t.measuredFps;
#if ORRERY_DEVELOPER
    Debug_HandleOverlayTouch();
    const uint32_t f = g_DebugDisplayFlags;
    if (g_DeviceInitialised && (f & (kOverlayPanel | kOverlayFps | kOverlayAudio | kOverlaySyncGroup))) {
        Gfx_BeginScreenOverlay();
        if (f & kOverlayFps) {
            Debug_DrawTimeBars();
            Debug_PrintOutlined(0xFF000000u, 0xFFFFFFFFu, 0, 0, "%dfps\t\t(%d)(%d)", int(shownFps), 0,
                                g_DrawBatch.flushCount);
        }
        if (f & kOverlayPanel)
            DrawPanel();
        if (f & kOverlayAudio)
            Audio_DrawDebugOverlay();
        if (f & kOverlaySyncGroup)
            Audio_StreamDebugInfo();
        Gfx_EndScreenOverlay();
    }
#else
    (void)shownFps;
#endif
    t.frameOpen = false;
}
