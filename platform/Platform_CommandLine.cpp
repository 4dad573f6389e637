// The program's command line: the desktop host's own options and the engine's.
#include "platform/Platform_CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// "--frames" and "-frames" name the same option.
const char* OptionName(const char* arg)
{
    if (arg[0] != '-' || arg[1] == '\0')
        return nullptr;
    return arg[1] == '-' ? arg + 2 : arg + 1;
}

// The engine's options and how many values follow each; the engine reads them itself.
struct EngineOption {
    const char* name;
    int values;
};
const EngineOption kEngineOptions[] = {
    {"game", 1}, {"exit", 1}, {"dir", 1}, {"qvdebugpath", 1}, {"debug", 0}, {"trace", 0},
    {"vmtrace", 0}, {"ext", 0}, {"noerrors", 0}, {"noaudio", 0}, {"inawindow", 0}, {"record", 1},
    {"playback", 1}, {"steam", 0}, {"intel", 0}, {"audiodebug", 0}, {"networkdebug", 0}, {"output", 1},
    {"debugoutput", 1}, {"headless", 0}, {"profiledump", 2}, {"sleepmargin", 1}, {"oldexec", 0},
    {"software", 0}, {"vanillaGFX", 0}, {"multivb", 0}, {"novb", 0}, {"compresstextures", 0},
    {"manualvsync", 0}, {"nodirectinput", 0}, {"nosteamrestart", 0},
};

const EngineOption* FindEngineOption(const char* name)
{
    for (const EngineOption& option : kEngineOptions)
        if (std::strcmp(option.name, name) == 0)
            return &option;
    return nullptr;
}

bool ParseFrames(const char* text, long& out, std::string& error)
{
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < 0) {
        error = std::string("bad frame count: ") + text;
        return false;
    }
    out = n;
    return true;
}

} // namespace

const char* CommandLine_Usage()
{
    return "usage: orrery [options] [parameters]\n"
           "  --help               print this text and exit\n"
           "  --headless           run without a display (and without error boxes)\n"
           "  --frames N           stop after N game frames\n"
           "  --screenshot FILE    write the last frame to FILE as a PNG\n"
           "  --unpaced            run frames back to back, not paced by the display (benchmarks)\n"
           "  -game FILE           run this data file instead of the built-in one\n"
           "  -noaudio             no sound\n"
           "  -noerrors            no error boxes\n"
           "  -debugoutput FILE    print the start-up steps\n"
           "The engine's other options (-debug, -exit FILE, -record FILE, -playback FILE, ...) are passed on.\n";
}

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
            continue;
        }
        if (std::strcmp(name, "help") == 0 || std::strcmp(name, "h") == 0) {
            out.help = true;
        } else if (std::strcmp(name, "frames") == 0) {
            const char* text = value(arg);
            if (!text || !ParseFrames(text, out.frames, error))
                return false;
        } else if (std::strcmp(name, "unpaced") == 0) {
            out.paced = false;
        } else if (std::strcmp(name, "screenshot") == 0) {
            const char* text = value(arg);
            if (!text)
                return false;
            out.screenshot = text;
        } else if (const EngineOption* option = FindEngineOption(name)) {
            out.engineOptions.push_back(std::string("-") + name);
            for (int n = 0; n < option->values; ++n) {
                const char* text = value(arg);
                if (!text)
                    return false;
                out.engineOptions.emplace_back(text);
                if (std::strcmp(name, "game") == 0)
                    out.gameFile = text;
            }
            if (std::strcmp(name, "headless") == 0)
                out.headless = true;
            else if (std::strcmp(name, "noerrors") == 0)
                out.noErrors = true;
        } else {
            error = std::string("unknown option: ") + arg + " (--help lists the options)";
            return false;
        }
    }
    return true;
}

std::string CommandLine_EngineText(const CommandLine& commandLine)
{
    std::string text;
    auto append = [&](const std::string& token) {
        if (!text.empty())
            text += ' ';
        bool quote = token.empty();
        for (unsigned char c : token)
            quote = quote || c <= 0x20;
        if (quote)
            text += '"';
        text += token;
        if (quote)
            text += '"';
    };
    for (const std::string& token : commandLine.engineOptions)
        append(token);
    for (const std::string& token : commandLine.rest)
        append(token);
    return text;
}
