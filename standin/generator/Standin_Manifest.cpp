// Reads the stand-in manifest: one tab-separated table per resource kind, a header line naming the
// columns, one row per resource with its index.
#include "standin/generator/Standin_Manifest.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace {

struct EventWord {
    const char* word;
    uint32_t type;
};
constexpr EventWord kEventWords[] = {
    {"Create", 0},  {"Destroy", 1},  {"Alarm", 2},    {"Step", 3},       {"Collision", 4},
    {"Keyboard", 5}, {"Mouse", 6},   {"Other", 7},    {"Draw", 8},       {"KeyPress", 9},
    {"KeyRelease", 10}, {"CleanUp", 12}, {"Gesture", 13}, {"PreCreate", 14},
};

// A table's rows as column name to text; the error text names the file and line.
class CTable {
public:
    CTable(const std::string& folder, const char* file) : m_file(file)
    {
        std::ifstream in(folder + "/" + file);
        if (!in)
            throw std::runtime_error(m_file + ": cannot be read");
        std::string line;
        std::getline(in, line);
        m_columns = Split(line);
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            std::vector<std::string> cells = Split(line);
            if (cells.size() != m_columns.size())
                Fail(m_rows.size(), "has " + std::to_string(cells.size()) + " cells, the header " +
                                        std::to_string(m_columns.size()));
            m_rows.push_back(std::move(cells));
        }
    }
    size_t Rows() const { return m_rows.size(); }
    const std::string& Text(size_t row, const char* column) const { return m_rows[row][Column(column)]; }
    int32_t Int(size_t row, const char* column) const
    {
        const std::string& text = Text(row, column);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            Fail(row, std::string("column ") + column + " is not a number: \"" + text + "\"");
        return value;
    }
    bool Flag(size_t row, const char* column) const
    {
        const std::string& text = Text(row, column);
        if (text != "true" && text != "false")
            Fail(row, std::string("column ") + column + " is neither true nor false");
        return text == "true";
    }
    [[noreturn]] void Fail(size_t row, const std::string& what) const
    {
        throw std::runtime_error(m_file + " line " + std::to_string(row + 2) + ": " + what);
    }

    // Places each row at its index in a dense table of `count` = the number of rows (holes allowed
    // only when `holes`); answers the row of each index, -1 for a hole.
    std::vector<int64_t> Placement(bool holes) const
    {
        std::vector<int64_t> at;
        std::unordered_map<std::string, size_t> names;
        for (size_t row = 0; row < m_rows.size(); row++) {
            int32_t index = Int(row, "index");
            if (index < 0 || (!holes && size_t(index) >= m_rows.size()) || index > 1000000)
                Fail(row, "index " + std::to_string(index) + " lies outside the table");
            if (size_t(index) >= at.size())
                at.resize(size_t(index) + 1, -1);
            if (at[size_t(index)] >= 0)
                Fail(row, "index " + std::to_string(index) + " is taken twice");
            at[size_t(index)] = int64_t(row);
            if (!names.emplace(Text(row, "name"), row).second)
                Fail(row, "name " + Text(row, "name") + " is taken twice");
        }
        return at;
    }

private:
    std::string m_file;
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;

    static std::vector<std::string> Split(const std::string& line)
    {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream in(line);
        while (std::getline(in, cell, '\t'))
            cells.push_back(cell);
        if (!line.empty() && line.back() == '\t')
            cells.emplace_back();
        return cells;
    }
    size_t Column(const char* name) const
    {
        for (size_t i = 0; i < m_columns.size(); i++)
            if (m_columns[i] == name)
                return i;
        throw std::runtime_error(m_file + ": no column " + name);
    }
};

// Name to index of one dense table; an empty name is -1.
template <typename T>
int32_t Find(const std::vector<T>& table, const std::string& name, const CTable& t, size_t row, const char* what)
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < table.size(); i++)
        if (table[i].name == name)
            return int32_t(i);
    t.Fail(row, std::string(what) + " " + name + " is in no table");
}

template <typename T, typename Fill>
void ReadDense(const std::string& folder, const char* file, std::vector<T>& out, Fill fill)
{
    CTable t(folder, file);
    std::vector<int64_t> at = t.Placement(false);
    out.assign(at.size(), T{});
    for (size_t i = 0; i < at.size(); i++) {
        out[i].name = t.Text(size_t(at[i]), "name");
        fill(t, size_t(at[i]), out[i]);
    }
}

