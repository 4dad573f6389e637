// Device-bound map saves: the header, file and buffer round trips, another device's or a damaged
// file, and the device identifier behind them.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_SecureMap.h"
#include "engine/Platform/Platform_Device.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Base64.h"
#include "tests/DataStructures/DsCall.h"
#include "tests/support/Test_FileAreas.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string HeaderFor(const char* id)
{
    char* header = DsSecureHeader_BuildFor(id);
    std::string s = header;
    MEM_FREE(header);
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SecureMap : public DsBuiltinTest {
protected:
    TestFileAreas areas;

    int32_t SampleMap()
    {
        int32_t handle = int32_t(Real("ds_map_create", {}));
        Call("ds_map_add", {handle, "name", "orrery"});
        Call("ds_map_add", {handle, "score", 1250});
        Value list = Call("ds_list_create", {});
        Call("ds_list_add", {list, 1, "two"});
        Call("ds_map_add_list", {handle, "items", list});
        return handle;
    }
};

} // namespace

TEST_F(SecureMap, HeadersInterleaveTheTwoDigests)
{
    EXPECT_EQ(HeaderFor("ABCDEFGH"),
              "45a437075e44d8a5e5dd52241d28f495276d648d30aae0cb1e32949db3a7c5ef9727544a88ead7e3");
    EXPECT_EQ(HeaderFor("xyz12345"),
              "22883fdd9a4f248ab79ef9d6758f9426304bfbcd084ab25c6e9c8756eba3d2573e585529e18cb50c");
    // No identifier, or bytes outside ASCII, still give a header.
    EXPECT_EQ(HeaderFor("").size(), 80u);
    EXPECT_EQ(HeaderFor(nullptr), HeaderFor(""));
    EXPECT_EQ(HeaderFor("\xff\xfe\x80").size(), 80u);
    EXPECT_NE(HeaderFor("\xff\xfe\x80"), HeaderFor("\xff\xfe\x81"));
}

TEST_F(SecureMap, TheDeviceIdentifierIsMadeOnceAndKept)
{
    char* first = nullptr;
    Platform_GetDeviceInfo(&first);
    std::string id = first;
    MEM_FREE(first);
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The installation's own id stays in the save area; game code gets a value derived from it.
    const std::string installation = ReadAll(areas.save + "device_id");
    EXPECT_EQ(installation.size(), 32u);
    EXPECT_EQ(installation.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.find(installation), std::string::npos);
    char* second = nullptr;
    Platform_GetDeviceInfo(&second);
    EXPECT_EQ(id, second);
    MEM_FREE(second);
    EXPECT_TRUE(DsTest_Console().empty()) << "the identifier is never logged";
}

TEST_F(SecureMap, FileRoundTripAndRefusals)
{
    int32_t handle = SampleMap();
    EXPECT_EQ(Real("ds_map_secure_save", {handle, "progress.dat"}), 0.0);
    std::string bytes = ReadAll(areas.save + "progress.dat");
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ((bytes.size() - 80) % 4, 0u);
    std::vector<uint8_t> decoded(bytes.size());
    int64_t n = int64_t(Base64_Decode(bytes.c_str() + 80, decoded.size(), decoded.data(), false));
    ASSERT_GT(n, 0);
    EXPECT_EQ(decoded[size_t(n - 1)], 0) << "the JSON text is stored with its zero byte";
    EXPECT_FALSE(std::filesystem::exists(areas.save + "progress.dat.tmp"));

    int32_t loaded = int32_t(Real("ds_map_secure_load", {"progress.dat"}));
    ASSERT_GE(loaded, 0);
    EXPECT_NE(loaded, handle);
    EXPECT_EQ(TextOf(Call("ds_map_find_value", {loaded, "name"})), "orrery");
    EXPECT_EQ(Real("ds_map_find_value", {loaded, "score"}), 1250.0);
    Value items = Call("ds_map_find_value", {loaded, "items"});
    EXPECT_EQ(TextOf(Call("ds_list_find_value", {items, 1})), "two");

    // One changed header character, a cut file, a damaged payload and a missing file.
    auto refused = [&](const std::string& name, const std::string& content) {
        TestFileAreas::Write(areas.save + name, content);
        return Real("ds_map_secure_load", {name.c_str()});
    };
    std::string changed = bytes;
    changed[17] = changed[17] == '0' ? '1' : '0';
    EXPECT_EQ(refused("changed.dat", changed), -1.0);
    EXPECT_EQ(refused("cut4.dat", bytes.substr(0, bytes.size() - 4)), -1.0);
    EXPECT_EQ(refused("cut1.dat", bytes.substr(0, bytes.size() - 1)), -1.0);
    EXPECT_EQ(refused("short.dat", bytes.substr(0, 50)), -1.0);
    std::string damaged = bytes;
    damaged[100] = '*';
    EXPECT_EQ(refused("damaged.dat", damaged), -1.0);
    EXPECT_EQ(Real("ds_map_secure_load", {"nothing.dat"}), -1.0);
    EXPECT_EQ(Real("ds_map_secure_load", {"../outside.dat"}), -1.0);
    EXPECT_EQ(Real("ds_map_secure_save", {handle, "../outside.dat"}), -1.0);

    // Another device: the same file no longer loads.
    TestFileAreas::Write(areas.save + "device_id", "another-device");
    EXPECT_EQ(Real("ds_map_secure_load", {"progress.dat"}), -1.0);
}

