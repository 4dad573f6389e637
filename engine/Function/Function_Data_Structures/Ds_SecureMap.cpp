// Device-bound map saves: the header, the payload, and the file and buffer forms.
#include "engine/Function/Function_Data_Structures/Ds_SecureMap.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Function/Function_Data_Structures/Ds_BuiltinsCommon.h"
#include "engine/Function/Function_Json.h"
#include "engine/Platform/Platform_Device.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Digest.h"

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
    if (!name)
        return false;
    int64_t length = 0;
    char* data = DsSecure_Encode(mapHandle, &length);
    // The file layer writes a temporary file and renames it, so a failed save keeps the old one.
    bool written = length <= INT32_MAX && LoadSave_WriteSaveFile(name, data, int32_t(length)) == 1;
    MEM_FREE(data);
    return written;
}

int32_t DsSecure_LoadFile(const char* name)
{
    uint32_t length = 0;
    void* bytes = name ? LoadSave_ReadSaveFile(name, &length) : nullptr;
    if (!bytes)
        return -1;
    int32_t handle = DsSecure_Decode(static_cast<const char*>(bytes), int64_t(length));
    MEM_FREE(bytes);
    return handle;
}

namespace {

// The stored form as a string value, for a buffer's text write.
DynValue StoredText(int32_t mapHandle)
{
    int64_t length = 0;
    char* data = DsSecure_Encode(mapHandle, &length);
    DynValue text = DynValue_Undefined();
    Value_MakeString(text, data);   // the block is one byte longer and zeroed: a terminated text
    MEM_FREE(data);
    return text;
}

} // namespace

int32_t DsSecure_SaveBuffer(int32_t mapHandle, IBuffer* buffer)
{
    DynValue text = StoredText(mapHandle);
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

void ds_map_secure_save_buffer(DS_BUILTIN_ARGS)
{
    int32_t handle = QVGI32(args, 0);
    int32_t buffer = QVGI32(args, 1);
    // Released also when the fatal error of a bad buffer index unwinds.
    struct Text {
        DynValue value;
        ~Text() { value.Destroy(); }
    } text{StoredText(handle)};
    // A bad buffer index is the buffer module's fatal error, and -1.
    Ds_SetReal(result, Buffer_WriteValue(buffer, buffer_text, text.value));
}

void ds_map_secure_load(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, DsSecure_LoadFile(QVGS(args, 0)));
}

void ds_map_secure_load_buffer(DS_BUILTIN_ARGS)
{
    Ds_SetReal(result, DsSecure_LoadBuffer(Buffer_Get(QVGI32(args, 0))));
}

} // namespace

void Ds_RegisterSecureMapBuiltins()
{
    Code_Function_Add("ds_map_secure_save", ds_map_secure_save, 2);
    Code_Function_Add("ds_map_secure_save_buffer", ds_map_secure_save_buffer, 2);
    Code_Function_Add("ds_map_secure_load", ds_map_secure_load, 1);
    Code_Function_Add("ds_map_secure_load_buffer", ds_map_secure_load_buffer, 1);
}
