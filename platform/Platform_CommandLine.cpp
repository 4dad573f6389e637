// The program's command line.
#include "platform/Platform_CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// "--frames" and "-frames" name the same option.
const char* OptionName(const char* arg)
{
    if (arg[0] != '-')
        return nullptr;
    return arg[1] == '-' ? arg + 2 : arg + 1;
}

} // namespace

bool CommandLine_Parse(int argc, const char* const* argv, CommandLine& out, std::string& error)
{
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* name = OptionName(arg);
        auto value = [&](const char* option) -> const char* {
            if (i + 1 >= argc) {
                error = std::string("missing value for ") + option;
                return nullptr;
            }
            return argv[++i];
        };
        if (!name) {
            out.rest.emplace_back(arg);
        } else if (std::strcmp(name, "headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(name, "noerrors") == 0) {
            out.noErrors = true;
        } else if (std::strcmp(name, "frames") == 0) {
            const char* text = value(arg);
            if (!text)
                return false;
            char* end = nullptr;
            errno = 0;
            long n = std::strtol(text, &end, 10);
            if (errno != 0 || end == text || *end != '\0' || n < 0) {
                error = std::string("bad frame count: ") + text;
                return false;
            }
            out.frames = n;
        } else if (std::strcmp(name, "screenshot") == 0) {
            const char* text = value(arg);
            if (!text)
                return false;
            out.screenshot = text;
        } else if (std::strcmp(name, "game") == 0) {
            const char* text = value(arg);
            if (!text)
                return false;
            out.gameFile = text;
        } else {
            out.rest.emplace_back(arg);
        }
    }
    return true;
}
