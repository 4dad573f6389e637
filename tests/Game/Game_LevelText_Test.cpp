// Level lines read field by field and written, property records saved and loaded, and collections
// as one-line texts.
#include "tests/Game/Game_World.h"

#include "tests/Game/Game_StandIns.h"
#include "tests/support/Test_FileAreas.h"

#include <algorithm>
#include <cstdio>

namespace game {
namespace {

QXS_BUILTIN(ds_list_create);
QXS_BUILTIN(ds_list_add);
QXS_BUILTIN(ds_list_size);
QXS_BUILTIN(ds_list_find_value);
QXS_BUILTIN(ds_map_create);
QXS_BUILTIN(ds_map_add);
QXS_BUILTIN(ds_map_size);
QXS_BUILTIN(ds_map_find_value);
QXS_BUILTIN(ds_map_exists);
QXS_BUILTIN(file_text_open_write);
QXS_BUILTIN(file_text_close);
QXS_BUILTIN(array_create);

// A value as the tables spell it: numbers plain, texts quoted, arrays in brackets.
std::string Show(const Value& v)
{
    switch (v.v.Kind()) {
    case KIND_REAL: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v.v.real);
        return text;
    }
    case KIND_STRING:
        return "'" + std::string(v.v.str->text) + "'";
    case KIND_ARRAY: {
        std::string text = "[";
        const int32_t n = v.v.arr->rowCount > 0 ? v.v.arr->rows[0].length : 0;
        for (int32_t i = 0; i < n; ++i)
            text += (i ? "," : "") + Show(Value(v.v.arr->rows[0].elements[i]));
        return text + "]";
    }
    case KIND_BOOL:
        return v.v.real > 0.5 ? "true" : "false";
    default:
        return "?";
    }
}

// An array of the items (an empty one too: callers have a frame running).
Value Array(std::initializer_list<Value> items)
{
    Value a = array_create(0);
    double i = 0;
    for (const Value& item : items)
        a.Set(i++, item);
    return a;
}

class LevelTextTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        self = Create(gworld::Mover, 0, 0);
    }
    // Reads a line as the level reader does: fields while the cursor is within the line.
    std::vector<std::string> Fields(const char* line)
    {
        Set(self, "read", line);
        Script("StartParseLine", self);
        std::vector<std::string> fields;
        while (Real(self, "charAt") <= std::strlen(line) && fields.size() < 20)
            fields.push_back(Script("ParseString", self, {line}).v.str->text);
        return fields;
    }
    Value Serialize(std::vector<Value> args) { return Script("SerializeVar", self, args); }
    std::string Records() { return Global("lvlObjSerialized").v.str->text; }
    CGameInstance* self = nullptr;
};

TEST_F(LevelTextTest, LinesReadFieldByField)
{
    using V = std::vector<std::string>;
    const struct {
        const char* line;
        V fields;
        double charAt;
    } lines[] = {
        {"", {}, 1},
        {"   ", {" "}, 5},                    // a line of spaces keeps its last one
        {"a,,b", {"a", "", "b"}, 6},
        {"ab", {"ab"}, 4},                    // no delimiter: two past the end
        {"  a, b", {"a", " b"}, 8},           // only leading spaces are skipped
        {"1|2]3/4", {"1", "2", "3", "4"}, 9},
        {"     layerName,2,a b,", {"layerName", "2", "a b"}, 22},
        {"//EDITOR SETTINGS//", {"", "", "EDITOR SETTINGS", ""}, 20},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(Fields(l.line), l.fields) << '"' << l.line << '"';
        EXPECT_EQ(Real(self, "charAt"), l.charAt) << '"' << l.line << '"';
    }

    // Numbers keep digits, "-" and "."; a field with no leading number reads 0, never an error.
    const std::pair<const char*, double> numbers[] = {
        {"-3.50", -3.5}, {"abc", 0}, {"1e5", 15}, {"-", 0}, {".", 0}, {"--1", 0},
        {"", 0},         {"x7", 7},  {"1.2.3", 1.2}, {".5", 0.5}, {"-.5", -0.5}, {"  12", 12},
    };
    for (const auto& [field, expected] : numbers) {
        Script("StartParseLine", self);
        EXPECT_EQ(ErrorOf([&] { EXPECT_DOUBLE_EQ(Script("ParseReal", self, {field}).real(), expected) << field; }), "");
    }
    Script("StartParseLine", self);
    Script("ParseString", self, {"a,,b"});
    EXPECT_EQ(Script("ParseReal", self, {"a,,b"}).real(), 0);
    EXPECT_EQ(Script("ParseString", self, {"a,,b"}).v.str->text, std::string("b"));

    // A reader that wants no more of a line ends it.
    Set(self, "read", "key,1,2");
    Script("StartParseLine", self);
    Script("ParseString", self, {"key,1,2"});
    Script("EndParseLine", self);
    EXPECT_EQ(Real(self, "charAt"), 17);
}

