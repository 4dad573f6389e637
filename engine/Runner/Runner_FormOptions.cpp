// Records of the game options (OPTN, both layouts) and the language tables (LANG).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

bool Bit(uint64_t flags, uint32_t bit)
{
    return (flags >> bit) & 1;
}

void ParseConstants(CChunkReader& r, uint32_t at, DataFileOptions& o)
{
    o.constantCount = r.Count(at, kOPTN_ConstantPairSize);
    o.constants = Form_AllocArray<const char*>(uint64_t(o.constantCount) * 2);
    for (uint32_t i = 0; i < o.constantCount * 2 && r.Ok(); i++)
        o.constants[i] = r.String(at + 4 + uint64_t(i) * 4);
}

} // namespace

bool Form_ParseOptions(CChunkReader& r, DataFileOptions& o)
{
    const uint32_t b = r.Start();
    o = DataFileOptions{};
    o.present = true;
    if (r.I32(b + kOPTN_Marker) < 0) {
        o.newLayout = true;
        o.layoutVersion = r.I32(b + kOPTN_LayoutVersion);
        if (o.layoutVersion != kOPTN_SupportedVersion) {
            // Another layout version is ignored whole; loading goes on.
            o.ignored = true;
            return r.Ok();
        }
        o.flags = r.U64(b + kOPTN_Flags);
        o.fullScreen = Bit(o.flags, kOption_FullScreen);
        o.newAudio = Bit(o.flags, kOption_NewAudio);
        o.showCursor = Bit(o.flags, kOption_ShowCursor);
        o.displayModeSwitch = Bit(o.flags, kOption_DisplayModeSwitch);
        o.errorsAbort = Bit(o.flags, kOption_ErrorsAbort);
        o.collisionTree = Bit(o.flags, kOption_CollisionTree);
        o.roundedBoxes = Bit(o.flags, kOption_RoundedBoxes);
        o.windowColour = r.U32(b + kOPTN_WindowColour);
        ParseConstants(r, b + kOPTN_Constants, o);
        return r.Ok();
    }
    for (uint32_t i = 0; i < kOPTN_OldWordCount; i++)
        o.oldWords[i] = r.I32(b + uint64_t(i) * 4);
    o.fullScreen = o.oldWords[kOPTNOld_FullScreen / 4] != 0;
    o.newAudio = o.oldWords[kOPTNOld_NewAudio / 4] != 0;
    o.showCursor = o.oldWords[kOPTNOld_ShowCursor / 4] != 0;
    o.windowColour = uint32_t(o.oldWords[kOPTNOld_WindowColour / 4]);
    o.displayModeSwitch = o.oldWords[kOPTNOld_DisplayModeSwitch / 4] != 0;
    o.errorsAbort = o.oldWords[kOPTNOld_ErrorsAbort / 4] != 0;
    ParseConstants(r, b + kOPTN_Constants_Old, o);
    return r.Ok();
}

bool Form_ParseLanguages(CChunkReader& r, DataFileLanguages& out)
{
    const uint32_t b = r.Start();
    out = DataFileLanguages{};
    out.present = true;
    out.version = r.U32(b + kLANG_Version);
    uint32_t languages = r.U32(b + kLANG_LanguageCount);
    uint32_t entries = r.U32(b + kLANG_EntryCount);
    // Without languages or without entries there is no table at all.
    if (!r.Ok() || languages < 1 || entries < 1)
        return r.Ok();
    const uint64_t names = b + kLANG_Entries;
    const uint64_t records = names + uint64_t(entries) * 4;
    const uint64_t recordSize = (uint64_t(entries) + 2) * 4;
    if (!r.CheckCount(entries, names, 4) || !r.CheckCount(languages, records, recordSize))
        return false;
    out.languageCount = languages;
    out.entryCount = entries;
    out.entryNames = Form_AllocArray<const char*>(entries);
    for (uint32_t i = 0; i < entries && r.Ok(); i++)
        out.entryNames[i] = r.String(names + uint64_t(i) * 4);
    out.languages = Form_AllocArray<DataFileLanguage>(languages);
    for (uint32_t l = 0; l < languages && r.Ok(); l++) {
        const uint64_t at = records + l * recordSize;
        DataFileLanguage& lang = out.languages[l];
        lang.name = r.String(at);
        lang.region = r.String(at + 4);
        lang.texts = Form_AllocArray<const char*>(entries);
        for (uint32_t i = 0; i < entries && r.Ok(); i++)
            lang.texts[i] = r.String(at + 8 + uint64_t(i) * 4);
    }
    return r.Ok();
}
