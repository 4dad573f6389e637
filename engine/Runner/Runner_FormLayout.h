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
constexpr uint32_t kTPAG_SourceWidth = 4;
constexpr uint32_t kTPAG_SourceHeight = 6;
constexpr uint32_t kTPAG_BoundWidth = 16;
constexpr uint32_t kTPAG_BoundHeight = 18;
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

// ---- SPRT -------------------------------------------------------------------------------------------
// A list of sprites. Every entry opens with 15 words; +56 is the frame count of the older layout or
// -1 for the current one, which carries a layout version, a type and (major version 2 on) the speed.
constexpr uint32_t kSPRT_Name = 0;
constexpr uint32_t kSPRT_Width = 4;
constexpr uint32_t kSPRT_Height = 8;
constexpr uint32_t kSPRT_BBoxLeft = 12;
constexpr uint32_t kSPRT_BBoxRight = 16;
constexpr uint32_t kSPRT_BBoxBottom = 20;
constexpr uint32_t kSPRT_BBoxTop = 24;
constexpr uint32_t kSPRT_Transparent = 28;
constexpr uint32_t kSPRT_Smooth = 32;
constexpr uint32_t kSPRT_Preload = 36;
constexpr uint32_t kSPRT_BBoxMode = 40;
constexpr uint32_t kSPRT_CollisionKind = 44;
constexpr uint32_t kSPRT_OriginX = 48;
constexpr uint32_t kSPRT_OriginY = 52;
constexpr uint32_t kSPRT_FrameCount = 56;
constexpr uint32_t kSPRT_OldData = 60;            // older layout: the bitmap data
constexpr uint32_t kSPRT_LayoutVersion = 60;
constexpr uint32_t kSPRT_Type = 64;
constexpr uint32_t kSPRT_Speed = 68;              // float32, major version 2 on
constexpr uint32_t kSPRT_SpeedType = 72;          // major version 2 on
constexpr uint32_t kSPRT_DataWithSpeed = 76;
constexpr uint32_t kSPRT_DataWithoutSpeed = 68;
constexpr int32_t kSPRT_CurrentLayout = -1;
constexpr uint32_t kSPRT_SpeedSinceMajor = 2;     // and the frame count word of the bitmap data
constexpr int32_t kSpriteType_Bitmap = 0;
constexpr int32_t kSpriteType_Vector = 1;
constexpr int32_t kSpriteType_Skeletal = 2;
constexpr int32_t kSprite_SkeletalFrameCount = 2147483647;
constexpr float kSprite_DefaultSpeed = 30.0f;
// Bitmap data: [frame count], frame region offsets, mask count, the masks (height rows of
// ceil(width / 8) bytes each), zero bytes to a multiple of 4 after all the masks.
// Vector data: version, then (version 8 on) a count and region offsets, then the shapes.
constexpr uint32_t kSPRT_VectorRegionsSinceVersion = 8;
// Skeletal data: version, skeleton text length, atlas text length, then three words (versions 0
// and 1) or one (version 2), then the data.
constexpr uint32_t kSPRT_SkeletonHeader = 12;
constexpr uint32_t kSPRT_SkeletonHighestVersion = 2;

// ---- BGND -------------------------------------------------------------------------------------------
constexpr uint32_t kBGND_Name = 0;
constexpr uint32_t kBGND_Transparent = 4;
constexpr uint32_t kBGND_Smooth = 8;
constexpr uint32_t kBGND_Preload = 12;
constexpr uint32_t kBGND_Region = 16;             // offset of a TPAG entry
constexpr uint32_t kBGND_Format = 20;
constexpr uint32_t kBGND_TileWidth = 24;
constexpr uint32_t kBGND_TileHeight = 28;
constexpr uint32_t kBGND_TileBorderX = 32;
constexpr uint32_t kBGND_TileBorderY = 36;
constexpr uint32_t kBGND_TileFields = 40;         // three int32
constexpr uint32_t kBGND_Unread = 52;
constexpr uint32_t kBGND_FrameTime = 56;          // int64
constexpr uint32_t kBGND_TileIds = 64;            // uint32 each, to the tile map code
constexpr int32_t kBGND_TileSetSinceFormat = 2;   // and read only in layer games

