// The digest and base64 built-ins of texts and files: base64_encode, base64_decode,
// md5_string_utf8, md5_string_unicode, md5_file, sha1_string_utf8, sha1_string_unicode, sha1_file.
#include "engine/IO/IO_Digest.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Digest.h"
#include "engine/Support/Support_UTF8.h"

#include <cstdio>
#include <cstring>
#include <vector>

#define DIGEST_ARGS DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args

namespace {

// Feeds bytes to one of the two digests and forms its hexadecimal answer.
class Digest {
public:
    explicit Digest(bool sha1) : m_sha1(sha1)
    {
        if (m_sha1)
            SHA1_Init(&m_sha);
        else
            MD5_Init(&m_md5);
    }

    void Add(const void* bytes, size_t n)
    {
        if (m_sha1)
            SHA1_Input(&m_sha, bytes, n);
        else
            MD5_Update(&m_md5, bytes, n);
    }

    // 32 or 40 lower-case hexadecimal digits into out (at least 41 bytes).
    void Finish(char* out)
    {
        if (m_sha1) {
            SHA1_Result(&m_sha);
            uint8_t digest[20];
            SHA1_Digest(&m_sha, digest);
            Digest_ToHex(digest, 20, out);
        } else {
            MD5_Final(&m_md5);
            Digest_ToHex(m_md5.digest, 16, out);
        }
    }

private:
    bool m_sha1;
    MD5Context m_md5;
    SHA1Context m_sha;
};

void AnswerText(DynValue* result, const char* text)
{
    Value_SetString(*result, text);
}

void DigestOfText(DynValue* result, const char* text, bool sha1)
{
    Digest digest(sha1);
    digest.Add(text, strlen(text));
    char hex[41];
    digest.Finish(hex);
    AnswerText(result, hex);
}

// Each character as one 16-bit unit of its low bits, followed by a second unit holding the bits
// above 15 for characters beyond U+FFFF; the units little-endian.
void DigestOfUnits(DynValue* result, const char* text, bool sha1)
{
    std::vector<uint8_t> bytes;
    const char* cursor = text;
    while (uint32_t c = UTF8_Decode(&cursor)) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
        if (c > 0xFFFF) {
            bytes.push_back(uint8_t(c >> 16));
            bytes.push_back(uint8_t(c >> 24));
        }
    }
    Digest digest(sha1);
    digest.Add(bytes.data(), bytes.size());
    char hex[41];
    digest.Finish(hex);
    AnswerText(result, hex);
}

// The digest of a file: the save area's copy when there is one, else the bundle's; an empty text
// when neither has it.
void DigestOfFile(DynValue* result, const char* name, bool sha1)
{
    Digest digest(sha1);
    char hex[41] = "";
    if (LoadSave_SaveFileExists(name)) {
        char path[LOADSAVE_PATH_SIZE];
        LoadSave_SavePath(path, sizeof path, name);
        if (FILE* file = fopen(path, "rb")) {
            uint8_t block[2048];
            while (size_t n = fread(block, 1, sizeof block, file))
                digest.Add(block, n);
            fclose(file);
            digest.Finish(hex);
        }
    } else if (LoadSave_BundleFileExists(name)) {
        if (LoadSaveFile* file = LoadSave_Open(name, "rb")) {
            IBuffer* buffer = file->buffer;
            digest.Add(buffer->data, size_t(buffer->size));
            LoadSave_Close(file);
            digest.Finish(hex);
        }
    }
    AnswerText(result, hex);
}

} // namespace

void base64_encode(DIGEST_ARGS)
{
    const char* text = QVGS(args, 0);
    size_t n = strlen(text);
    char* encoded = static_cast<char*>(MEM_ALLOC(4 * n / 3 + 4));
    Base64_Encode(text, int64_t(n), encoded);
    AnswerText(result, encoded);
    MEM_FREE(encoded);
}

void base64_decode(DIGEST_ARGS)
{
    const char* text = QVGS(args, 0);
    size_t size = 3 * strlen(text) / 4 + 4;
    uint8_t* decoded = static_cast<uint8_t*>(MEM_ALLOC(size));
    // The answer is a text: the decoded bytes end at their first zero byte.
    Base64_Decode(text, int64_t(size), decoded, true);
    AnswerText(result, reinterpret_cast<const char*>(decoded));
    MEM_FREE(decoded);
}

void md5_string_utf8(DIGEST_ARGS)
{
    DigestOfText(result, QVGS(args, 0), false);
}

void md5_string_unicode(DIGEST_ARGS)
{
    DigestOfUnits(result, QVGS(args, 0), false);
}

void md5_file(DIGEST_ARGS)
{
    DigestOfFile(result, QVGS(args, 0), false);
}

void sha1_string_utf8(DIGEST_ARGS)
{
    DigestOfText(result, QVGS(args, 0), true);
}

void sha1_string_unicode(DIGEST_ARGS)
{
    DigestOfUnits(result, QVGS(args, 0), true);
}

void sha1_file(DIGEST_ARGS)
{
    DigestOfFile(result, QVGS(args, 0), true);
}

void IO_RegisterDigestFunctions()
{
    Code_Function_Add("base64_encode", base64_encode, 1);
    Code_Function_Add("base64_decode", base64_decode, 1);
    Code_Function_Add("md5_string_utf8", md5_string_utf8, 1);
    Code_Function_Add("md5_string_unicode", md5_string_unicode, 1);
    Code_Function_Add("md5_file", md5_file, 1);
    Code_Function_Add("sha1_string_utf8", sha1_string_utf8, 1);
    Code_Function_Add("sha1_string_unicode", sha1_string_unicode, 1);
    Code_Function_Add("sha1_file", sha1_file, 1);
}
