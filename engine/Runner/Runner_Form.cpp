// The game data file loader: the checked walk over the container, the first pass, the chunk loop,
// the texture pages and the debug information file.
#include "engine/Runner/Runner_Form.h"

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Javascript/Javascript_Runtime.h"
#include "engine/Language/Language_Manager.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Type.h"
#include "engine/Option/Option_Main.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Path/Path_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Room/Room_List.h"
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_Names.h"

#include <cstring>

DataFileState g_DataFile;
bool g_RunnerInAWindow = false;

namespace {

DataFileTextureCreator g_TextureCreator = nullptr;
void (*g_BuiltinRegistrar)() = nullptr;

// Record memory: every block of one load is chained here and freed together, so a file refused half
// way through its records leaves nothing behind whichever way the fatal error returns.
struct FormBlock {
    FormBlock* next;
    uint64_t pad;  // keeps the payload 16-byte aligned
};
FormBlock* g_Blocks = nullptr;

void FreeBlocks()
{
    while (g_Blocks) {
        FormBlock* next = g_Blocks->next;
        MEM_FREE(g_Blocks);
        g_Blocks = next;
    }
}

bool IsGeneralTag(uint32_t tag)
{
    return tag == kTag_GEN8 || tag == kTag_GEN7 || tag == kTag_GENL;
}

CChunkReader ReaderFor(const DataFileChunk& chunk)
{
    CChunkReader r(g_DataFile.data, chunk.start, chunk.length, chunk.tag, g_DataFile.stringsStart,
                   g_DataFile.stringsEnd);
    r.SetRegions(g_DataFile.regionsStart, g_DataFile.regionsEnd);
    return r;
}

// Finds the chunks. The FORM length must be the file size less the header, and every chunk must end
// inside the file: the alternative is reading past the image or starting a game with nothing in it.
bool WalkContainer()
{
    const uint8_t* data = g_DataFile.data;
    uint32_t length = g_DataFile.length;
    if (length < kForm_HeaderSize) {
        Error_Fatal("Data file corrupt: the file is %u bytes long, too short for its header", length);
        return false;
    }
    uint32_t formLength = Form_LoadU32(data + 4);
    if (uint64_t(formLength) + kForm_HeaderSize != length) {
        Error_Fatal("Data file corrupt: FORM length %u does not match the file size %u", formLength, length);
        return false;
    }
    uint32_t count = 0;
    for (int pass = 0; pass < 2; pass++) {
        uint32_t pos = kForm_HeaderSize;
        uint32_t n = 0;
        while (pos < length) {
            if (length - pos < kChunk_HeaderSize) {
                Error_Fatal("Data file corrupt: chunk header at offset %u runs past the end of the file", pos);
                return false;
            }
            uint32_t tag = Form_LoadU32(data + pos);
            uint32_t bodyLength = Form_LoadU32(data + pos + 4);
            if (bodyLength > length - pos - kChunk_HeaderSize) {
                char text[5];
                Form_TagText(tag, text);
                Error_Fatal("Data file corrupt: chunk %s at offset %u: length %u runs past the end of the file", text,
                            pos, bodyLength);
                return false;
            }
            if (pass == 1)
                g_DataFile.chunks[n] = DataFileChunk{tag, pos + kChunk_HeaderSize, bodyLength};
            n++;
            pos += kChunk_HeaderSize + bodyLength;
        }
        if (pass == 0) {
            count = n;
            g_DataFile.chunks = Form_AllocArray<DataFileChunk>(count);
        }
    }
    g_DataFile.chunkCount = count;
    return true;
}

// Every string record the table lists must be whole and terminated inside STRG.
bool ParseStrings(CChunkReader& r)
{
    uint32_t count = r.Count(r.Start(), kList_EntrySize);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t offset = r.Offset(r.Start() + 4 + uint64_t(i) * 4);
        if (offset != 0)
            r.StringAt(offset + kString_LengthSize);
    }
    g_DataFile.stringCount = r.Ok() ? count : 0;
    return r.Ok();
}