// ---- PATH -------------------------------------------------------------------------------------------
constexpr uint32_t kPATH_Name = 0;
constexpr uint32_t kPATH_Kind = 4;
constexpr uint32_t kPATH_Closed = 8;
constexpr uint32_t kPATH_Precision = 12;
constexpr uint32_t kPATH_PointCount = 16;
constexpr uint32_t kPATH_Points = 20;             // {float32 x, y, speed}
constexpr uint32_t kPATH_PointSize = 12;

// ---- TMLN -------------------------------------------------------------------------------------------
// Entry: name, uint32 n, then n pairs {int32 time, offset of an action list as in OBJT events}.
constexpr uint32_t kTMLN_Name = 0;
constexpr uint32_t kTMLN_MomentCount = 4;
constexpr uint32_t kTMLN_Moments = 8;
constexpr uint32_t kTMLN_MomentSize = 8;

// ---- FONT -------------------------------------------------------------------------------------------
// A list of fonts, then a block the engine does not read.
constexpr uint32_t kFONT_Name = 0;
constexpr uint32_t kFONT_FaceName = 4;
constexpr uint32_t kFONT_Size = 8;                // negative (version 17 on): the bits of the float -size
constexpr uint32_t kFONT_Bold = 12;
constexpr uint32_t kFONT_Italic = 16;
constexpr uint32_t kFONT_Range = 20;              // first (bits 0-15), charset (16-23), antialias + 1 (24-31)
constexpr uint32_t kFONT_Last = 24;
constexpr uint32_t kFONT_Region = 28;             // offset of a TPAG entry
constexpr uint32_t kFONT_ScaleX = 32;             // float32
constexpr uint32_t kFONT_ScaleY = 36;             // float32
constexpr uint32_t kFONT_Ascender = 40;           // version 17 on
constexpr uint32_t kFONT_GlyphsSince17 = 44;      // uint32 n, then n glyph offsets
constexpr uint32_t kFONT_GlyphsBefore17 = 40;
constexpr uint32_t kFONT_AscenderSinceVersion = 17;
constexpr uint32_t kFONT_TrailerSize = 512;
// Glyph: uint16 code, x, y, width; int16 height, shift, offset; uint16 k; k pairs {int16, int16}.
constexpr uint32_t kGlyph_Code = 0;
constexpr uint32_t kGlyph_Height = 8;
constexpr uint32_t kGlyph_KerningCount = 14;
constexpr uint32_t kGlyph_Size = 16;
constexpr uint32_t kGlyph_KerningPairSize = 4;

// ---- SHDR -------------------------------------------------------------------------------------------
// Entry: name, type word, eight sources (six texts, two blob offsets), uint32 N, N attribute names,
// then with bit 31 of the type word an extension block: version, (1 on) four {offset, length}
// pairs, (2 on) two more.
constexpr uint32_t kSHDR_Name = 0;
constexpr uint32_t kSHDR_Type = 4;
constexpr uint32_t kSHDR_Sources = 8;
constexpr uint32_t kSHDR_TextSources = 6;
constexpr uint32_t kSHDR_BlobSources = 2;
constexpr uint32_t kSHDR_AttributeCount = 40;
constexpr uint32_t kSHDR_Attributes = 44;
constexpr uint32_t kSHDR_ExtensionFlag = 0x80000000u;
constexpr uint32_t kSHDR_PairsSinceVersion1 = 4;
constexpr uint32_t kSHDR_PairsSinceVersion2 = 2;
constexpr uint32_t kSHDR_PairSize = 8;

