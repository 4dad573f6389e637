// 3-D models: the model table, the commands, the text format and drawing through recordings.
#include "engine/Graphics/Graphics_Model3D.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics_API/Graphics_API_Recorder.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::vector<std::unique_ptr<Model3D>> g_Models;

// Slots 0-based: the colour of the coloured vertices, closed and steps of cylinder and cone, steps
// of the ellipsoid.
bool IntegerSlot(int32_t kind, int i)
{
    switch (kind) {
    case ModelCmd_VertexColour: return i == 3;
    case ModelCmd_VertexTextureColour: return i == 5;
    case ModelCmd_VertexNormalColour: return i == 6;
    case ModelCmd_VertexNormalTextureColour: return i == 8;
    case ModelCmd_Cylinder:
    case ModelCmd_Cone: return i == 8 || i == 9;
    case ModelCmd_Ellipsoid: return i == 8;
    default: return false;
    }
}

void Add(int index, int32_t kind, std::initializer_list<float> values,
         std::initializer_list<std::pair<int, int32_t>> ints = {})
{
    Model3D* model = Model3D_Get(index);
    if (!model)
        return;
    float v[10] = {};
    int i = 0;
    for (float f : values)
        v[i++] = f;
    Model3D_AddCommand(model, kind, v);
    for (const auto& [slot, value] : ints)
        model->commands.back().SetInt(slot, value);
}

// The number a value slot holds as text: integer slots as their integer.
double SlotNumber(const ModelCommand& c, int i)
{
    return IntegerSlot(c.kind, i) ? double(c.Int(i)) : double(c.values[i]);
}

std::string CommandLine(const ModelCommand& c, bool forBuffer)
{
    char line[512];
    int at = std::snprintf(line, sizeof line, "%d", c.kind);
    for (int i = 0; i < 10 && at > 0 && at < int(sizeof line); ++i)
        at += std::snprintf(line + at, sizeof line - size_t(at), forBuffer ? " %.4f" : " %10.4f", SlotNumber(c, i));
    return std::string(line) + "\n";
}

// Lines end at "\n", "\r" or a zero byte; separators before a line are skipped, so empty lines and
// the terminators of buffer texts vanish.
class LineReader {
public:
    LineReader(const char* text, size_t length) : m_text(text), m_end(text + length) {}
    bool Next(std::string& line)
    {
        while (m_text < m_end && IsSeparator(*m_text))
            ++m_text;
        if (m_text >= m_end)
            return false;
        const char* start = m_text;
        while (m_text < m_end && !IsSeparator(*m_text))
            ++m_text;
        line.assign(start, m_text);
        return true;
    }
    // The lines left, without consuming them.
    size_t Remaining() const
    {
        LineReader copy = *this;
        std::string ignored;
        size_t n = 0;
        while (copy.Next(ignored))
            ++n;
        return n;
    }

private:
    static bool IsSeparator(char c) { return c == '\n' || c == '\r' || c == '\0'; }
    const char* m_text;
    const char* m_end;
};

// A command line: the kind and up to ten numbers (missing ones 0). False when it has no kind.
bool ParseCommand(const std::string& line, ModelCommand& out)
{
    const char* p = line.c_str();
    char* end = nullptr;
    const long kind = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    out = ModelCommand{};
    out.kind = int32_t(kind < INT32_MIN ? INT32_MIN : (kind > INT32_MAX ? INT32_MAX : kind));
    p = end;
    for (int i = 0; i < 10; ++i) {
        const double value = std::strtod(p, &end);
        if (end == p)
            break;
        p = end;
        if (IntegerSlot(out.kind, i))
            out.SetInt(i, int32_t(uint32_t(uint64_t(Real_ToInt64(value)))));
        else
            out.values[i] = float(value);
    }
    return true;
}

