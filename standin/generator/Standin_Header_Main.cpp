// Writes the game's resource constants and its code-index order from the stand-in manifest, so the
// game code and the data file made from the same manifest can never disagree.
//
//   standin_header MANIFEST_FOLDER OUTPUT_HEADER OUTPUT_SOURCE
//
// A file is rewritten only when its text changes, so an unchanged manifest rebuilds no game code.
#include "standin/generator/Standin_Manifest.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

class CConstants {
public:
    // Objects always take obj_ in front (object names are also the game's variable names, and char
    // is one); the rest keep their own names unless that would clash or be a reserved identifier.
    void Add(const std::string& name, int32_t index, const std::string& prefix, bool alwaysPrefix)
    {
        if (name.empty())
            return;
        std::string constant = name;
        const bool reserved = name[0] == '_';
        if (alwaysPrefix || reserved || m_taken.count(name))
            constant = prefix + name;
        if (!m_taken.insert(constant).second)
            throw std::runtime_error("two resources give the constant " + constant);
        m_text << "constexpr int32_t " << constant << " = " << index << ";\n";
    }
    void Section(const char* title) { m_text << "\n// " << title << "\n"; }
    std::ostringstream& Text() { return m_text; }

private:
    std::set<std::string> m_taken;
    std::ostringstream m_text;
};

template <typename T>
void AddTable(CConstants& c, const char* title, const std::vector<T>& table, const char* prefix, bool always)
{
    c.Section(title);
    for (size_t i = 0; i < table.size(); i++)
        c.Add(table[i].name, int32_t(i), prefix, always);
}

bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: standin_header MANIFEST_FOLDER OUTPUT_HEADER OUTPUT_SOURCE\n");
        return 2;
    }
    StandinManifest m;
    std::string error;
    if (!Standin_ReadManifest(argv[1], m, error)) {
        std::fprintf(stderr, "standin_header: %s\n", error.c_str());
        return 1;
    }

    CConstants c;
    try {
        AddTable(c, "Objects", m.objects, "obj_", true);
        AddTable(c, "Sprites", m.sprites, "spr_", false);
        AddTable(c, "Sounds", m.sounds, "snd_", false);
        AddTable(c, "Rooms", m.rooms, "rm_", false);
        AddTable(c, "Backgrounds", m.backgrounds, "bg_", false);
        AddTable(c, "Fonts", m.fonts, "fnt_", false);
        AddTable(c, "Shaders", m.shaders, "shd_", false);
        AddTable(c, "Scripts", m.scripts, "scr_", true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "standin_header: %s\n", e.what());
        return 1;
    }

    std::ostringstream h;
    h << "// Resource indices of the stand-in game data. Generated from standin/manifest/ by standin_header:\n"
         "// edit the manifest, not this file.\n"
         "//\n"
         "// Objects are obj_<name> (obj_char, obj_MasterClass, obj_obj_splash); scripts are scr_<name>.\n"
         "// Sprites, sounds, rooms, backgrounds, fonts and shaders keep their own names (spr_WhitePixel,\n"
         "// MUS_A_BOSS_1, rm_title, f_editor, shd_Outline); where a name would clash with an earlier one or\n"
         "// is a reserved identifier it takes its kind's prefix (spr_, snd_, rm_, bg_, fnt_, shd_): rm__rm_INIT,\n"
         "// and bg_bg_Menu for the background that shares its name with the sprite bg_Menu.\n"
         "#pragma once\n\n#include <cstdint>\n"
      << c.Text().str()
      << "\nnamespace Standin {\n\n"
         "constexpr int32_t ObjectCount = "
      << m.objects.size() << ";\nconstexpr int32_t SpriteCount = " << m.sprites.size()
      << ";\nconstexpr int32_t SoundCount = " << m.sounds.size() << ";\nconstexpr int32_t RoomCount = " << m.rooms.size()
      << ";\nconstexpr int32_t BackgroundCount = " << m.backgrounds.size()
      << ";\nconstexpr int32_t FontCount = " << m.fonts.size() << ";\nconstexpr int32_t ShaderCount = "
      << m.shaders.size() << ";\nconstexpr int32_t ScriptCount = " << m.scripts.size()
      << ";\n\n"
         "// The compiled functions the data file names, in its code-index order: entry i is the name of\n"
         "// code index i (qxs_Script_<name>, qxs_Object_<object>_<Event>_<number>, qxs_Room_<room>_Create).\n"
         "constexpr int32_t CodeCount = "
      << m.codeNames.size()
      << ";\nextern const char* const CodeNames[CodeCount];\n\n} // namespace Standin\n";

    std::ostringstream s;
    s << "// The stand-in data file's code-index order. Generated from standin/manifest/ by standin_header.\n"
         "#include \"standin/Standin_Resources.h\"\n\n"
         "const char* const Standin::CodeNames[Standin::CodeCount] = {\n";
    for (const std::string& name : m.codeNames)
        s << "    \"" << name << "\",\n";
    s << "};\n";

    if (!WriteIfChanged(argv[2], h.str()) || !WriteIfChanged(argv[3], s.str())) {
        std::fprintf(stderr, "standin_header: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
