// Byte layout of the game data file: chunk tags, field offsets, sizes and alignments. The loader and
// the data-file writer (tools/datafile) both build on this header, so the two cannot drift apart.
#pragma once

#include <cstdint>

// A chunk tag as the little-endian word its four ASCII bytes make.
constexpr uint32_t Form_Tag(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// ---- Container --------------------------------------------------------------------------------------
// "FORM", uint32 length of the rest of the file; then chunks back to back: tag, uint32 body length, body.
// Offsets stored anywhere are absolute from the "FORM" byte; 0 means none.
constexpr uint32_t kForm_HeaderSize = 8;
constexpr uint32_t kChunk_HeaderSize = 8;
constexpr uint32_t kChunk_Alignment = 16;      // every chunk after the first starts on this boundary
constexpr uint32_t kTXTR_ImageAlignment = 128; // page images inside TXTR
constexpr uint32_t kAUDO_EntryAlignment = 4;   // audio entries inside AUDO

constexpr uint32_t kTag_FORM = Form_Tag("FORM");
constexpr uint32_t kTag_GEN8 = Form_Tag("GEN8");
constexpr uint32_t kTag_GEN7 = Form_Tag("GEN7");
constexpr uint32_t kTag_GENL = Form_Tag("GENL");
constexpr uint32_t kTag_OPTN = Form_Tag("OPTN");
constexpr uint32_t kTag_LANG = Form_Tag("LANG");
constexpr uint32_t kTag_EXTN = Form_Tag("EXTN");
constexpr uint32_t kTag_SOND = Form_Tag("SOND");
constexpr uint32_t kTag_AGRP = Form_Tag("AGRP");
constexpr uint32_t kTag_SPRT = Form_Tag("SPRT");
constexpr uint32_t kTag_BGND = Form_Tag("BGND");
constexpr uint32_t kTag_PATH = Form_Tag("PATH");
constexpr uint32_t kTag_SCPT = Form_Tag("SCPT");
constexpr uint32_t kTag_GLOB = Form_Tag("GLOB");
constexpr uint32_t kTag_SHDR = Form_Tag("SHDR");
constexpr uint32_t kTag_FONT = Form_Tag("FONT");
constexpr uint32_t kTag_TMLN = Form_Tag("TMLN");
constexpr uint32_t kTag_OBJT = Form_Tag("OBJT");
constexpr uint32_t kTag_ROOM = Form_Tag("ROOM");
constexpr uint32_t kTag_DAFL = Form_Tag("DAFL");
constexpr uint32_t kTag_EMBI = Form_Tag("EMBI");
constexpr uint32_t kTag_TPAG = Form_Tag("TPAG");
constexpr uint32_t kTag_TGIN = Form_Tag("TGIN");
constexpr uint32_t kTag_STRG = Form_Tag("STRG");
constexpr uint32_t kTag_TXTR = Form_Tag("TXTR");
constexpr uint32_t kTag_AUDO = Form_Tag("AUDO");
constexpr uint32_t kTag_GMEN = Form_Tag("GMEN");
constexpr uint32_t kTag_CODE = Form_Tag("CODE");
constexpr uint32_t kTag_VARI = Form_Tag("VARI");
constexpr uint32_t kTag_FUNC = Form_Tag("FUNC");
constexpr uint32_t kTag_HELP = Form_Tag("HELP");
constexpr uint32_t kTag_RASP = Form_Tag("RASP");
constexpr uint32_t kTag_PSPS = Form_Tag("PSPS");
constexpr uint32_t kTag_STAT = Form_Tag("STAT");

// A string field holds the offset of the first character; the uint32 byte length sits just before it
// and a zero byte follows it. Every such string lives in STRG.
constexpr uint32_t kString_LengthSize = 4;

// ---- GEN8: general header ---------------------------------------------------------------------------
constexpr uint32_t kGEN8_DebuggerOff = 0;   // uint8
constexpr uint32_t kGEN8_Version = 1;       // uint8: format version, selects layouts
constexpr uint32_t kGEN8_FileName = 4;      // string
constexpr uint32_t kGEN8_Config = 8;        // string
constexpr uint32_t kGEN8_LastInstanceId = 12;
constexpr uint32_t kGEN8_LastTileId = 16;
constexpr uint32_t kGEN8_GameId = 20;
constexpr uint32_t kGEN8_Guid = 24;         // 16 bytes
constexpr uint32_t kGEN8_GuidSize = 16;
constexpr uint32_t kGEN8_DisplayName = 40;  // string
constexpr uint32_t kGEN8_Major = 44;
constexpr uint32_t kGEN8_Minor = 48;
constexpr uint32_t kGEN8_Release = 52;
constexpr uint32_t kGEN8_Build = 56;
constexpr uint32_t kGEN8_WindowWidth = 60;
constexpr uint32_t kGEN8_WindowHeight = 64;
constexpr uint32_t kGEN8_InfoFlags = 68;
constexpr uint32_t kGEN8_Reserved = 72;     // 32 bytes the loader skips
constexpr uint32_t kGEN8_Field104 = 104;    // uint64 as two words, low first
constexpr uint32_t kGEN8_FeatureBits = 112; // uint64 as two words, low first
constexpr uint32_t kGEN8_Field120 = 120;
constexpr uint32_t kGEN8_Field124 = 124;
constexpr uint32_t kGEN8_RoomOrder = 128;   // uint32 n, then n uint32 room indices
// The game speed (uint32, steps per second) follows the room order, in the area older tools left unused.
constexpr uint64_t GEN8_GameSpeedOffset(uint32_t roomCount)
{
    return kGEN8_RoomOrder + 4 + uint64_t(roomCount) * 4;
}

// Version thresholds of the header's own fields.
constexpr uint32_t kGEN8_WindowSinceVersion = 8;
constexpr uint32_t kGEN8_Field104SinceVersion = 11;
constexpr uint32_t kGEN8_FeatureBitsSinceVersion = 12;
constexpr uint32_t kGEN8_Field120SinceVersion = 13;
constexpr uint32_t kGEN8_Field124SinceVersion = 14;

// Info flag bits.
constexpr uint32_t kInfoFlag_FullScreen = 1u << 0;
constexpr uint32_t kInfoFlag_Interpolate = 1u << 3;
constexpr uint32_t kInfoFlag_KeepAspect = 1u << 4;
constexpr uint32_t kInfoFlag_NoExternalCalls = 1u << 12;
constexpr uint32_t kInfoFlag_Collector = 1u << 15;
// Feature bit consulted when the collision pairs are built.
constexpr uint32_t kFeatureBit_CollisionPairs = 57;

// ---- Lists ------------------------------------------------------------------------------------------
// A list chunk (and every nested list): uint32 count, then count uint32 offsets (0 = hole).
constexpr uint32_t kList_EntrySize = 4;

// ---- STRG -------------------------------------------------------------------------------------------
// A list of string records {uint32 length, bytes, zero byte}.

// ---- TXTR -------------------------------------------------------------------------------------------
// A list of page entries: flags, then (major version above 1) the mip value, then the image offset.
constexpr uint32_t kTXTR_Flags = 0;
constexpr uint32_t kTXTR_Mip = 4;
constexpr uint32_t kTXTR_ImageWithMip = 8;
constexpr uint32_t kTXTR_ImageWithoutMip = 4;

// ---- TPAG -------------------------------------------------------------------------------------------
// A list of 22-byte regions: eleven int16 fields; the last names the page (a texture id once loaded).
constexpr uint32_t kTPAG_EntrySize = 22;
constexpr uint32_t kTPAG_Page = 20;

// ---- EMBI -------------------------------------------------------------------------------------------
// uint32 version (must be 1), uint32 count, then count pairs {name string, offset of a 22-byte region}.
constexpr uint32_t kEMBI_Version = 0;
constexpr uint32_t kEMBI_Count = 4;
constexpr uint32_t kEMBI_Entries = 8;
constexpr uint32_t kEMBI_EntrySize = 8;
constexpr uint32_t kEMBI_SupportedVersion = 1;

// ---- TGIN -------------------------------------------------------------------------------------------
// uint32 version (at most 1), then a list of groups. Group: name string, then the offsets of five
// lists (uint32 count, then count uint32 values): pages, sprites, skeletal sprites, fonts, tilesets.
constexpr uint32_t kTGIN_Version = 0;
constexpr uint32_t kTGIN_Groups = 4;
constexpr uint32_t kTGIN_HighestVersion = 1;
constexpr uint32_t kTexGroup_Name = 0;
constexpr uint32_t kTexGroup_Pages = 4;
constexpr uint32_t kTexGroup_Sprites = 8;
constexpr uint32_t kTexGroup_Skeletons = 12;
constexpr uint32_t kTexGroup_Fonts = 16;
constexpr uint32_t kTexGroup_Tilesets = 20;

// ---- CODE, VARI, FUNC ---------------------------------------------------------------------------------
// Layouts of versions above 14 are the newer ones.
constexpr uint32_t kBytecode_NewLayoutAfterVersion = 14;
// CODE: a list of entries.
constexpr uint32_t kCODE_Name = 0;
constexpr uint32_t kCODE_Length = 4;
constexpr uint32_t kCODE_OldBytecode = 8;    // older layout: the bytecode follows
constexpr uint32_t kCODE_Locals = 8;         // uint16
constexpr uint32_t kCODE_Args = 10;          // uint16: count in the low 13 bits, flags above
constexpr uint32_t kCODE_BytecodeOffset = 12;  // int32, counted from this field
constexpr uint32_t kCODE_Extra = 16;
constexpr uint32_t kCODE_NewEntrySize = 20;
constexpr uint16_t kCODE_ArgCountMask = 0x1FFF;
// Instructions: opcode in bits 24-28, data type in bits 16-19, bit 30 when an operand follows.
constexpr uint32_t kInstr_OpcodeShift = 24;
constexpr uint32_t kInstr_OpcodeMask = 0x1F;
constexpr uint32_t kInstr_TypeShift = 16;
constexpr uint32_t kInstr_TypeMask = 0xF;
constexpr uint32_t kInstr_HasOperand = 1u << 30;
constexpr uint32_t kInstr_SubKindShift = 8;
// The operand word of a reference lies this far past the referencing instruction.
constexpr uint32_t kReference_Operand = 4;
// VARI: newer layout {globals, instances (0 reads as 2), locals}, then 20-byte records; older
// layout: 12-byte records filling the chunk. Under 32 bytes nothing is read.
constexpr uint32_t kVARI_MinimumLength = 32;
constexpr uint32_t kVARI_HeaderSize = 12;
constexpr uint32_t kVARI_NewRecordSize = 20;
constexpr uint32_t kReference_RecordSize = 12;   // {name, count, first} of older VARI and of FUNC
// FUNC: newer layout: uint32 count, the 12-byte records, then the locals table: uint32 record
// count, then per record {uint32 local count L, code name, L pairs {index, name}}.
constexpr uint32_t kFUNC_LocalPairSize = 8;
// The instance variable "arguments" of files that switch the script-object runtime on.
constexpr int32_t kVariable_ArgumentsId = 10000000;
// Variable counts of the VARI header size the name tables: a larger count refuses the file.
constexpr uint32_t kVARI_MaxCount = 1u << 20;
// Bits a variable operand keeps; the id goes in below them.
constexpr uint32_t kVariableOperand_IdMask = 0x0FFFFFFF;

// ---- GLOB, GMEN -------------------------------------------------------------------------------------
// uint32 count, then count int32 code indices.

// ---- OBJT -------------------------------------------------------------------------------------------
constexpr uint32_t kOBJT_Name = 0;
constexpr uint32_t kOBJT_Sprite = 4;
constexpr uint32_t kOBJT_Visible = 8;
constexpr uint32_t kOBJT_Solid = 12;
constexpr uint32_t kOBJT_Depth = 16;
constexpr uint32_t kOBJT_Persistent = 20;
constexpr uint32_t kOBJT_Parent = 24;
constexpr uint32_t kOBJT_Mask = 28;
constexpr uint32_t kOBJT_UsesPhysics = 32;        // physics block from version 6
constexpr uint32_t kOBJT_Sensor = 36;
constexpr uint32_t kOBJT_ShapeKind = 40;
constexpr uint32_t kOBJT_Density = 44;            // float32
constexpr uint32_t kOBJT_Restitution = 48;        // float32
constexpr uint32_t kOBJT_Group = 52;
constexpr uint32_t kOBJT_LinearDamping = 56;      // float32
constexpr uint32_t kOBJT_AngularDamping = 60;     // float32
constexpr uint32_t kOBJT_ShapePointCount = 64;
constexpr uint32_t kOBJT_Friction = 68;           // float32, version 9 on
constexpr uint32_t kOBJT_Awake = 72;              // version 9 on
constexpr uint32_t kOBJT_Kinematic = 76;          // version 9 on
constexpr uint32_t kOBJT_PointsSinceV9 = 80;      // shape points, two float32 each
constexpr uint32_t kOBJT_PointsV6 = 68;           // shape points for versions 6 to 8
constexpr uint32_t kOBJT_EventsBeforeV6 = 32;     // event table when there is no physics block
constexpr uint32_t kOBJT_ShapePointSize = 8;
constexpr uint32_t kOBJT_PhysicsSinceVersion = 6;
constexpr uint32_t kOBJT_FrictionSinceVersion = 9;
constexpr float kOBJT_DefaultFriction = 0.2f;
constexpr int32_t kOBJT_NoParent = -100;
// Sprite index: with bits 28-30 clear, bit 31 is the overlay marker rather than part of the index.
constexpr uint32_t kOBJT_SpriteMarker = 0x80000000u;
constexpr uint32_t kOBJT_SpriteMarkerGuard = 0x70000000u;
// Event table: uint32 type count, offsets of type lists (list t holds the events of type t).
// Event entry: uint32 number, then the action list. Action record: 14 words; the code index at +32.
constexpr uint32_t kEvent_Number = 0;
constexpr uint32_t kEvent_Actions = 4;
constexpr uint32_t kAction_Size = 56;
constexpr uint32_t kAction_CodeIndex = 32;

// ---- SCPT -------------------------------------------------------------------------------------------
constexpr uint32_t kSCPT_Name = 0;
constexpr uint32_t kSCPT_Code = 4;

// ---- SOND -------------------------------------------------------------------------------------------
constexpr uint32_t kSOND_Name = 0;
constexpr uint32_t kSOND_Kind = 4;
constexpr uint32_t kSOND_Extra = 8;       // string
constexpr uint32_t kSOND_FileName = 12;   // string
constexpr uint32_t kSOND_Effects = 16;
constexpr uint32_t kSOND_Volume = 20;     // float32
constexpr uint32_t kSOND_Pan = 24;        // float32
constexpr uint32_t kSOND_Group = 28;
constexpr uint32_t kSOND_AudioIndex = 32;
constexpr uint32_t kSOND_EntrySize = 36;
constexpr int32_t kSoundKind_Streamed = 100;
constexpr int32_t kSoundKind_Uncompressed = 101;
constexpr int32_t kSoundKind_Compressed = 102;
constexpr int32_t kSoundKind_DecodeOnLoad = 103;

// ---- AUDO -------------------------------------------------------------------------------------------
// A list of entries {uint32 length, bytes}.
constexpr uint32_t kAUDO_Length = 0;
constexpr uint32_t kAUDO_Data = 4;

// ---- AGRP -------------------------------------------------------------------------------------------
constexpr uint32_t kAGRP_Name = 0;

// ---- OPTN -------------------------------------------------------------------------------------------
// New layout: the first int32 is negative.
constexpr uint32_t kOPTN_Marker = 0;
constexpr uint32_t kOPTN_LayoutVersion = 4;
constexpr uint32_t kOPTN_Flags = 8;             // uint64
constexpr uint32_t kOPTN_Scale = 16;
constexpr uint32_t kOPTN_WindowColour = 20;
constexpr uint32_t kOPTN_Values = 24;           // five int32, not consulted
constexpr uint32_t kOPTN_ValueCount = 5;
constexpr uint32_t kOPTN_Unread = 44;           // two words, not read
constexpr uint32_t kOPTN_Text = 52;             // string, not consulted
constexpr uint32_t kOPTN_Bool56 = 56;
constexpr uint32_t kOPTN_Constants = 60;        // uint32 n, then n pairs {name, value} of strings
constexpr int32_t kOPTN_NewMarker = int32_t(0x80000000u);
constexpr int32_t kOPTN_SupportedVersion = 2;
constexpr uint32_t kOPTN_Constants_Old = 140;   // old layout: 35 int32 words, then the constants
constexpr uint32_t kOPTN_OldWordCount = 35;
constexpr uint32_t kOPTN_ConstantPairSize = 8;
// New-layout flag bits the engine consults.
constexpr uint32_t kOption_FullScreen = 0;
constexpr uint32_t kOption_NewAudio = 2;
constexpr uint32_t kOption_ShowCursor = 4;
constexpr uint32_t kOption_DisplayModeSwitch = 7;
constexpr uint32_t kOption_ErrorsAbort = 21;
constexpr uint32_t kOption_Bit23 = 23;          // read only when GEN8's version is 5 or more
constexpr uint32_t kOption_Bit24 = 24;          // the old layout clears bits 24 and 25
constexpr uint32_t kOption_Bit25 = 25;
constexpr uint32_t kOption_CollisionTree = 26;
constexpr uint32_t kOption_RoundedBoxes = 27;
// Old-layout words the engine consults.
constexpr uint32_t kOPTNOld_FullScreen = 0;
constexpr uint32_t kOPTNOld_NewAudio = 8;
constexpr uint32_t kOPTNOld_ShowCursor = 16;
constexpr uint32_t kOPTNOld_WindowColour = 32;
constexpr uint32_t kOPTNOld_DisplayModeSwitch = 36;
constexpr uint32_t kOPTNOld_ErrorsAbort = 128;

// ---- LANG -------------------------------------------------------------------------------------------
// Then E entry-name strings, then L records of E + 2 strings: name, region, the E texts.
constexpr uint32_t kLANG_Version = 0;
constexpr uint32_t kLANG_LanguageCount = 4;
constexpr uint32_t kLANG_EntryCount = 8;
constexpr uint32_t kLANG_Entries = 12;

// ---- EXTN -------------------------------------------------------------------------------------------
// A list of packages; each holds a list of files; each file a list of functions.
constexpr uint32_t kEXTN_Folder = 0;
constexpr uint32_t kEXTN_Name = 4;
constexpr uint32_t kEXTN_Class = 8;
constexpr uint32_t kEXTN_Files = 12;
constexpr uint32_t kExtFile_Name = 0;
constexpr uint32_t kExtFile_Final = 4;
constexpr uint32_t kExtFile_Init = 8;
constexpr uint32_t kExtFile_Kind = 12;
constexpr uint32_t kExtFile_Functions = 16;
constexpr uint32_t kExtFunc_Name = 0;
constexpr uint32_t kExtFunc_Id = 4;
constexpr uint32_t kExtFunc_Kind = 8;
constexpr uint32_t kExtFunc_ReturnType = 12;
constexpr uint32_t kExtFunc_External = 16;
constexpr uint32_t kExtFunc_ArgCount = 20;
constexpr uint32_t kExtFunc_ArgTypes = 24;
constexpr uint32_t kExtFunc_MaxArgTypes = 16;   // further argument types are not kept
// Function ids size the per-id call tables: a larger id refuses the file rather than the tables
// growing to whatever a damaged word says. Negative ids name no slot.
constexpr int32_t kExtFunc_MaxId = 0xFFFF;
constexpr int32_t kExtType_String = 1;
constexpr int32_t kExtType_Real = 2;