bool ParseRegions(CChunkReader& r)
{
    uint32_t count = r.Count(r.Start(), kList_EntrySize);
    g_DataFile.regions = Form_AllocArray<uint8_t*>(count);
    g_DataFile.regionPages = Form_AllocArray<int16_t>(count);
    g_DataFile.regionCount = count;
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        uint32_t offset = r.Offset(r.Start() + 4 + uint64_t(i) * 4);
        if (offset == 0 || !r.Bytes(offset, kTPAG_EntrySize))
            continue;
        g_DataFile.regions[i] = g_DataFile.data + offset;
        g_DataFile.regionPages[i] = r.I16(offset + kTPAG_Page);
    }
    return r.Ok();
}

// Reads every chunk whose layout the loader knows into its record. Any refused field ends the parse.
bool ParseChunks()
{
    DataFileState& s = g_DataFile;
    // Strings and regions first: string fields of every chunk are checked against STRG, region
    // fields against TPAG, wherever those lie.
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        if (s.chunks[i].tag == kTag_STRG && s.chunks[i].length > 0) {
            s.stringsStart = s.chunks[i].start;
            s.stringsEnd = s.chunks[i].start + s.chunks[i].length;
        } else if (s.chunks[i].tag == kTag_TPAG && s.chunks[i].length > 0) {
            s.regionsStart = s.chunks[i].start;
            s.regionsEnd = s.chunks[i].start + s.chunks[i].length;
        }
    }
    // The header next, wherever it lies: its version and major version select other layouts.
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        const DataFileChunk& c = s.chunks[i];
        if (!IsGeneralTag(c.tag) || c.length == 0)
            continue;
        CChunkReader r = ReaderFor(c);
        if (!Form_ParseGeneral(r, s.general))
            return false;
        s.hasGeneral = true;
        s.version = s.general.version;
    }
    uint32_t major = s.hasGeneral ? s.general.major : 0;
    // References of VARI and FUNC lead into CODE, wherever it lies.
    uint32_t codeStart = 0, codeEnd = 0;
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        if (s.chunks[i].tag == kTag_CODE && s.chunks[i].length > 0) {
            codeStart = s.chunks[i].start;
            codeEnd = s.chunks[i].start + s.chunks[i].length;
        }
    }
    const bool newBytecode = s.version > kBytecode_NewLayoutAfterVersion;
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        const DataFileChunk& c = s.chunks[i];
        if (c.length == 0)
            continue;
        CChunkReader r = ReaderFor(c);
        bool ok = true;
        switch (c.tag) {
        case kTag_STRG: ok = ParseStrings(r); break;
        case kTag_TXTR: ok = Form_ParseTexturePages(r, major, s.pages, s.pageCount); break;
        case kTag_TPAG: ok = ParseRegions(r); break;
        case kTag_GLOB: ok = Form_ParseCodeList(r, s.glob); break;
        case kTag_GMEN: ok = Form_ParseCodeList(r, s.gmen); break;
        case kTag_OBJT: ok = Form_ParseObjects(r, s.version, s.objects, s.objectCount); break;
        case kTag_SPRT: ok = Form_ParseSprites(r, major, s.sprites, s.spriteCount); break;
        case kTag_BGND: ok = Form_ParseBackgrounds(r, major, s.backgrounds, s.backgroundCount); break;
        case kTag_PATH: ok = Form_ParsePaths(r, s.paths, s.pathCount); break;
        case kTag_TMLN: ok = Form_ParseTimeLines(r, s.timeLines, s.timeLineCount); break;
        case kTag_FONT: ok = Form_ParseFonts(r, s.version, s.fonts, s.fontCount); break;
        case kTag_SHDR: ok = Form_ParseShaders(r, s.length, s.shaders, s.shaderCount); break;
        case kTag_ROOM: ok = Form_ParseRooms(r, s.version, s.rooms, s.roomCount); break;
        case kTag_DAFL: ok = Form_ParseDataFiles(r, s.dataFileCount); break;
        case kTag_SCPT: ok = Form_ParseScripts(r, s.scripts, s.scriptCount); break;
        case kTag_SOND: ok = Form_ParseSounds(r, s.sounds, s.soundCount); break;
        case kTag_AUDO: ok = Form_ParseAudio(r, s.audio, s.audioCount); break;
        case kTag_AGRP: ok = Form_ParseAudioGroups(r, s.audioGroups, s.audioGroupCount); break;
        case kTag_OPTN: ok = Form_ParseOptions(r, s.options); break;
        case kTag_LANG: ok = Form_ParseLanguages(r, s.languages); break;
        case kTag_EXTN: ok = Form_ParseExtensions(r, s.extensions); break;
        case kTag_EMBI: ok = Form_ParseEmbeddedImages(r, s.length, s.embeddedImages); break;
        case kTag_TGIN: ok = Form_ParseTextureGroups(r, s.textureGroups); break;
        case kTag_CODE: ok = Form_ParseCode(r, newBytecode, s.code); break;
        case kTag_VARI: ok = Form_ParseVariables(r, newBytecode, codeStart, codeEnd, s.variables); break;
        case kTag_FUNC: ok = Form_ParseFunctions(r, newBytecode, codeStart, codeEnd, s.functions); break;
        // The other chunks are read by their own modules' readers through a CChunkReader.
        default: break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Window size and info flags, taken in both passes (version 8 or more).
void TakeWindow()
{
    DataFileState& s = g_DataFile;
    const DataFileGeneral& g = s.general;
    if (!g.windowGiven)
        return;
    s.windowWidth = g.windowWidth;
    s.windowHeight = g.windowHeight;
    s.infoFlags = g.infoFlags;
    if (g_RunnerInAWindow)
        s.infoFlags &= ~kInfoFlag_FullScreen;
}

// The first-pass work on the header.
void TakeHeader()
{
    DataFileState& s = g_DataFile;
    const DataFileGeneral& g = s.general;
    g_ReleaseConsole.Output("Get Header Information\n");
    s.debuggerOff = g.debuggerOff != 0;
    s.externalCallsOff = (g.infoFlags & kInfoFlag_NoExternalCalls) != 0 || ChainedGameFlag;
    TakeWindow();
    s.collectorOn = (g.infoFlags & kInfoFlag_Collector) != 0;
    s.bytecodeAfter14 = g.version > 14;
    Code_Variable_VersionAbove14 = s.bytecodeAfter14;
    Code_Variable_ScriptObjectsOn = s.collectorOn;
    s.headerGeneration = 800;
    g_ReleaseConsole.Output("InitQXSFunctions\n");
    s.layerGame = g.major > 1;
    LayerGameFlag = s.layerGame;
    // The registrars read the layer-game flag, the external-calls flag and the header generation.
    if (g_BuiltinRegistrar)
        g_BuiltinRegistrar();
}

// The header as the chunk loop hands it on: the room module takes the id counters and the room
// order from it, and with the collector on the script-object runtime starts. Every variable name
// is in the registry by now (the first pass read the variable chunk, the code link record's names
// came before the loop), so the property ids the runtime makes stay the names' ids.
void GEN8_Load()
{
    g_DataFile.version = g_DataFile.general.version;
    TakeWindow();
    Room_LoadOrder(g_DataFile.general);
    if (g_DataFile.collectorOn)
        JS_InitRuntime();
}

// Every region's page number becomes the texture id of that page. It runs after the whole loop, so
// the chunk order cannot leave regions naming pages, and it starts from the numbers the file held,
// so running the loop again never turns an id into a wrong page.
void ResolveRegions()
{
    DataFileState& s = g_DataFile;
    if (!s.texturesLoaded)
        return;
    for (uint32_t i = 0; i < s.regionCount; i++) {
        if (!s.regions[i])
            continue;
        int16_t page = s.regionPages[i];
        if (page < 0 || uint32_t(page) >= s.textureCount) {
            DebugOutput("what!!!!\n");
            continue;
        }
        int16_t id = int16_t(s.textureIds[page]);
        std::memcpy(s.regions[i] + kTPAG_Page, &id, sizeof id);
    }
    TextureGroups_ResolveTextures(s.textureIds, s.textureCount);
}

// Frees the image and its records; the debug information file, mapped before the data, stays.
void ReleaseImage()
{
    DataFileDebugInfo debug = g_DataFile.debug;
    // These tables point into the image.
    Sprite_FreeNames();
    Font_FreeAll();
    Language_Free();
    EmbeddedImages_Free();
    TextureGroups_Free();
    Shader_FreeAll();
    MemoryManager_SetLoadedImage(nullptr, 0);
    MEM_FREE(g_DataFile.data);
    FreeBlocks();
    g_DataFile = DataFileState{};
    g_DataFile.debug = debug;
}

// Releases a half-loaded state when loading stops early, by return or by a fatal error's unwinding.
struct ReleaseUnlessLoaded {
    bool loaded = false;
    ~ReleaseUnlessLoaded()
    {
        if (!loaded)
            ReleaseImage();
    }
};

} // namespace