TEST_F(LevelTextTest, WritersBuildALine)
{
    const std::pair<Value, const char*> reals[] = {
        {7, "7,"}, {2.5, "2.50,"}, {0.333, "0.33,"}, {-3, "-3,"}, {"true", "1,"}, {Value::Bool(true), "1,"},
        {"false", "0,"}, {Value::Bool(false), "0,"}, {"x", "x,"},
    };
    for (const auto& [value, expected] : reals) {
        SetGlobal("str", "");
        Script("WriteReal", self, {value});
        EXPECT_EQ(Global("str").v.str->text, std::string(expected)) << Show(value);
    }
    SetGlobal("str", "     ");
    Script("WriteString", self, {"layerName"});
    Script("WriteReal", self, {2});
    Script("WriteString", self, {"a,b"});   // a delimiter in a text splits it
    const std::string line = Global("str").v.str->text;
    EXPECT_EQ(line, "     layerName,2,a,b,");
    EXPECT_EQ(Fields(line.c_str()), (std::vector<std::string>{"layerName", "2", "a", "b"}));

    TestFileAreas areas;
    GameFrame frame("test", self, self, 0, nullptr);
    const Value file = file_text_open_write("h.lvl");
    Script("WriteHeader", self, {file, "//EDITOR SETTINGS//"});
    Script("WriteHeader", self, {file, "//block//"});
    file_text_close(file);
    std::string written = TestFileAreas::Read(areas.save + "h.lvl");
    written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());   // text files end lines as the engine does
    EXPECT_EQ(written, "//EDITOR SETTINGS//\n//block//\n");
}

