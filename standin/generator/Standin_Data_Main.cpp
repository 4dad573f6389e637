// Writes the stand-in game data file.
//
//   standin_data MANIFEST_FOLDER OGGTONE OUTPUT
//
// The tones are encoded by the tone writer, a program of its own (its encoder must never be linked
// with the engine's decoder), in one run for the whole shared set.
#include "standin/generator/Standin_Data.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern char** environ;

namespace {

// One run of the tone writer makes every tone, listed one per line.
bool RunToneWriter(const std::string& program, const std::string& list)
{
    std::string args[] = {program, "--list", list};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: standin_data MANIFEST_FOLDER OGGTONE OUTPUT\n");
        return 2;
    }
    StandinManifest manifest;
    std::string error;
    if (!Standin_ReadManifest(argv[1], manifest, error)) {
        std::fprintf(stderr, "standin_data: %s\n", error.c_str());
        return 1;
    }
    const std::string output = argv[3];
    const std::string toneFolder = output + ".tones";
    std::filesystem::create_directories(toneFolder);
    const std::string list = toneFolder + "/tones.txt";
    {
        std::ofstream out(list, std::ios::trunc);
        for (size_t i = 0; i < Standin_Tones().size(); i++) {
            const StandinTone& t = Standin_Tones()[i];
            out << toneFolder << "/tone" << i << ".ogg " << t.channels << ' ' << t.rate << ' ' << t.frames << ' '
                << t.frequency << '\n';
        }
    }
    if (!RunToneWriter(argv[2], list)) {
        std::fprintf(stderr, "standin_data: the tone writer failed on %s\n", list.c_str());
        return 1;
    }
    std::vector<std::vector<uint8_t>> oggs(Standin_Tones().size());
    for (size_t i = 0; i < oggs.size(); i++) {
        const std::string path = toneFolder + "/tone" + std::to_string(i) + ".ogg";
        if (!ReadFile(path, oggs[i])) {
            std::fprintf(stderr, "standin_data: cannot read %s\n", path.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = Standin_BuildDataFile(manifest, oggs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "standin_data: %s\n", e.what());
        return 1;
    }
    // Written beside and renamed, so a failed run never leaves half a file behind.
    const std::string temporary = output + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "standin_data: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        std::fprintf(stderr, "standin_data: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
