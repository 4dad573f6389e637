// bunnymark N FRAMES [options]: runs the scene with N sprites for FRAMES timed frames after a short
// warm-up, frames back to back, and prints N, frames, seconds and frames per second. FRAMES 0 stops
// after the first frame (the start-up measure). The options are the program's (--headless ...).
#include "bench/bunnymark/Bunnymark.h"
#include "engine/Code/Code_Link.h"
#include "game/api/Game_Link.h"
#include "platform/Platform_CommandLine.h"
#include "platform/Platform_Shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseCount(const char* text, long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= 0 && out <= 100000000;
}

} // namespace

int main(int argc, char** argv)
{
    long count = 0, frames = 0;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-help")) {
        std::printf("usage: bunnymark N FRAMES [options]\n%s", CommandLine_Usage());
        return 0;
    }
    if (argc < 3 || !ParseCount(argv[1], count) || !ParseCount(argv[2], frames)) {
        std::fprintf(stderr, "usage: bunnymark N FRAMES [options]\n%s", CommandLine_Usage());
        return 2;
    }
    CommandLine commandLine;
    std::string error;
    argv[2] = argv[0];
    if (!CommandLine_Parse(argc - 2, argv + 2, commandLine, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    commandLine.paced = false;
    commandLine.frames = frames == 0 ? 1 : kBunnyWarmUpFrames + 1 + frames;

    g_Bunnymark.count = int32_t(count);
    g_Bunnymark.frames = frames;
    Bunnymark_Seed(1);
    const std::vector<uint8_t> data = Bunnymark_WriteData();
    Game_InstallLink();
    CodeLinkRecord* record = Code_Link_Record();
    record->dataFile = data.data();
    record->dataSize = uint32_t(data.size());

    const int status = Shell_Run(commandLine);
    if (status != 0 || frames == 0)
        return status;
    if (g_Bunnymark.endSeconds <= g_Bunnymark.startSeconds) {
        std::fprintf(stderr, "bunnymark: the timed frames did not run\n");
        return 1;
    }
    const double seconds = g_Bunnymark.endSeconds - g_Bunnymark.startSeconds;
    std::printf("orrery bunnymark N=%ld frames=%ld seconds=%.3f fps=%.1f\n", count, frames, seconds,
                double(frames) / seconds);
    return 0;
}