// levels.tsv: one row per placed instance (room, level path, object, cid, x, y, group, links as
// cids joined by spaces, property fields); a room's rows stay together in file order.
void ReadLevels(const std::string& folder, StandinManifest& m)
{
    CTable t(folder, "levels.tsv");
    for (size_t row = 0; row < t.Rows(); row++) {
        const int32_t room = Find(m.rooms, t.Text(row, "room"), t, row, "room");
        if (room < 0 || t.Text(row, "path").empty())
            t.Fail(row, "a level needs its room and path");
        if (m.levels.empty() || m.levels.back().room != room) {
            for (const StandinLevel& level : m.levels)
                if (level.room == room)
                    t.Fail(row, "the rows of a level must stand together");
            m.levels.push_back({room, t.Text(row, "path"), {}});
        }
        StandinLevelInstance instance;
        instance.object = Find(m.objects, t.Text(row, "object"), t, row, "object");
        if (instance.object < 0)
            t.Fail(row, "an instance needs its object");
        instance.cid = t.Int(row, "cid");
        instance.x = t.Int(row, "x");
        instance.y = t.Int(row, "y");
        instance.group = t.Int(row, "group");
        std::istringstream links(t.Text(row, "links"));
        for (int32_t link; links >> link;)
            instance.links.push_back(link);
        instance.properties = t.Text(row, "properties");
        m.levels.back().instances.push_back(std::move(instance));
    }
}

StandinArg ArgKind(const CTable& t, size_t row, const std::string& text)
{
    if (text == "real")
        return StandinArg::Real;
    if (text == "text")
        return StandinArg::Text;
    t.Fail(row, "argument kind " + text + " is neither real nor text");
}

void ReadObjects(const std::string& folder, StandinManifest& m)
{
    CTable t(folder, "objects.tsv");
    std::vector<int64_t> at = t.Placement(false);
    m.objects.assign(at.size(), StandinObject{});
    for (size_t i = 0; i < at.size(); i++)
        m.objects[i].name = t.Text(size_t(at[i]), "name");
    for (size_t i = 0; i < at.size(); i++) {
        const size_t row = size_t(at[i]);
        StandinObject& o = m.objects[i];
        o.parent = Find(m.objects, t.Text(row, "parent"), t, row, "parent");
        o.sprite = Find(m.sprites, t.Text(row, "sprite"), t, row, "sprite");
        o.mask = Find(m.sprites, t.Text(row, "mask"), t, row, "mask");
        o.depth = t.Int(row, "depth");
        o.persistent = t.Flag(row, "persistent");
        o.visible = t.Flag(row, "visible");
        o.solid = t.Flag(row, "solid");
        o.guid = t.Text(row, "guid");
        if (o.guid.size() != 36)
            t.Fail(row, "guid " + o.guid + " is not in 8-4-4-4-12 groups");
        std::istringstream events(t.Text(row, "events"));
        std::string token;
        while (std::getline(events, token, ';')) {
            const size_t cut = token.find('_');
            const std::string word = token.substr(0, cut);
            const std::string number = cut == std::string::npos ? "" : token.substr(cut + 1);
            StandinEvent e;
            bool known = false;
            for (const EventWord& w : kEventWords)
                if (word == w.word) {
                    e.type = w.type;
                    known = true;
                }
            if (!known || number.empty())
                t.Fail(row, "event " + token + " is not <Event>_<number>");
            if (e.type == 4)
                e.number = uint32_t(Find(m.objects, number, t, row, "collision object"));
            else {
                auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), e.number);
                if (ec != std::errc() || end != number.data() + number.size())
                    t.Fail(row, "event " + token + " has no number");
            }
            o.events.push_back(e);
        }
    }
}

// Code indices: scripts, then object events in object order, then room creation code in room order.
void NumberCode(StandinManifest& m)
{
    m.codeNames.clear();
    for (StandinNamed& s : m.scripts)
        if (!s.name.empty()) {
            s.code = int32_t(m.codeNames.size());
            m.codeNames.push_back("qxs_Script_" + s.name);
        }
    for (StandinObject& o : m.objects)
        for (StandinEvent& e : o.events) {
            e.code = int32_t(m.codeNames.size());
            std::string number = std::to_string(e.number);
            if (e.type == 4) {
                number = m.objects[e.number].guid;
                for (char& c : number)
                    if (c == '-')
                        c = '_';
            }
            m.codeNames.push_back("qxs_Object_" + o.name + "_" + Standin_EventWord(e.type) + "_" + number);
        }
    for (StandinRoom& r : m.rooms)
        if (r.creationCode >= 0) {
            r.creationCode = int32_t(m.codeNames.size());
            m.codeNames.push_back("qxs_Room_" + r.name + "_Create");
        }
}

} // namespace