// What the model's commands make for one texture, drawn at once.
void Record(Model3D* model, GraphicsRecorder* recorder, const Texture3D& texture)
{
    g_CurrentRecorder = recorder;
    bool uncoloured = false;
    for (const ModelCommand& c : model->commands) {
        const float* v = c.values;
        switch (c.kind) {
        case ModelCmd_PrimitiveBegin: Prim3D_Begin(int(Real_ToInt32(std::round(v[0]))), texture); break;
        case ModelCmd_PrimitiveEnd: Prim3D_End(); break;
        case ModelCmd_Vertex: Prim3D_Vertex(v[0], v[1], v[2]); break;
        case ModelCmd_VertexColour: Prim3D_VertexColour(uint32_t(c.Int(3)), v[0], v[1], v[2], v[4]); break;
        case ModelCmd_VertexTexture: Prim3D_VertexTexture(v[0], v[1], v[2], v[3], v[4]); break;
        case ModelCmd_VertexTextureColour:
            Prim3D_VertexTextureColour(uint32_t(c.Int(5)), v[0], v[1], v[2], v[3], v[4], v[6]);
            break;
        case ModelCmd_VertexNormal: Prim3D_VertexNormal(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case ModelCmd_VertexNormalColour:
            Prim3D_VertexNormalColour(uint32_t(c.Int(6)), v[0], v[1], v[2], v[3], v[4], v[5], v[7]);
            break;
        case ModelCmd_VertexNormalTexture:
            Prim3D_VertexNormalTexture(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case ModelCmd_VertexNormalTextureColour:
            Prim3D_VertexNormalTextureColour(uint32_t(c.Int(8)), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                             v[9]);
            break;
        case ModelCmd_Block: Prim3D_DrawBlock(texture, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
        case ModelCmd_Cylinder:
            Prim3D_DrawCylinder(texture, c.Int(8) != 0, c.Int(9), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case ModelCmd_Cone:
            Prim3D_DrawCone(texture, c.Int(8) != 0, c.Int(9), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case ModelCmd_Ellipsoid:
            Prim3D_DrawEllipsoid(texture, c.Int(8), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case ModelCmd_Wall: Prim3D_DrawWall(texture, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
        case ModelCmd_Floor: Prim3D_DrawFloor(texture, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
        default: continue;
        }
        switch (c.kind) {
        case ModelCmd_Vertex:
        case ModelCmd_VertexTexture:
        case ModelCmd_VertexNormal:
        case ModelCmd_VertexNormalTexture:
        case ModelCmd_Block:
        case ModelCmd_Cylinder:
        case ModelCmd_Cone:
        case ModelCmd_Ellipsoid:
        case ModelCmd_Wall:
        case ModelCmd_Floor: uncoloured = true; break;
        default: break;
        }
    }
    g_CurrentRecorder = nullptr;
    if (!uncoloured)
        recorder->recordedColour = 0;
}

} // namespace

int32_t ModelCommand::Int(int i) const
{
    int32_t value;
    std::memcpy(&value, &values[i], sizeof value);
    return value;
}

void ModelCommand::SetInt(int i, int32_t value)
{
    std::memcpy(&values[i], &value, sizeof value);
}

bool ModelCommand::IsIntegerSlot(int32_t kind, int i)
{
    return IntegerSlot(kind, i);
}

Model3D::Model3D() = default;
Model3D::~Model3D() = default;

int Model3D_Create()
{
    for (size_t i = 0; i < g_Models.size(); ++i) {
        if (!g_Models[i]) {
            g_Models[i] = std::make_unique<Model3D>();
            return int(i);
        }
    }
    g_Models.push_back(std::make_unique<Model3D>());
    return int(g_Models.size() - 1);
}

Model3D* Model3D_Get(int index)
{
    return index >= 0 && size_t(index) < g_Models.size() ? g_Models[size_t(index)].get() : nullptr;
}

void Model3D_Destroy(int index)
{
    if (Model3D_Get(index))
        g_Models[size_t(index)].reset();
}

void Model3D_Clear(int index)
{
    if (Model3D* model = Model3D_Get(index)) {
        model->commands.clear();
        model->recordings.clear();
    }
}

void Model3D_FreeAll()
{
    g_Models.clear();
    g_Models.shrink_to_fit();
}

void Model3D_AddCommand(Model3D* model, int32_t kind, const float* values)
{
    ModelCommand c;
    c.kind = kind;
    std::memcpy(c.values, values, sizeof c.values);
    model->commands.push_back(c);
}

bool Model3D_LoadText(int index, const char* text, size_t length)
{
    Model3D_Clear(index);
    Model3D* model = Model3D_Get(index);
    if (!model || !text)
        return false;
    LineReader reader(text, length);
    std::string line;
    if (!reader.Next(line) || line != "100")
        return false;
    if (!reader.Next(line))
        return true;
    const long announced = std::atol(line.c_str());
    // The count comes from the file: never more room than the lines that are there.
    const size_t count = announced > 0 ? std::min(size_t(announced), reader.Remaining()) : 0;
    model->commands.reserve(count);
    while (model->commands.size() < count && reader.Next(line)) {
        ModelCommand c;
        if (ParseCommand(line, c))
            model->commands.push_back(c);
    }
    return true;
}

bool Model3D_Load(int index, const char* path)
{
    if (!Model3D_Get(index))
        return false;
    Model3D_Clear(index);
    uint32_t length = 0;
    char* text = static_cast<char*>(LoadSave_ReadFile(path, &length));
    if (!text)
        return false;
    const bool ok = Model3D_LoadText(index, text, length);
    MEM_FREE(text);
    return ok;
}

bool Model3D_LoadBuffer(int index, int buffer)
{
    if (!Model3D_Get(index))
        return false;
    Model3D_Clear(index);
    const IBuffer* b = Buffer_Get(buffer);
    if (!b || !b->data || b->size <= 0)
        return false;
    return Model3D_LoadText(index, reinterpret_cast<const char*>(b->data), size_t(b->size));
}

bool Model3D_Save(int index, const char* path)
{
    const Model3D* model = Model3D_Get(index);
    if (!model)
        return false;
    std::string text = "100\n" + std::to_string(model->commands.size()) + "\n";
    for (const ModelCommand& c : model->commands)
        text += CommandLine(c, false);
    return LoadSave_WriteSaveFile(path, text.data(), int32_t(text.size())) == 1;
}

bool Model3D_SaveBuffer(int index, int buffer)
{
    const Model3D* model = Model3D_Get(index);
    IBuffer* b = Buffer_Get(buffer);
    if (!model || !b)
        return false;
    b->WriteString("100\n");
    b->WriteString((std::to_string(model->commands.size()) + "\n").c_str());
    for (const ModelCommand& c : model->commands)
        b->WriteString(CommandLine(c, true).c_str());
    b->Seek(buffer_seek_start, 0);
    return true;
}

void Model3D_Draw(int index, Texture3D texture, float x, float y, float z)
{
    Model3D* model = Model3D_Get(index);
    if (!model)
        return;
    const uint32_t colour = Draw_GetColour() & ~1u;
    for (size_t i = 0; i < model->recordings.size(); ++i) {
        GraphicsRecorder* r = model->recordings[i].get();
        if (!(r->key == texture))
            continue;
        // A region stays what it was; a texture id may have come to name another texture.
        if (texture.region || Texture3D_GL(texture) == r->texture) {
            if (r->recordedColour != colour)
                r->Recolour(colour);
            r->Draw(x, y, z);
            return;
        }
        model->recordings.erase(model->recordings.begin() + std::ptrdiff_t(i));
        break;
    }
    auto recorder = std::make_unique<GraphicsRecorder>();
    recorder->recordedColour = colour;
    recorder->key = texture;
    recorder->texture = Texture3D_GL(texture);
    GraphicsRecorder* r = recorder.get();
    model->recordings.push_back(std::move(recorder));
    Record(model, r, texture);
    r->Draw(x, y, z);
}

void Model3D_PrimitiveBegin(int index, int type)
{
    Add(index, ModelCmd_PrimitiveBegin, {float(type)});
}

void Model3D_PrimitiveEnd(int index)
{
    Add(index, ModelCmd_PrimitiveEnd, {});
}

void Model3D_Vertex(int index, float x, float y, float z)
{
    Add(index, ModelCmd_Vertex, {x, y, z});
}

void Model3D_VertexColour(int index, float x, float y, float z, int32_t colour, float alpha)
{
    Add(index, ModelCmd_VertexColour, {x, y, z, 0.0f, alpha}, {{3, colour}});
}

void Model3D_VertexTexture(int index, float x, float y, float z, float u, float v)
{
    Add(index, ModelCmd_VertexTexture, {x, y, z, u, v});
}

void Model3D_VertexTextureColour(int index, float x, float y, float z, float u, float v, int32_t colour, float alpha)
{
    Add(index, ModelCmd_VertexTextureColour, {x, y, z, u, v, 0.0f, alpha}, {{5, colour}});
}

void Model3D_VertexNormal(int index, float x, float y, float z, float nx, float ny, float nz)
{
    Add(index, ModelCmd_VertexNormal, {x, y, z, nx, ny, nz});
}

void Model3D_VertexNormalColour(int index, float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                                float alpha)
{
    Add(index, ModelCmd_VertexNormalColour, {x, y, z, nx, ny, nz, 0.0f, alpha}, {{6, colour}});
}

void Model3D_VertexNormalTexture(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v)
{
    Add(index, ModelCmd_VertexNormalTexture, {x, y, z, nx, ny, nz, u, v});
}

void Model3D_VertexNormalTextureColour(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                       float v, int32_t colour, float alpha)
{
    Add(index, ModelCmd_VertexNormalTextureColour, {x, y, z, nx, ny, nz, u, v, 0.0f, alpha}, {{8, colour}});
}

void Model3D_Block(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                   float vrepeat)
{
    Add(index, ModelCmd_Block, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat});
}

void Model3D_Cylinder(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat, bool closed, int32_t steps)
{
    Add(index, ModelCmd_Cylinder, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}, {{8, closed ? 1 : 0}, {9, steps}});
}

void Model3D_Cone(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                  float vrepeat, bool closed, int32_t steps)
{
    Add(index, ModelCmd_Cone, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}, {{8, closed ? 1 : 0}, {9, steps}});
}

void Model3D_Ellipsoid(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                       float vrepeat, int32_t steps)
{
    Add(index, ModelCmd_Ellipsoid, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat}, {{8, steps}});
}

void Model3D_Wall(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                  float vrepeat)
{
    Add(index, ModelCmd_Wall, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat});
}

void Model3D_Floor(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                   float vrepeat)
{
    Add(index, ModelCmd_Floor, {x1, y1, z1, x2, y2, z2, hrepeat, vrepeat});
}