void* Form_Alloc(uint64_t size)
{
    if (size == 0)
        return nullptr;
    auto* block = static_cast<FormBlock*>(MEM_ALLOC(sizeof(FormBlock) + size));
    if (!block)
        return nullptr;
    block->next = g_Blocks;
    g_Blocks = block;
    return block + 1;
}

bool Code_Load(const void* data, uint32_t length)
{
    ReleaseImage();
    if (!data)
        return false;
    ReleaseUnlessLoaded guard;
    DataFileState& s = g_DataFile;
    s.data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(length));
    if (length > 0 && !s.data)
        return false;
    if (length > 0)
        std::memcpy(s.data, data, length);
    s.length = length;
    MemoryManager_SetLoadedImage(s.data, length);
    if (!WalkContainer() || !ParseChunks())
        return false;

    for (uint32_t i = 0; i < s.chunkCount; i++) {
        const DataFileChunk& c = s.chunks[i];
        if (c.length == 0)
            continue;
        if (IsGeneralTag(c.tag)) {
            TakeHeader();
        } else if (c.tag == kTag_STRG) {
            g_ReleaseConsole.Output("ID_STRG\n");
        } else if (c.tag == kTag_VARI) {
            g_ReleaseConsole.Output("VARI_Load()\n");
            VARI_Load(s.variables, s.data);
        } else if (c.tag == kTag_CODE) {
            // This program carries compiled code, so the CODE entries never become the code table.
            g_ReleaseConsole.Output("Code_Load()\n");
        }
    }
    guard.loaded = true;
    return true;
}

