// The high-score table and its file.
#include "engine/Run/Run_Score.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstring>
#include <vector>

HighScoreTable g_HighScores = {};

namespace {

constexpr const char* kFileName = "hiscore.dat";
constexpr uint32_t kMaxNameLength = 256;
constexpr uint8_t kFiller = 0xF0;

void Replace(char*& slot, const char* text)
{
    char* copy = text ? String_Duplicate(text) : nullptr;
    MEM_FREE(slot);
    slot = copy;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int32_t i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

void HighScore_Init()
{
    HighScoreTable& t = g_HighScores;
    Replace(t.emptyName, "<nobody>");
    Replace(t.escapeText, "press <Escape> to close");
    Replace(t.caption, "Top Ten Players");
    Replace(t.fontName, "Times New Roman");
    HighScore_Clear();
}

void HighScore_Clear()
{
    HighScoreTable& t = g_HighScores;
    for (int32_t i = 0; i < HIGHSCORE_PLACES; ++i) {
        Replace(t.names[i], t.emptyName ? t.emptyName : "");
        t.scores[i] = 0;
    }
}

int32_t HighScore_Value(int32_t place)
{
    return place >= 1 && place <= HIGHSCORE_PLACES ? g_HighScores.scores[place - 1] : 0;
}

const char* HighScore_Name(int32_t place)
{
    return place >= 1 && place <= HIGHSCORE_PLACES ? g_HighScores.names[place - 1] : nullptr;
}

void HighScore_Add(const char* name, int32_t score)
{
    HighScoreTable& t = g_HighScores;
    int32_t p = 0;
    while (p < HIGHSCORE_PLACES && t.scores[p] >= score)
        ++p;
    if (p == HIGHSCORE_PLACES)
        return;
    MEM_FREE(t.names[HIGHSCORE_PLACES - 1]);
    for (int32_t i = HIGHSCORE_PLACES - 1; i > p; --i) {
        t.names[i] = t.names[i - 1];
        t.scores[i] = t.scores[i - 1];
    }
    t.names[p] = name ? String_Duplicate(name) : nullptr;
    t.scores[p] = score;
    t.lastAdded = p;
    t.changed = true;
}

void HighScore_Save()
{
    HighScoreTable& t = g_HighScores;
    if (!t.changed)
        return;
    std::vector<uint8_t> out = {'H', 'I', 'S', 'C', 0, 0, 0, 0};
    for (int32_t i = 0; i < HIGHSCORE_PLACES; ++i) {
        uint32_t length = t.names[i] ? uint32_t(std::strlen(t.names[i])) : 0;
        PutU32(out, length);
        out.insert(out.end(), t.names[i], t.names[i] + length);
        while (length % 4 != 0) {
            out.push_back(kFiller);
            ++length;
        }
        PutU32(out, uint32_t(t.scores[i]));
    }
    const uint32_t total = uint32_t(out.size());
    for (int32_t i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(total >> (8 * i));
    // A file that cannot be written is skipped silently; the table counts as saved all the same.
    LoadSave_WriteSaveFile(kFileName, out.data(), int32_t(out.size()));
    t.changed = false;
}

void HighScore_Load()
{
    HighScoreTable& t = g_HighScores;
    uint32_t length = 0;
    auto* data = static_cast<uint8_t*>(LoadSave_ReadSaveFile(kFileName, &length));
    if (data && length >= 8 && std::memcmp(data, "HISC", 4) == 0 && length >= GetU32(data + 4)) {
        // Every length is checked against the bytes the file holds, whatever its stored size says.
        uint32_t at = 8;
        for (int32_t i = 0; i < HIGHSCORE_PLACES; ++i) {
            if (length - at < 4)
                break;
            uint32_t n = GetU32(data + at);
            uint32_t padded = (n + 3) & ~3u;
            if (n > kMaxNameLength || length - at - 4 < padded + 4)
                break;
            at += 4;
            char* name = nullptr;
            if (n > 0) {
                name = static_cast<char*>(MEM_ALLOC(n + 1));
                std::memcpy(name, data + at, n);
            }
            MEM_FREE(t.names[i]);
            t.names[i] = name;
            at += padded;
            t.scores[i] = int32_t(GetU32(data + at));
            at += 4;
        }
    }
    MEM_FREE(data);
    t.changed = false;
}

void HighScore_Show()
{
}

void HighScore_Free()
{
    HighScoreTable& t = g_HighScores;
    for (char*& name : t.names)
        Replace(name, nullptr);
    Replace(t.emptyName, nullptr);
    Replace(t.escapeText, nullptr);
    Replace(t.caption, nullptr);
    Replace(t.fontName, nullptr);
    t = HighScoreTable{};
}
