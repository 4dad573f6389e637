// Hardware-mapping texts ("guid,name,key:value,...") and the database of them. On this platform
// the database is only listed and tested; no slot's input passes through it.
#include "engine/IO/IO_Gamepad.h"

#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Support/Support_Console.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const char* const kBindingNames[GAMEPAD_BINDINGS] = {
    "a",     "b",       "x",      "y",      "leftshoulder", "rightshoulder", "lefttrigger",
    "righttrigger", "guide", "start", "leftstick", "rightstick", "dpup", "dpdown",
    "dpleft", "dpright", "leftx", "lefty", "rightx", "righty", "back"};

GamepadMapping* g_Database = nullptr;

int32_t PlatformCode(const std::string& value)
{
    static const struct {
        const char* name;
        int32_t code;
    } kPlatforms[] = {{"windows", 0}, {"mac os x", 1}, {"linux", 6}, {"android", 4}};
    for (const auto& p : kPlatforms)
        if (strcasecmp(value.c_str(), p.name) == 0)
            return p.code;
    return 0;
}

const char* PlatformName(int32_t code)
{
    switch (code) {
    case 1: return "Mac OS X";
    case 4: return "android";
    case 6: return "linux";
    default: return "Windows";
    }
}

// The number at text, and the cursor moved past it.
int32_t Number(const char*& cursor)
{
    char* end = nullptr;
    const long n = std::strtol(cursor, &end, 10);
    cursor = end;
    return int32_t(n);
}

// One binding value ("+a2~", "b10", "h0.4"); the binding keeps its old contents when the kind
// letter is unknown. The numbers are read whole before the separator after them is looked at.
void ParseValue(GamepadBinding& binding, const std::string& value)
{
    const char* cursor = value.c_str();
    int32_t modifiers = 0;
    if (*cursor == '+' || *cursor == '-') {
        modifiers |= *cursor == '+' ? 1 : 2;
        ++cursor;
    }
    const char kind = *cursor++;
    GamepadBinding parsed;
    parsed.modifiers = modifiers;
    switch (kind) {
    case 'h':
        parsed.kind = 3;
        parsed.index = Number(cursor);
        if (*cursor == '.') {
            ++cursor;
            parsed.hatMask = Number(cursor);
        }
        break;
    case 'b':
        parsed.kind = 2;
        parsed.index = Number(cursor);
        break;
    case 'a':
        parsed.kind = 1;
        parsed.index = Number(cursor);
        if (*cursor == '~')
            parsed.modifiers |= 4;
        break;
    default:
        g_DebugConsole.Output("Unable to parse gamepad mapping value - %s", value.c_str());
        return;
    }
    binding = parsed;
}

} // namespace

GamepadMapping* GamepadMapping_Parse(const char* text)
{
    if (!text)
        return nullptr;
    const std::string copy = text;
    const size_t first = copy.find(',');
    const size_t second = first == std::string::npos ? first : copy.find(',', first + 1);
    if (second == std::string::npos)
        return nullptr;
    GamepadMapping* mapping = new GamepadMapping;
    mapping->identifier = copy.substr(0, first);
    mapping->name = copy.substr(first + 1, second - first - 1);
    mapping->platform = Platform_GetOsType();
    size_t start = second + 1;
    while (start <= copy.size()) {
        size_t end = copy.find(',', start);
        if (end == std::string::npos)
            end = copy.size();
        const std::string item = copy.substr(start, end - start);
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
            break;
        const std::string key = item.substr(0, colon);
        const std::string value = item.substr(colon + 1);
        start = end + 1;
        if (strcasecmp(key.c_str(), "platform") == 0) {
            mapping->platform = PlatformCode(value);
            continue;
        }
        if (value.empty())
            continue;
        for (int32_t b = 0; b < GAMEPAD_BINDINGS; ++b) {
            if (strcasecmp(key.c_str(), kBindingNames[b]) == 0) {
                ParseValue(mapping->bindings[b], value);
                break;
            }
        }
    }
    return mapping;
}

std::string GamepadMapping::ToText() const
{
    std::string text = identifier + "," + name + ",platform:" + PlatformName(platform) + ",";
    for (int32_t b = 0; b < GAMEPAD_BINDINGS; ++b) {
        const GamepadBinding& binding = bindings[b];
        switch (binding.kind) {
        case 1: text += std::string(kBindingNames[b]) + ":a" + std::to_string(binding.index) + ","; break;
        case 2: text += std::string(kBindingNames[b]) + ":b" + std::to_string(binding.index) + ","; break;
        case 3:
            text += std::string(kBindingNames[b]) + ":h" + std::to_string(binding.index) + "." +
                    std::to_string(binding.hatMask) + ",";
            break;
        default: break;
        }
    }
    return text;
}

int32_t GamepadMapping_ParseDatabase(const char* bytes, size_t length)
{
    if (!bytes)
        return 0;
    const std::string copy(bytes, length);
    int32_t added = 0;
    size_t start = 0;
    while (start < copy.size()) {
        size_t end = copy.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = copy.size();
        const std::string line = copy.substr(start, end - start);
        start = copy.find_first_not_of("\r\n", end);
        if (start == std::string::npos)
            start = copy.size();
        if (line.empty() || line[0] == '#')
            continue;
        GamepadMapping* mapping = GamepadMapping_Parse(line.c_str());
        if (!mapping) {
            g_DebugConsole.Output("Unable to parse mapping string - %s\n", line.c_str());
            continue;
        }
        mapping->inDatabase = true;
        mapping->next = g_Database;
        g_Database = mapping;
        ++added;
    }
    return added;
}

const GamepadMapping* GamepadMapping_Database()
{
    return g_Database;
}

void GamepadMapping_FreeDatabase()
{
    while (g_Database) {
        GamepadMapping* next = g_Database->next;
        delete g_Database;
        g_Database = next;
    }
}