const char* Standin_EventWord(uint32_t type)
{
    for (const EventWord& w : kEventWords)
        if (w.type == type)
            return w.word;
    return "Unknown";
}

bool Standin_ReadManifest(const std::string& folder, StandinManifest& m, std::string& error)
{
    m = StandinManifest{};
    try {
        ReadDense(folder, "sprites.tsv", m.sprites, [](const CTable& t, size_t row, StandinSprite& s) {
            s.frames = t.Int(row, "frames");
            s.width = t.Int(row, "width");
            s.height = t.Int(row, "height");
            s.originX = t.Int(row, "xorigin");
            s.originY = t.Int(row, "yorigin");
            if (s.frames < 1 || s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096)
                t.Fail(row, "a sprite has at least one frame and a size from 1 to 4096");
        });
        ReadDense(folder, "sounds.tsv", m.sounds, [](const CTable& t, size_t row, StandinSound& s) {
            const std::string& kind = t.Text(row, "kind");
            if (kind == "music")
                s.kind = StandinSoundKind::Music;
            else if (kind == "ambience")
                s.kind = StandinSoundKind::Ambience;
            else if (kind != "effect")
                t.Fail(row, "kind " + kind + " is none of effect, music, ambience");
            s.group = t.Int(row, "group");
        });
        ReadDense(folder, "rooms.tsv", m.rooms, [](const CTable& t, size_t row, StandinRoom& r) {
            r.width = t.Int(row, "width");
            r.height = t.Int(row, "height");
            r.persistent = t.Flag(row, "persistent");
            r.creationCode = t.Flag(row, "creation") ? 0 : -1;
        });
        ReadDense(folder, "backgrounds.tsv", m.backgrounds, [](const CTable& t, size_t row, StandinBackground& b) {
            b.width = t.Int(row, "width");
            b.height = t.Int(row, "height");
        });
        ReadDense(folder, "fonts.tsv", m.fonts, [](const CTable&, size_t, StandinNamed&) {});
        ReadDense(folder, "shaders.tsv", m.shaders, [](const CTable&, size_t, StandinNamed&) {});
        {
            CTable t(folder, "scripts.tsv");
            std::vector<int64_t> at = t.Placement(true);
            m.scripts.assign(at.size(), StandinNamed{});
            for (size_t i = 0; i < at.size(); i++)
                if (at[i] >= 0)
                    m.scripts[i].name = t.Text(size_t(at[i]), "name");
        }
        {
            CTable t(folder, "extensions.tsv");
            for (size_t row = 0; row < t.Rows(); row++) {
                StandinExtFunction f;
                f.id = t.Int(row, "id");
                f.package = t.Text(row, "package");
                f.name = t.Text(row, "name");
                std::istringstream args(t.Text(row, "args"));
                std::string arg;
                while (std::getline(args, arg, ','))
                    if (arg != "-")
                        f.args.push_back(ArgKind(t, row, arg));
                f.result = ArgKind(t, row, t.Text(row, "result"));
                if (!m.extensionFunctions.empty() && f.id <= m.extensionFunctions.back().id)
                    t.Fail(row, "extension function ids ascend");
                m.extensionFunctions.push_back(f);
            }
        }
        ReadObjects(folder, m);
        {
            CTable t(folder, "instances.tsv");
            for (size_t row = 0; row < t.Rows(); row++) {
                const int32_t room = Find(m.rooms, t.Text(row, "room"), t, row, "room");
                StandinInstance instance;
                instance.object = Find(m.objects, t.Text(row, "object"), t, row, "object");
                instance.x = t.Int(row, "x");
                instance.y = t.Int(row, "y");
                if (room < 0 || instance.object < 0)
                    t.Fail(row, "an instance needs its room and object");
                m.rooms[size_t(room)].instances.push_back(instance);
            }
        }
        ReadLevels(folder, m);
        NumberCode(m);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}