bool LoadGameData()
{
    g_ReleaseConsole.Output("LoadGameData()\n");
    return DataFile_ProcessChunks();
}

bool DataFile_ProcessChunks()
{
    DataFileState& s = g_DataFile;
    g_ReleaseConsole.Output("initialise everything!\n");
    // Module initialisation comes first, in this order: legacy sounds, sprites, backgrounds, paths,
    // scripts, fonts, time lines, the object hash table, rooms and room order, then the option
    // defaults, and in a layer game the cameras. Tables of an absent chunk stay empty, so the
    // languages and extension packages of an earlier game go too. The variable names and the global
    // instance from the code link record follow, before the walk.
    Options_SetDefaults();
    Language_Free();
    Extension_Free();
    EmbeddedImages_Free();
    TextureGroups_Free();
    Shader_FreeAll();
    if (!s.data)
        return false;
    if (!Code_Link_LayOut())
        return false;
    Sprite_Init();
    Background_Reset();
    Script_Init();
    TimeLine_Reset();
    Font_Init();
    Object_InitHash();
    Room_ClearTable();
    Code_Link_NameVariables();
    Variable_CreateGlobalObject();
    GC_StartThread();
    Sound_ClearTable();
    Audio_SetNewAudioSystem(Options_Flag(kOption_NewAudio));

    bool result = true;
    for (uint32_t i = 0; i < s.chunkCount; i++) {
        const DataFileChunk& c = s.chunks[i];
        char tag[5];
        Form_TagText(c.tag, tag);
        g_ReleaseConsole.Output("Process Chunk: %s   %d\n", tag, int(c.length));
        if (c.length == 0)
            continue;
        // Every record below was read and checked by Code_Load; each module builds its table from
        // its record here.
        switch (c.tag) {
        case kTag_GEN7:
        case kTag_GENL:
            s.headerGeneration = 700;
            GEN8_Load();
            break;
        case kTag_GEN8: GEN8_Load(); break;
        case kTag_OPTN:
            Options_Load(s.options);
            Audio_SetNewAudioSystem(Options_Flag(kOption_NewAudio));
            break;
        case kTag_LANG: Language_Load(s.languages); break;
        case kTag_EXTN: Extension_Load(s.extensions); break;
        // Sounds go to the sound engine or to the legacy layer, by the option; groups exist only in the
        // sound engine.
        case kTag_SOND:
            if (Options_Flag(kOption_NewAudio))
                Audio_Load(s.sounds, s.soundCount);
            else
                Sound_Init(s.sounds, s.soundCount);
            break;
        case kTag_AGRP:
            if (Options_Flag(kOption_NewAudio))
                AudioGroup_Load(s.audioGroups, s.audioGroupCount);
            break;
        case kTag_AUDO:
            if (Options_Flag(kOption_NewAudio))
                Audio_WAVs(s.audio, s.audioCount, 0);
            else
                Wave_Init(s.audio, s.audioCount);
            break;
        // The resource modules build their tables here from the records: sprites
        // (g_DataFile.sprites), backgrounds, paths, shaders, fonts, time lines and rooms.
        case kTag_SPRT: Sprite_Load(s.sprites, s.spriteCount, s.general.major); break;
        case kTag_FONT: Font_Load(s.fonts, s.fontCount); break;
        case kTag_BGND: Background_Load(s.backgrounds, s.backgroundCount); break;
        case kTag_PATH: Path_Load(s.paths, s.pathCount); break;
        case kTag_TMLN: TimeLine_Load(s.timeLines, s.timeLineCount); break;
        case kTag_ROOM: Room_LoadChunk(s.rooms, s.roomCount); break;
        case kTag_SHDR: Shader_ReadChunk(s.shaders, s.shaderCount); break;
        case kTag_CODE: CODE_PatchOpcodes(s.code); break;
        case kTag_FUNC:
            if (s.functions.newLayout)
                FUNC_Load(s.functions, s.data);
            else
                FUNC_LoadOld(s.functions, s.data);
            break;
        case kTag_EMBI:
            EmbeddedImages_Read(s.embeddedImages);
            // The particle system takes its built-in shapes from the embedded images.
            Particle_LoadShapes();
            break;
        case kTag_TGIN: TextureGroups_Read(s.textureGroups); break;
        case kTag_SCPT: Script_Load(s.scripts, s.scriptCount); break;
        case kTag_OBJT: Object_Load(s.objects, s.objectCount); break;
        case kTag_GLOB:
        case kTag_GMEN:
        case kTag_TPAG: break;  // kept in g_DataFile by the first pass
        case kTag_TXTR: TXTR_Load(); break;
        case kTag_STRG:
        case kTag_VARI:
        case kTag_DAFL:
        case kTag_HELP:
        case kTag_RASP:
        case kTag_PSPS:
        case kTag_STAT: break;
        default:
            DebugOutput("unknown Chunk %s:%d\n", tag, int(c.tag));
            result = false;
            break;
        }
    }
    ResolveRegions();
    // Bytecode runs only without compiled code; every reference in it has been written by now.
    if (result && !Code_CompiledMode && s.code.present && !CODE_CheckAll(s.code, s.variables.localCount))
        result = false;
    // With the collector on, the script-object runtime names every resource here; then the code link
    // record's variable and function references are resolved.
    if (s.collectorOn)
        JS_DefineResourceNames();
    Code_Link_ResolveNames();
    return result;
}

