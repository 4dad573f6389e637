// Fonts whose glyphs are the frames of a sprite.
#include "engine/Font/Font_Class.h"

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_UTF8.h"

#include <algorithm>
#include <cstring>
#include <vector>

void CFont::InitFromSprite(int32_t sprite, const char* text, bool proportional, int32_t separation)
{
    Clear();
    const CSprite* s = Sprite_GetSprite(sprite);
    if (!s || s->frameCount <= 0)
        return;
    spriteIndex = sprite;
    std::vector<uint32_t> codes;
    for (const char* cursor = text ? text : ""; *cursor;)
        codes.push_back(UTF8_Decode(&cursor));
    if (codes.size() > size_t(s->frameCount))
        codes.resize(size_t(s->frameCount));
    const bool hasSpace = std::find(codes.begin(), codes.end(), 32u) != codes.end();
    const size_t count = codes.size() + (hasSpace ? 0 : 1);
    glyphCount = int32_t(count);
    glyphs = static_cast<CFontGlyph**>(MEM_ALLOC(sizeof(CFontGlyph*) * count));
    m_ownsGlyphRecords = true;
    int32_t widest = -999;
    for (size_t i = 0; i < count; i++) {
        const bool appended = i == codes.size();
        CFontGlyph g{uint16_t(appended ? 32 : codes[i]), 0, 0, uint16_t(i), int16_t(s->height), 0, 0, 0};
        int32_t l = 0, r = s->width;
        if (proportional && !appended) {
            const TexturePageRegion* region = s->type == SPRITE_TYPE_BITMAP ? s->FrameRegion(int32_t(i)) : nullptr;
            if (region) {
                TexturePageRegion copy;
                std::memcpy(&copy, region, sizeof copy);
                l = copy.cropX;
                r = copy.cropX + copy.targetWidth;
            } else {
                const SpriteBox rect = s->GetFrameRect(int32_t(i));
                l = rect.left;
                r = rect.right;
            }
        }
        if (proportional) {
            g.shift = int16_t(r + separation - l);
            g.offset = int16_t(-l);
        } else {
            g.shift = int16_t(s->width + separation);
        }
        if (!appended)
            widest = std::max<int32_t>(widest, g.shift);
        glyphs[i] = static_cast<CFontGlyph*>(MEM_ALLOC(sizeof(CFontGlyph)));
        *glyphs[i] = g;
    }
    if (!hasSpace)
        glyphs[count - 1]->shift = int16_t(widest);
    std::stable_sort(glyphs, glyphs + count, [](const CFontGlyph* a, const CFontGlyph* b) { return a->code < b->code; });
    lineHeight = s->height;
    first = glyphs[0]->code;
    last = first + glyphCount;
}