// ---- ROOM -------------------------------------------------------------------------------------------
constexpr uint32_t kROOM_Name = 0;
constexpr uint32_t kROOM_Caption = 4;
constexpr uint32_t kROOM_Width = 8;
constexpr uint32_t kROOM_Height = 12;
constexpr uint32_t kROOM_Speed = 16;
constexpr uint32_t kROOM_Persistent = 20;
constexpr uint32_t kROOM_Colour = 24;
constexpr uint32_t kROOM_ShowColour = 28;
constexpr uint32_t kROOM_CreationCode = 32;
constexpr uint32_t kROOM_Flags = 36;
constexpr uint32_t kROOM_Backgrounds = 40;        // list offsets
constexpr uint32_t kROOM_Views = 44;
constexpr uint32_t kROOM_Instances = 48;
constexpr uint32_t kROOM_Tiles = 52;
constexpr uint32_t kROOM_Physics = 56;            // 56 .. 87: version 6 on
constexpr uint32_t kROOM_Unread = 60;             // four words
constexpr uint32_t kROOM_GravityX = 76;           // float32
constexpr uint32_t kROOM_GravityY = 80;           // float32
constexpr uint32_t kROOM_MetreScale = 84;         // float32
constexpr uint32_t kROOM_Layers = 88;             // flags 0x20000 on
constexpr uint32_t kROOM_PhysicsSinceVersion = 6;
constexpr uint32_t kROOM_LayersSinceFlags = 0x20000;
constexpr uint32_t kRoomFlag_ViewsEnabled = 1u << 0;
constexpr uint32_t kRoomFlag_ClearWindow = 1u << 1;
constexpr uint32_t kRoomFlag_KeepDisplayBuffer = 1u << 2;
// Room background entry (40 bytes).
constexpr uint32_t kRoomBack_Visible = 0;
constexpr uint32_t kRoomBack_Foreground = 4;
constexpr uint32_t kRoomBack_Index = 8;
constexpr uint32_t kRoomBack_X = 12;
constexpr uint32_t kRoomBack_Y = 16;
constexpr uint32_t kRoomBack_TileH = 20;
constexpr uint32_t kRoomBack_TileV = 24;
constexpr uint32_t kRoomBack_SpeedH = 28;
constexpr uint32_t kRoomBack_SpeedV = 32;
constexpr uint32_t kRoomBack_Stretch = 36;
constexpr uint32_t kRoomBack_Size = 40;
// Room view entry (56 bytes): visible, view x y w h, port x y w h, borders, speeds, object followed.
constexpr uint32_t kRoomView_Visible = 0;
constexpr uint32_t kRoomView_View = 4;
constexpr uint32_t kRoomView_Port = 20;
constexpr uint32_t kRoomView_Border = 36;
constexpr uint32_t kRoomView_Speed = 44;
constexpr uint32_t kRoomView_Follow = 52;
constexpr uint32_t kRoomView_Size = 56;
// Instance definition (48 bytes); the two code ids are replaced in place by the room module.
constexpr uint32_t kRoomInst_X = 0;
constexpr uint32_t kRoomInst_Y = 4;
constexpr uint32_t kRoomInst_Object = 8;
constexpr uint32_t kRoomInst_Id = 12;
constexpr uint32_t kRoomInst_CreationCode = 16;
constexpr uint32_t kRoomInst_ScaleX = 20;         // float32
constexpr uint32_t kRoomInst_ScaleY = 24;         // float32
constexpr uint32_t kRoomInst_ImageSpeed = 28;     // float32
constexpr uint32_t kRoomInst_ImageIndex = 32;
constexpr uint32_t kRoomInst_Colour = 36;
constexpr uint32_t kRoomInst_Angle = 40;          // float32
constexpr uint32_t kRoomInst_PreCreateCode = 44;
constexpr uint32_t kRoomInst_Size = 48;
// Tile entry (48 bytes), in the room's tile list and in asset layers.
constexpr uint32_t kRoomTile_X = 0;
constexpr uint32_t kRoomTile_Y = 4;
constexpr uint32_t kRoomTile_Background = 8;
constexpr uint32_t kRoomTile_SourceX = 12;
constexpr uint32_t kRoomTile_SourceY = 16;
constexpr uint32_t kRoomTile_Width = 20;
constexpr uint32_t kRoomTile_Height = 24;
constexpr uint32_t kRoomTile_Depth = 28;
constexpr uint32_t kRoomTile_Id = 32;
constexpr uint32_t kRoomTile_ScaleX = 36;         // float32
constexpr uint32_t kRoomTile_ScaleY = 40;         // float32
constexpr uint32_t kRoomTile_Colour = 44;
constexpr uint32_t kRoomTile_Size = 48;
// Layer entry: a common head, then the fields of its kind from +36.
constexpr uint32_t kLayer_Name = 0;
constexpr uint32_t kLayer_Id = 4;
constexpr uint32_t kLayer_Kind = 8;
constexpr uint32_t kLayer_Depth = 12;
constexpr uint32_t kLayer_X = 16;                 // float32, as the next three
constexpr uint32_t kLayer_Y = 20;
constexpr uint32_t kLayer_SpeedH = 24;
constexpr uint32_t kLayer_SpeedV = 28;
constexpr uint32_t kLayer_Visible = 32;
constexpr uint32_t kLayer_Data = 36;
constexpr int32_t kLayerKind_Background = 1;
constexpr int32_t kLayerKind_Instances = 2;
constexpr int32_t kLayerKind_Assets = 3;
constexpr int32_t kLayerKind_Tiles = 4;
// Background layer, from +36.
constexpr uint32_t kLayerBack_Visible = 36;
constexpr uint32_t kLayerBack_Foreground = 40;
constexpr uint32_t kLayerBack_Sprite = 44;
constexpr uint32_t kLayerBack_TileH = 48;
constexpr uint32_t kLayerBack_TileV = 52;
constexpr uint32_t kLayerBack_Stretch = 56;
constexpr uint32_t kLayerBack_Colour = 60;
constexpr uint32_t kLayerBack_FirstFrame = 64;    // float32
constexpr uint32_t kLayerBack_Speed = 68;         // float32
constexpr uint32_t kLayerBack_SpeedKind = 72;
// Instance layer: uint32 count at +36, then count int32 instance ids.
constexpr uint32_t kLayerInst_Count = 36;
// Asset layer: tile list offset at +36, sprite list offset at +40 (0: none).
constexpr uint32_t kLayerAsset_Tiles = 36;
constexpr uint32_t kLayerAsset_Sprites = 40;
// Asset layer sprite (44 bytes).
constexpr uint32_t kLayerSprite_Name = 0;
constexpr uint32_t kLayerSprite_Index = 4;
constexpr uint32_t kLayerSprite_X = 8;
constexpr uint32_t kLayerSprite_Y = 12;
constexpr uint32_t kLayerSprite_ScaleX = 16;      // float32
constexpr uint32_t kLayerSprite_ScaleY = 20;      // float32
constexpr uint32_t kLayerSprite_Colour = 24;
constexpr uint32_t kLayerSprite_Speed = 28;       // float32
constexpr uint32_t kLayerSprite_SpeedKind = 32;
constexpr uint32_t kLayerSprite_Frame = 36;       // float32
constexpr uint32_t kLayerSprite_Rotation = 40;    // float32
constexpr uint32_t kLayerSprite_Size = 44;
// Tile map layer: tile set at +36, width and height in cells, then width x height uint32 cells.
constexpr uint32_t kLayerMap_TileSet = 36;
constexpr uint32_t kLayerMap_Width = 40;
constexpr uint32_t kLayerMap_Height = 44;
constexpr uint32_t kLayerMap_Cells = 48;

// ---- DAFL -------------------------------------------------------------------------------------------
// A list of included data files; nothing of an entry is read.