int TXTR_Load()
{
    DataFileState& s = g_DataFile;
    s.textureIds = Form_AllocArray<int32_t>(s.pageCount);
    s.textureCount = s.pageCount;
    for (uint32_t i = 0; i < s.pageCount; i++) {
        const DataFileTexturePage& page = s.pages[i];
        int id = -1;
        if (page.image && g_TextureCreator)
            id = g_TextureCreator(page.image, page.imageLength, page.flags & 1, page.mip);
        s.textureIds[i] = id;
    }
    s.texturesLoaded = true;
    return 1;
}

void DataFile_Release()
{
    Runner_ReleaseStart();
    MEM_FREE(g_DataFile.debug.data);
    g_DataFile.debug = DataFileDebugInfo{};
    ReleaseImage();
}

const char* DataFile_String(uint32_t index)
{
    const DataFileState& s = g_DataFile;
    if (index >= s.stringCount)
        return nullptr;
    uint32_t offset = Form_LoadU32(s.data + s.stringsStart + 4 + uint64_t(index) * 4);
    return offset ? reinterpret_cast<const char*>(s.data + offset + kString_LengthSize) : nullptr;
}

bool DataFile_Contains(const void* pointer)
{
    const auto* p = static_cast<const uint8_t*>(pointer);
    return g_DataFile.data && p >= g_DataFile.data && p < g_DataFile.data + g_DataFile.length;
}

