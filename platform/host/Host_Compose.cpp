// Canonical composition of UTF-8 text over the generated tables of combining classes and pairs.
#include "platform/host/Host_Compose.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct ComposeClassRun {
    uint32_t first, last;
    uint8_t cls;
};

struct ComposePair {
    uint32_t starter, mark, composite;
};

#include "platform/host/Host_ComposeTable.inc"

// Hangul syllables are composed by arithmetic, not by table.
constexpr uint32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr uint32_t kLCount = 19, kVCount = 21, kTCount = 28, kSCount = kLCount * kVCount * kTCount;

int CombiningClass(uint32_t c)
{
    auto run = std::upper_bound(std::begin(kComposeClassRuns), std::end(kComposeClassRuns), c,
                                [](uint32_t value, const ComposeClassRun& r) { return value < r.first; });
    if (run == std::begin(kComposeClassRuns))
        return 0;
    --run;
    return c <= run->last ? run->cls : 0;
}

// The composite of the pair, or 0.
uint32_t Compose(uint32_t starter, uint32_t mark)
{
    if (starter - kLBase < kLCount && mark - kVBase < kVCount)
        return kSBase + ((starter - kLBase) * kVCount + (mark - kVBase)) * kTCount;
    if (starter - kSBase < kSCount && (starter - kSBase) % kTCount == 0 && mark - kTBase - 1 < kTCount - 1)
        return starter + (mark - kTBase);
    auto pair = std::lower_bound(std::begin(kComposePairs), std::end(kComposePairs), ComposePair{starter, mark, 0},
                                 [](const ComposePair& a, const ComposePair& b) {
                                     return a.starter != b.starter ? a.starter < b.starter : a.mark < b.mark;
                                 });
    return pair != std::end(kComposePairs) && pair->starter == starter && pair->mark == mark ? pair->composite : 0;
}

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF); false on anything else.
bool Decode(std::string_view text, std::vector<uint32_t>& out)
{
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = uint8_t(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (!length || i + length > text.size())
            return false;
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        i += length;
    }
    return true;
}

void Encode(uint32_t c, std::string& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Host_ComposeUtf8(std::string_view text)
{
    std::vector<uint32_t> input;
    if (!Decode(text, input))
        return std::string(text);
    std::vector<uint32_t> output;
    output.reserve(input.size());
    size_t starter = SIZE_MAX;   // index in output of the last starter
    int lastClass = 0;           // class of the last mark kept after it
    for (uint32_t c : input) {
        const int cls = CombiningClass(c);
        // A mark joins the starter unless a kept mark of the same or a higher class lies between.
        const bool adjacent = starter != SIZE_MAX && starter + 1 == output.size();
        if (starter != SIZE_MAX && (adjacent || lastClass < cls)) {
            if (uint32_t composite = Compose(output[starter], c)) {
                output[starter] = composite;
                continue;
            }
        }
        if (cls == 0) {
            starter = output.size();
            lastClass = 0;
        } else {
            lastClass = cls;
        }
        output.push_back(c);
    }
    std::string composed;
    composed.reserve(text.size());
    for (uint32_t c : output)
        Encode(c, composed);
    return composed;
}
