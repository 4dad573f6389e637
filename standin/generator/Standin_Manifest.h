// The stand-in game's manifest (standin/manifest/*.tsv) read into tables: the one source of the
// resource indices, from which both the data file and the game's constants header are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An object event: its type, and its number (for a collision, the other object's index).
struct StandinEvent {
    uint32_t type = 0;
    uint32_t number = 0;
    int32_t code = -1;                 // code index of its compiled function
};

struct StandinObject {
    std::string name;
    int32_t parent = -1, sprite = -1, mask = -1;
    int32_t depth = 0;
    bool persistent = false, visible = true, solid = false;
    std::string guid;                  // 8-4-4-4-12 hexadecimal groups
    std::vector<StandinEvent> events;
};

struct StandinSprite {
    std::string name;
    int32_t frames = 1, width = 16, height = 16, originX = 0, originY = 0;
};

enum class StandinSoundKind { Effect, Music, Ambience };
struct StandinSound {
    std::string name;
    StandinSoundKind kind = StandinSoundKind::Effect;
    int32_t group = 0;
};

// An instance placed in a room's definition (the rest come from level files at run time).
struct StandinInstance {
    int32_t object = 0;
    int32_t x = 0, y = 0;
};

struct StandinRoom {
    std::string name;
    int32_t width = 480, height = 270;
    bool persistent = false;
    int32_t creationCode = -1;         // code index of its creation code, -1 without
    std::vector<StandinInstance> instances;
};

// A room filled from a level file: its level path (folder/name, as the game's table has it) and
// the instances the file places, in file order.
struct StandinLevelInstance {
    int32_t object = 0;
    int32_t cid = 0, x = 0, y = 0, group = 0;
    std::vector<int32_t> links;        // cids
    std::string properties;            // the property fields, each "name=value,"
};
struct StandinLevel {
    int32_t room = 0;
    std::string path;
    std::vector<StandinLevelInstance> instances;
};

struct StandinBackground {
    std::string name;
    int32_t width = 256, height = 256;
};

// Fonts, shaders and scripts carry only a name here (scripts also their code index).
struct StandinNamed {
    std::string name;
    int32_t code = -1;
};

enum class StandinArg { Real, Text };
struct StandinExtFunction {
    int32_t id = 0;
    std::string package, name;
    std::vector<StandinArg> args;
    StandinArg result = StandinArg::Real;
};

// Every table is dense from index 0 (scripts may have holes: an empty name). `codeNames` lists the
// compiled functions in code-index order: scripts, then object events in object order, then room
// creation code in room order.
struct StandinManifest {
    std::vector<StandinObject> objects;
    std::vector<StandinSprite> sprites;
    std::vector<StandinSound> sounds;
    std::vector<StandinRoom> rooms;
    std::vector<StandinBackground> backgrounds;
    std::vector<StandinNamed> fonts;
    std::vector<StandinNamed> shaders;
    std::vector<StandinNamed> scripts;
    std::vector<StandinExtFunction> extensionFunctions;   // ascending id
    std::vector<StandinLevel> levels;                     // in the order of levels.tsv
    std::vector<std::string> codeNames;
};

// Reads every table of `folder`. False with `error` naming the file and line on a malformed row, a
// duplicate or missing index, a duplicate name, or a name that no table holds.
bool Standin_ReadManifest(const std::string& folder, StandinManifest& out, std::string& error);

// The event's word in a compiled function's name ("Create", "Step", "Other" ...).
const char* Standin_EventWord(uint32_t type);