TEST_F(LevelTextTest, PropertiesSaveThenLoad)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const Value none = -999999;
    const struct {
        Value value;
        const char* key;
        Value kind;   // -999999: no kind given
        const char* record;
        Value given;  // the field's value when loading
        const char* loaded;
    } fields[] = {
        {0.333, "a", none, "a=0.33,", 0, "0.33"},
        {1302, "n", none, "n=1302,", 0, "1302"},
        {Value::Bool(true), "b", none, "b=1,", 0, "1"},
        {Value::Bool(false), "b", none, "b=0,", 1, "0"},
        {"hello there", "t", none, "t=hello there,", "", "'hello there'"},
        {"", "t", none, "t=,", "x", "''"},
        {"", "n", none, "n=,", 5, "0"},
        {Array({3, 4, 5}), "arr", none, "arr=3&4&5&,", 0, "[3,4,5]"},
        {Array({}), "arr", none, "arr=,", Array({1}), "-999999"},
        {"a&b", "t", none, "t=a&b,", "", "['a']"},   // "&" chooses the array decoding
        {gworld::Mover, "o", 0, "o=Mover,", 0, "440"},
        {-4, "o", 0, "o=<undefined>,", 0, "-1"},
        {9999, "o", 0, "o=<undefined>,", 0, "-1"},
        {-1, "r", 3, "r=<undefined>,", 0, "-1"},
        {5, "k", 4, "k=,", 0, "-999999"},
    };
    for (const auto& f : fields) {
        SetGlobal("lvlSaveLoad", 0);
        SetGlobal("lvlObjSerialized", "");
        std::vector<Value> args = {f.value, f.key};
        if (f.kind != none)
            args.push_back(f.kind);
        EXPECT_EQ(Show(Serialize(args)), Show(f.value));
        EXPECT_EQ(Records(), f.record) << Show(f.value);
        SetGlobal("lvlSaveLoad", 1);
        SetGlobal("lvlObjSerialized", ("," + std::string(f.record)).c_str());
        args[0] = f.given;
        EXPECT_EQ(Show(Serialize(args)), f.loaded) << f.record;
        EXPECT_EQ(Records(), ",") << f.record;
    }

    SetGlobal("lvlSaveLoad", 1);
    const struct {
        const char* records;
        std::vector<Value> args;
        const char* loaded;
        const char* left;
    } loads[] = {
        {",xL=3,xR=0.50,", {0, "xL"}, "3", ",xR=0.50,"},
        {",xR=0.50,", {0, "xR"}, "0.5", ","},
        {",a=1,", {7, "missing"}, "7", ",a=1,"},        // a level older than the field
        {",pk=5,", {7, "k"}, "7", ",pk=5,"},            // only whole keys match
        {",x=1,x=2,", {0, "x"}, "1", ",x=2,"},          // repeated keys pair in order
        {",x=2,", {0, "x"}, "2", ","},
        {",a=1,x=9", {0, "x"}, "9", ",a=1,"},           // the last record runs to the end
        {"x=1,", {0, "x"}, "0", "x=1,"},                // without its leading "," it hides
        {",n=abc,", {3, "n"}, "0", ","},
        {",n=--1,m=-,", {3, "n"}, "0", ",m=-,"},        // no leading number: 0
        {",m=-,", {3, "m"}, "0", ","},
        {",s=Mover,", {0, "s", 1}, "-1", ","},          // an object's name is no sprite
        {",o=Mover,", {0, "o", 0}, "440", ","},
    };
    for (const auto& l : loads) {
        SetGlobal("lvlObjSerialized", l.records);
        EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Show(Serialize(l.args)), l.loaded) << l.records; }), "");
        EXPECT_EQ(Records(), l.left) << l.records;
    }

    for (double mode : {2.0, -1.0}) {
        SetGlobal("lvlSaveLoad", mode);
        SetGlobal("lvlObjSerialized", ",x=5,");
        EXPECT_EQ(Show(Serialize({9, "x"})), "0");
        EXPECT_EQ(Records(), ",x=5,");
    }
}

