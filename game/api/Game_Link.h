// The game's side of the compiled-code link: the record it hands the engine and the layout of its
// code table in the data file's code order.
#pragma once

#include "engine/Code/Code_Link.h"

// Fills the record: the embedded data file (none yet), the variable and built-in references of every
// game source file, and the call-stack head. The code table is laid out once the data file's
// records are read (Game_LayOutCodeTable).
void Code_FillLinkRecord(CodeLinkRecord* record);

// Fills the game's record and hands it to the engine with the layout step installed.
void Game_InstallLink();
// Takes the record back (shut-down and tests).
void Game_RemoveLink();

// Names every code index of the loaded data file after its script, object event or room, and binds
// each to the registered game function of that name. A registered name the data file does not use,
// or one registered twice, stops the start with an error naming it; a data-file entry with no game
// function binds to the engine's logging stub.
bool Game_LayOutCodeTable();

// The name the data file gives a code index ("qxs_Script_<script>", "qxs_Object_<object>_<Event>_<n>",
// "qxs_Room_<room>_Create"), empty when the index belongs to none of them.
const char* Game_CodeName(int32_t codeIndex);
