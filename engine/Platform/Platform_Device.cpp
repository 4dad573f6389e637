// The device identifier of the Linux host: random, made on first use, kept in the save area.
#include "engine/Platform/Platform_Device.h"

#include "engine/Code/Code_Value.h"
#include "engine/Support/Support_Digest.h"
#include "engine/Support/Support_FilePath.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

namespace {

constexpr const char* kFileName = "device_id";
constexpr size_t kIdLength = 32;

std::mutex g_DeviceMutex;
// The identifier made in this run when the save area could not keep it.
std::string g_Unsaved;

bool Usable(const std::string& id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

std::string ReadId(const std::string& path)
{
    std::string id;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char text[72] = {};
        size_t n = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        id.assign(text, n);
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
    }
    return id;
}

std::string NewId()
{
    static const char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    while (id.size() < kIdLength) {
        uint32_t bits = source();
        for (int k = 0; k < 8 && id.size() < kIdLength; ++k, bits >>= 4)
            id += kDigits[bits & 15];
    }
    return id;
}

// Written beside the final name and renamed over it, so a crash never leaves half an identifier.
bool WriteId(const std::string& path, const std::string& id)
{
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(id.data(), 1, id.size(), file) == id.size();
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string DeviceId()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    const char* directory = FilePath_GetSaveDirectory();
    if (!directory || !*directory) {
        if (g_Unsaved.empty())
            g_Unsaved = NewId();
        return g_Unsaved;
    }
    std::string folder = directory;
    std::string path = folder + kFileName;
    std::string id = ReadId(path);
    if (Usable(id))
        return id;
    id = NewId();
    FilePath_CreateDirectory(folder.data());
    if (!WriteId(path, id)) {
        if (g_Unsaved.empty())
            g_Unsaved = id;
        return g_Unsaved;
    }
    return id;
}

} // namespace

void Platform_GetDeviceInfo(char** text)
{
    // Game code sees a digest of the installation's id for this application, never the id itself.
    static const char kApplication[] = "orrery.device:";
    const std::string id = DeviceId();
    SHA1Context sha;
    SHA1_Init(&sha);
    SHA1_Input(&sha, kApplication, sizeof kApplication - 1);
    SHA1_Input(&sha, id.data(), id.size());
    SHA1_Result(&sha);
    uint8_t digest[20];
    SHA1_Digest(&sha, digest);
    char hex[41];
    Digest_ToHex(digest, sizeof digest, hex);
    *text = String_Duplicate(hex);
}
