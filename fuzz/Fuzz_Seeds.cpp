// Writes the seed corpus of every fuzz target, made by the project's own writers:
//   fuzz_seeds DIR   fills DIR/DataFile, DIR/DsText, DIR/Json, DIR/NumberText, DIR/RegExp, DIR/JsonParse,
//                    DIR/Ini, DIR/Inflate, DIR/Images.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Value.h"
#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Function/Function_Json.h"
#include "engine/Support/Support_Base64.h"
#include "fuzz/Fuzz_Support.h"
#include "platform/host/Host_Png.h"
#include "tests/Graphics/Image_Fixtures.h"
#include "tools/datafile/DataFile_Writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path g_Out;

void Save(const char* target, const std::string& name, const void* bytes, size_t size)
{
    const fs::path dir = g_Out / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
}

void Save(const char* target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    Save(target, name, bytes.data(), bytes.size());
}

void Save(const char* target, const std::string& name, const std::string& text)
{
    Save(target, name, text.data(), text.size());
}

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A top-down RGBA image as PNG, through the host's writer.
std::vector<uint8_t> Png(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = uint8_t(i * 37);
    const fs::path path = g_Out / "seed.png";
    Host_WritePng(path.c_str(), width, height, pixels.data());
    std::vector<uint8_t> bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

void DataFiles()
{
#ifdef ORRERY_STANDIN_DATA
    // The stand-in game's data file holds every chunk the game uses.
    if (fs::exists(ORRERY_STANDIN_DATA))
        Save("DataFile", "standin", ReadFile(ORRERY_STANDIN_DATA));
#endif
    {
        CDataFileWriter w;
        DFGeneral g;
        g.roomOrder = {0};
        w.WriteGeneral(g);
        DFOptions o;
        o.constants = {{"@@SleepMargin", "10"}};
        w.WriteOptions(o);
        DFLanguages l;
        l.entries = {"hello"};
        l.languages = {{"English", "GB", {"Hello"}}};
        w.WriteLanguages(l);
        for (const char* text : {"fnt_main", "Arial"})
            w.AddString(text);
        w.WriteStrings();
        DFFont font;
        font.name = "fnt_main";
        font.glyphs = {{32, 0, 0, 4, 8, 4, 0, {}}, {65, 4, 0, 6, 8, 6, 0, {{66, -1}}}};
        w.WriteFonts({font});
        w.WriteTexturePages({{false, 0, 0, Png(8, 8)}});
        Save("DataFile", "resources", w.Finish());
    }
    {
        CDataFileWriter w;
        DFGeneral g;
        w.WriteGeneral(g);
        for (const char* text : {"code", "score", "hp", "show_message", "i"})
            w.AddString(text);
        w.WriteStrings();
        // Two sites each for a variable and a function: an instruction word and its operand.
        const std::vector<uint32_t> code = {0x01020000u | 0x40000000u, 0, 0x02000000u, 0x01020000u | 0x40000000u, 0};
        w.WriteCode({{false, "code", code}});
        DFVariables variables{2, 1, 0, {{"score", -5, 1, {{0, 0}}}, {"hp", -1, -6, {{0, 12}}}}};
        w.WriteVariables(variables);
        DFFunctions functions;
        functions.functions = {{"show_message", {}}};
        functions.locals = {{"code", {"i"}}};
        w.WriteFunctions(functions);
        Save("DataFile", "bytecode", w.Finish());
    }
}

std::string Written(auto& structure)
{
    char* text = nullptr;
    structure.Write(&text);
    std::string out = text ? text : "";
    MEM_FREE(text);
    return out;
}

DynValue Text(const char* text)
{
    DynValue value = DynValue_Undefined();
    Value_MakeString(value, text);
    return value;
}

// One seed per structure; the first byte picks the reader as the target does.
void DsTexts()
{
    DynValue values[] = {DynValue_Real(1.5), Text("seed"), DynValue_Int64(-5000000000), DynValue_Undefined()};
    CDsStack stack;
    CDsQueue queue;
    CDsList list;
    CDsMap map;
    CDsPriority priority;
    CDsGrid grid(2, 3);
    for (DynValue& v : values) {
        stack.Push(v);
        queue.Enqueue(v);
        list.Add(v);
        priority.Add(v, DynValue_Real(2));
    }
    DynValue key = Text("key");
    map.Add(key, values[0]);
    map.Add(DynValue_Real(3), values[1]);
    key.Destroy();
    grid.Cell(1, 2).Destroy();
    grid.Cell(1, 2) = Text("corner");
    const std::string texts[] = {Written(stack), Written(queue), Written(list), Written(map), Written(priority),
                                 Written(grid)};
    for (int kind = 0; kind < 6; kind++)
        Save("DsText", std::to_string(kind), std::string(1, char(kind)) + texts[kind]);
    for (DynValue& v : values)
        v.Destroy();
}

void JsonTexts()
{
    const DsMapTriple triples[] = {{"name", 0, "orrery"}, {"score", 12.5, nullptr}};
    const int32_t map = DsMap_CreateWithValues(2, triples);
    char* text = nullptr;
    Json_EncodeMap(map, &text);
    if (text)
        Save("Json", "map", std::string(text));
    MEM_FREE(text);
    DsMap_DestroyNested(map);
    Save("Json", "nested", std::string(R"({"a":[1,2,{"b":null}],"c":true,"d":"\u00e9"})"));
    Save("Json", "array", std::string(R"( [9007199254740993, -1.5e3, "x", [], {}] )"));
    Save("Json", "words", std::string("plain words"));
}

void NumberTexts()
{
    const char* texts[] = {" 12 ", "0x1F", "0xFFFFFFFFFFFFFFFF", "-Infinity", ".5e-3", "1e999", "5e-324",
                           "\xC2\xA0" "7\xE3\x80\x80", "-0x1p3", "1_000"};
    int n = 0;
    for (const char* text : texts)
        Save("NumberText", std::to_string(n++), std::string(text));
}

void RegExpTexts()
{
    // pattern, zero byte, flags, zero byte, subject
    const std::string seeds[] = {
        std::string("a") + '\0' + "g" + '\0' + "banana",
        std::string("([0-9])") + '\0' + "" + '\0' + "a1b2c",
        std::string("(a)|(b)") + '\0' + "gi" + '\0' + "AbBa",
        std::string("^x*$") + '\0' + "m" + '\0' + "xx\n\nx",
        std::string("\\u00e9+") + '\0' + "g" + '\0' + "\xC3\xA9\xC3\xA9" "b",
        std::string("") + '\0' + "g" + '\0' + "ab",
    };
    int n = 0;
    for (const std::string& seed : seeds)
        Save("RegExp", std::to_string(n++), seed);
}

void ScriptJsonTexts()
{
    Save("JsonParse", "array", std::string(R"([1, "a", {"b": null}, [true, false]])"));
    Save("JsonParse", "object", std::string(R"({"a": 1.5, "": "\u00e9", "c": {"d": [1e300, -0]}})"));
    Save("JsonParse", "trailing", std::string("[1] x"));
    Save("JsonParse", "open", std::string("{\"a\": [1, 2"));
}

void IniTexts()
{
    Save("Ini", "sections", std::string("[game]\nname=Orrery\nlevel = 3\n; comment\n[empty]\n[audio]\nvolume=0.5\r\n"));
    Save("Ini", "quoted", std::string("[a]\nkey=\"quoted value\"\nkey=again\n"));
    Save("Ini", "written", std::string("\xEF\xBB\xBF[b]\r\nz='say \"hi\"'\r\n[a]\r\ny=\"two words\"\r\nx=\"1\"\r\n"));
}

void Compressed()
{
    IBuffer buffer(256, buffer_grow, 1);
    for (int i = 0; i < 256; i++)
        buffer.Write(buffer_u8, DynValue_Real(i % 7));
    int32_t size = 0;
    uint8_t* packed = buffer.Compress(0, 256, &size);
    if (!packed)
        return;
    Save("Inflate", "zlib", packed, size_t(size));
    std::string text((size_t(size) + 2) / 3 * 4 + 1, '\0');
    Base64_Encode(packed, size_t(size), text.data());
    text.resize(std::strlen(text.c_str()));
    Save("Inflate", "base64", text);
    MEM_FREE(packed);
}

void Images()
{
    Save("Images", "png", Png(5, 3));
    Bytes grey(16 * 16);
    for (size_t i = 0; i < grey.size(); i++)
        grey[i] = uint8_t(i * 13);
    Save("Images", "jpeg", EncodeJpeg(16, 16, JCS_GRAYSCALE, grey));
    Save("Images", "gif", EncodeGif(4, 2, {0x102030, 0x405060}, {{0, 0, 4, 2, {0, 1, 1, 0, 1, 0, 0, 1}, {}, -1}}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    g_Out = argv[1];
    Fuzz_Start();
    DataFiles();
    DsTexts();
    JsonTexts();
    NumberTexts();
    RegExpTexts();
    ScriptJsonTexts();
    IniTexts();
    Compressed();
    Images();
    return 0;
}