void DataFile_SetTextureCreator(DataFileTextureCreator creator)
{
    g_TextureCreator = creator;
}

void DataFile_SetBuiltinRegistrar(void (*registrar)())
{
    g_BuiltinRegistrar = registrar;
}

bool DataFile_MapDebugInfo(const void* data, uint32_t length)
{
    DataFileDebugInfo& d = g_DataFile.debug;
    MEM_FREE(d.data);
    d = DataFileDebugInfo{};
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || length < kForm_HeaderSize || uint64_t(Form_LoadU32(bytes + 4)) + kForm_HeaderSize != length)
        return false;
    // The walk is checked whole before anything is kept: an optional file is taken whole or not at all.
    // Positions of the kept bodies (past their counts); 0 = absent.
    uint32_t info = 0, instances = 0, source = 0, instanceCount = 0;
    for (uint32_t pos = kForm_HeaderSize; pos < length;) {
        if (length - pos < kChunk_HeaderSize)
            return false;
        uint32_t tag = Form_LoadU32(bytes + pos);
        uint32_t bodyLength = Form_LoadU32(bytes + pos + 4);
        if (bodyLength > length - pos - kChunk_HeaderSize)
            return false;
        char text[5];
        Form_TagText(tag, text);
        g_ReleaseConsole.Output("Process Chunk: %s   %d\n", text, int(bodyLength));
        uint32_t body = pos + kChunk_HeaderSize;
        if (bodyLength >= 4) {
            if (tag == Form_Tag("DBGI")) {
                info = body + 4;
            } else if (tag == Form_Tag("INST")) {
                instances = body + 4;
                instanceCount = Form_LoadU32(bytes + body);
            } else if (tag == kTag_SCPT) {
                source = body + 4;
            }
        }
        pos = body + bodyLength;
    }
    d.data = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(length));
    if (!d.data)
        return false;
    std::memcpy(d.data, bytes, length);
    d.length = length;
    d.info = info ? d.data + info : nullptr;
    d.instances = instances ? d.data + instances : nullptr;
    d.instanceCount = instanceCount;
    d.source = source ? d.data + source : nullptr;
    return true;
}