TEST_F(LevelTextTest, CollectionsAsTexts)
{
    GameFrame frame("test", self, self, 0, nullptr);
    const auto Arr = [&](const Value& v, double direction) { return Script("Serialize_Array", self, {v, direction}); };
    const std::pair<Value, const char*> encoded[] = {
        {Array({1, 2.5, "ab"}), "1&2.50&ab&"},
        {Array({0.333, -7}), "0.33&-7&"},
        {Array({}), ""},
    };
    for (const auto& [array, text] : encoded)
        EXPECT_EQ(Show(Arr(array, 0)), "'" + std::string(text) + "'");
    const std::pair<const char*, const char*> decoded[] = {
        {"1&2.50&ab&", "[1,2.5,'ab']"},
        {"12&1-2&", "[12,1]"},          // numeric-looking texts become numbers
        {"", "-999999"},
        {"a&b", "['a']"},               // text after the last "&" is lost
        {"&-&.&x&", "['','-','.','x']"}, // pieces with no leading number stay texts
    };
    for (const auto& [text, expected] : decoded)
        EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Show(Arr(text, 1)), expected) << text; }), "");
    EXPECT_EQ(Show(Arr(Array({1}), 2)), "''");

    // Lists.
    const Value list = ds_list_create();
    ds_list_add(list, 3);
    ds_list_add(list, "x");
    ds_list_add(list, Array({1, 2}));
    ds_list_add(list, "");
    ds_list_add(list, Array({}));
    const Value listText = Script("Serialize_List", self, {list, 0});
    EXPECT_EQ(Show(listText), "'3+x+1&2&+++'");
    const Value back = Script("Serialize_List", self, {listText, 1});
    ASSERT_EQ(ds_list_size(back).real(), 5);
    const char* items[] = {"3", "'x'", "[1,2]", "''", "''"};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(Show(ds_list_find_value(back, i)), items[i]) << i;
    const Value cut = Script("Serialize_List", self, {"1+2", 1});
    EXPECT_EQ(ds_list_size(cut).real(), 1);
    EXPECT_EQ(Show(ds_list_find_value(cut, 0)), "1");
    EXPECT_EQ(ds_list_size(Script("Serialize_List", self, {"", 1})).real(), 0);
    EXPECT_EQ(Show(Script("Serialize_List", self, {list, 3})), "''");

    // Maps.
    const Value map = ds_map_create();
    ds_map_add(map, "k", Array({}));
    ds_map_add(map, 5, Array({1, 2}));
    const Value mapText = Script("Serialize_Map", self, {map, 0});
    const std::string text = mapText.v.str->text;
    EXPECT_TRUE(text == "k=>5=1&2&>" || text == "5=1&2&>k=>") << text;
    const Value loaded = Script("Serialize_Map", self, {mapText, 1});
    EXPECT_EQ(ds_map_size(loaded).real(), 2);
    EXPECT_EQ(Show(ds_map_find_value(loaded, "k")), "''");
    EXPECT_EQ(Show(ds_map_find_value(loaded, 5)), "[1,2]");   // the key comes back a number
    EXPECT_FALSE(bool(ds_map_exists(loaded, "5")));
    const Value twice = Script("Serialize_Map", self, {"a=1>a=2>b=x>c=3", 1});
    EXPECT_EQ(ds_map_size(twice).real(), 2);
    EXPECT_EQ(Show(ds_map_find_value(twice, "a")), "1");   // the first value stays
    EXPECT_EQ(Show(ds_map_find_value(twice, "b")), "'x'");
    EXPECT_EQ(Show(Script("Serialize_Map", self, {map, -1})), "''");
}

TEST_F(LevelTextTest, BackupsMoveUpToFive)
{
    // Which of the file and its backups 1 to 5 exist, and what each holds ("-" for none).
    using State = std::vector<std::string>;
    const struct {
        State before, after;
        bool inBundle;   // the file lies in the bundle only
    } cases[] = {
        {{"-", "-", "b2", "-", "-", "-"}, {"-", "-", "b2", "-", "-", "-"}, false},
        {{"new", "-", "-", "-", "-", "-"}, {"-", "new", "-", "-", "-", "-"}, false},
        {{"new", "b1", "-", "b3", "-", "-"}, {"-", "new", "b1", "-", "b3", "-"}, false},
        {{"new", "b1", "b2", "b3", "b4", "b5"}, {"-", "new", "b1", "b2", "b3", "b4"}, false},
        {{"new", "b1", "-", "-", "-", "-"}, {"-", "-", "b1", "-", "-", "-"}, true},
    };
    const char* names[] = {"lv.lvl", "lv.lvl.1.bak", "lv.lvl.2.bak", "lv.lvl.3.bak", "lv.lvl.4.bak", "lv.lvl.5.bak"};
    for (const auto& c : cases) {
        TestFileAreas areas;
        for (size_t n = 0; n < 6; ++n) {
            if (c.before[n] != "-")
                TestFileAreas::Write((n == 0 && c.inBundle ? areas.bundle : areas.save) + names[n], c.before[n]);
        }
        EXPECT_EQ(Script("brkBackupFile", self, {names[0]}).real(), 0);
        State after;
        for (const char* name : names)
            after.push_back(std::filesystem::exists(areas.save + name) ? TestFileAreas::Read(areas.save + name) : "-");
        EXPECT_EQ(after, c.after) << c.before[0] << c.before[1] << c.before[3];
        if (c.inBundle) {
            EXPECT_EQ(TestFileAreas::Read(areas.bundle + names[0]), "new");
        }
    }
}

} // namespace
} // namespace game
