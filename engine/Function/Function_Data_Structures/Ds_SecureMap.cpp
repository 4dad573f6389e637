// Device-bound map saves: the header, the payload, and the file and buffer forms.
#include "engine/Function/Function_Data_Structures/Ds_SecureMap.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Json.h"
#include "engine/Platform/Platform_Device.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Digest.h"
#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Paths.h"

#include <cstdio>
#include <cstring>
#include <string>

DsDeviceHeaderSettings g_DsDeviceHeaderSettings = {7, 0x5A, 0xC3};

namespace {

void Digest(const std::string& text, uint32_t words[5])
{
    SHA1Context context;
    SHA1_Init(&context);
    SHA1_Input(&context, text.c_str(), text.size() + 1);   // the zero byte is part of it
    SHA1_Result(&context);
    std::memcpy(words, context.hash, 5 * sizeof(uint32_t));
}

// The header of an identifier. An empty identifier inserts at 0 and mixes a zero; characters
// outside ASCII count by their byte value.
std::string HeaderOf(const char* id)
{
    const std::string identifier = id ? id : "";
    size_t length = identifier.size();
    size_t position = 0;
    unsigned code = 0;
    if (length > 0) {
        position = size_t(uint8_t(identifier[g_DsDeviceHeaderSettings.position % length])) % length;
        code = uint8_t(identifier[position]);
    }
    unsigned mixed = code ^ (position % 2 == 0 ? g_DsDeviceHeaderSettings.evenMix : g_DsDeviceHeaderSettings.oddMix);
    char inserted[8];
    std::snprintf(inserted, sizeof inserted, "%03u", mixed);
    std::string joined = identifier.substr(0, position) + inserted + identifier.substr(position);
    uint32_t a[5], b[5];
    Digest(joined, a);
    Digest(inserted, b);
    char header[kDsDeviceHeaderLength + 1];
    for (int i = 0; i < 5; ++i)
        std::snprintf(header + 16 * i, 17, "%08x%08x", a[i], b[i]);
    return std::string(header, kDsDeviceHeaderLength);
}

// The payload must be whole groups of the alphabet with "=" only as padding at the end.
bool WholePayload(const char* text, int64_t length)
{
    if (length <= 0 || length % 4 != 0)
        return false;
    int64_t padding = 0;
    while (padding < 2 && text[length - 1 - padding] == '=')
        ++padding;
    for (int64_t i = 0; i < length - padding; ++i) {
        char c = text[i];
        bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!valid)
            return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

char* DsSecureHeader_BuildFor(const char* identifier)
{
    std::string header = HeaderOf(identifier);
    char* block = static_cast<char*>(MEM_ALLOC(kDsDeviceHeaderLength + 1));
    std::memcpy(block, header.c_str(), kDsDeviceHeaderLength);
    return block;
}

char* DsSecureHeader_Build()
{
    char* id = nullptr;
    Platform_GetDeviceInfo(&id);
    char* header = DsSecureHeader_BuildFor(id);
    MEM_FREE(id);
    return header;
}

bool DsSecureHeader_Matches(const char* header)
{
    if (!header)
        return false;
    char* mine = DsSecureHeader_Build();
    bool same = std::strncmp(mine, header, kDsDeviceHeaderLength) == 0;
    MEM_FREE(mine);
    return same;
}

char* DsSecure_Encode(int32_t mapHandle, int64_t* length)
{
    char* header = DsSecureHeader_Build();
    char* json = nullptr;
    Json_EncodeMap(mapHandle, &json);
    const char* text = json ? json : "{ }";   // a missing map stores an empty one
    int64_t n = int64_t(std::strlen(text)) + 1;
    int64_t encoded = 4 * ((n + 2) / 3);
    *length = kDsDeviceHeaderLength + encoded;
    char* data = static_cast<char*>(MEM_ALLOC(size_t(*length) + 1));
    std::memcpy(data, header, kDsDeviceHeaderLength);
    Base64_Encode(text, size_t(n), data + kDsDeviceHeaderLength);
    MEM_FREE(header);
    MEM_FREE(json);
    return data;
}

int32_t DsSecure_Decode(const char* data, int64_t length)
{
    if (!data || length < kDsDeviceHeaderLength)
        return -1;
    char header[kDsDeviceHeaderLength + 1] = {};
    std::memcpy(header, data, kDsDeviceHeaderLength);
    if (!DsSecureHeader_Matches(header))
        return -1;
    // The payload ends at the data's end or at a zero byte (a buffer may hold more than was
    // stored). A cut file loses the last group, which holds the zero byte after the JSON text.
    std::string payload(data + kDsDeviceHeaderLength, size_t(length - kDsDeviceHeaderLength));
    payload.resize(std::strlen(payload.c_str()));
    int64_t payloadLength = int64_t(payload.size());
    if (!WholePayload(payload.c_str(), payloadLength))
        return -1;
    int64_t size = ((payloadLength + 1) * 3) / 4 + 4;
    uint8_t* decoded = static_cast<uint8_t*>(MEM_ALLOC(size_t(size)));
    int64_t n = int64_t(Base64_Decode(payload.c_str(), size_t(size), decoded, true));
    int32_t handle = -1;
    if (n > 0 && decoded[n - 1] == 0 && std::strlen(reinterpret_cast<char*>(decoded)) == size_t(n - 1))
        handle = Json_DecodeToMap(reinterpret_cast<char*>(decoded), -1);
    MEM_FREE(decoded);
    return handle;
}

bool DsSecure_SaveFile(int32_t mapHandle, const char* name)
{
    std::string path;
    if (!name || !Host_ResolvePath(name, HostArea::Save, path))
        return false;
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    FilePath_CreateDirectory(folder.data());
    int64_t length = 0;
    char* data = DsSecure_Encode(mapHandle, &length);
    std::string temporary = path + ".tmp";
    bool written = false;
    if (FILE* file = std::fopen(temporary.c_str(), "wb")) {
        written = std::fwrite(data, 1, size_t(length), file) == size_t(length);
        written = std::fclose(file) == 0 && written;
    }
    MEM_FREE(data);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int32_t DsSecure_LoadFile(const char* name)
{
    std::string path;
    std::string bytes;
    if (!name || !Host_ResolvePath(name, HostArea::Save, path) || !ReadFile(path, bytes))
        return -1;
    return DsSecure_Decode(bytes.data(), int64_t(bytes.size()));
}

int32_t DsSecure_SaveBuffer(int32_t mapHandle, IBuffer* buffer)
{
    int64_t length = 0;
    char* data = DsSecure_Encode(mapHandle, &length);
    data[length] = '\0';
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, data);
    MEM_FREE(data);
    int32_t status = buffer->Write(buffer_text, text);
    text.Destroy();
    return status;
}

int32_t DsSecure_LoadBuffer(IBuffer* buffer)
{
    if (!buffer || buffer->size <= 0)
        return -1;
    // As stored: the whole size counts, read from the cursor (a wrap buffer wraps).
    std::string bytes(size_t(buffer->size), '\0');
    int32_t got = buffer->ReadBytes(bytes.data(), buffer->size, 1);
    return DsSecure_Decode(bytes.data(), got);
}

namespace {

void ds_map_secure_save(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    const char* name = QVGS(args, 1);
    // A write that fails or stops short is a failure, not a save.
    Ds_SetReal(result, DsSecure_SaveFile(handle, name) ? 0 : -1);
}

void ds_map_secure_load(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, DsSecure_LoadFile(QVGS(args, 0)));
}

} // namespace

void Ds_RegisterSecureMapBuiltins()
{
    Code_Function_Add("ds_map_secure_save", ds_map_secure_save, 2);
    Code_Function_Add("ds_map_secure_load", ds_map_secure_load, 1);
}