TEST_F(SecureMap, MissingMapsSaveAsEmptyMaps)
{
    EXPECT_EQ(Real("ds_map_secure_save", {-1, "empty.dat"}), 0.0);
    std::string bytes = ReadAll(areas.save + "empty.dat");
    std::vector<uint8_t> decoded(bytes.size());
    int64_t n = int64_t(Base64_Decode(bytes.c_str() + 80, decoded.size(), decoded.data(), false));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded.data()), size_t(n)), std::string("{ }", 4));
    int32_t loaded = int32_t(Real("ds_map_secure_load", {"empty.dat"}));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Real("ds_map_size", {loaded}), 0.0);
}

TEST_F(SecureMap, BufferForms)
{
    int32_t handle = SampleMap();
    IBuffer small(64, buffer_fixed, 1);
    EXPECT_EQ(DsSecure_SaveBuffer(handle, &small), -2);
    EXPECT_EQ(small.cursor, 0);
    EXPECT_EQ(small.usedSize, 0) << "nothing is written";

    IBuffer grow(16, buffer_grow, 1);
    ASSERT_EQ(DsSecure_SaveBuffer(handle, &grow), 0);
    grow.Seek(buffer_seek_start, 0);
    int32_t loaded = DsSecure_LoadBuffer(&grow);
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Real("ds_map_size", {loaded}), 3.0);

    // The stored text followed by unused zero bytes still loads; a changed header does not.
    IBuffer roomy(4096, buffer_fixed, 1);
    ASSERT_EQ(DsSecure_SaveBuffer(handle, &roomy), 0);
    roomy.Seek(buffer_seek_start, 0);
    EXPECT_GE(DsSecure_LoadBuffer(&roomy), 0);
    roomy.data[3] ^= 1;
    roomy.Seek(buffer_seek_start, 0);
    EXPECT_EQ(DsSecure_LoadBuffer(&roomy), -1);
    EXPECT_EQ(DsSecure_LoadBuffer(nullptr), -1);
}

TEST_F(SecureMap, BufferBuiltins)
{
    Buffer_Init();
    int32_t handle = SampleMap();
    int32_t fixed = Buffer_Create(100, buffer_fixed, 1);
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {handle, fixed}), -2.0);
    EXPECT_EQ(Buffer_Get(fixed)->cursor, 0);
    int32_t grow = Buffer_Create(1, buffer_grow, 1);
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {handle, grow}), 0.0);
    Buffer_Get(grow)->Seek(buffer_seek_start, 0);
    int32_t loaded = int32_t(Real("ds_map_secure_load_buffer", {grow}));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(TextOf(Call("ds_map_find_value", {loaded, "name"})), "orrery");
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {grow + 1}), -1.0);
    EXPECT_THROW(Call("ds_map_secure_save_buffer", {handle, 99}), FatalError);
    EXPECT_EQ(Test_Errors().back(), "Illegal Buffer Index 99");
    Buffer_Free();
}
