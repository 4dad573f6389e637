// Records of the extension packages (EXTN): packages, their files and the files' functions.
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

void ParseFunction(CChunkReader& r, uint32_t at, DataFileExtFunction& f)
{
    f.present = true;
    f.name = r.String(at + kExtFunc_Name);
    f.id = r.I32(at + kExtFunc_Id);
    if (f.id > kExtFunc_MaxId)
        r.Fail("function id %d is out of range", f.id);
    f.kind = r.I32(at + kExtFunc_Kind);
    f.returnType = r.I32(at + kExtFunc_ReturnType);
    f.externalName = r.String(at + kExtFunc_External);
    f.argCount = r.Count(at + kExtFunc_ArgCount, 4);
    for (uint32_t i = 0; i < kExtFunc_MaxArgTypes; i++)
        f.argTypes[i] = i < f.argCount ? r.I32(at + kExtFunc_ArgTypes + uint64_t(i) * 4) : kExtType_Real;
}

} // namespace

bool Form_ParseExtensions(CChunkReader& r, DataFileExtensions& x)
{
    x = DataFileExtensions{};
    const uint32_t b = r.Start();
    uint32_t packages = r.Count(b, kList_EntrySize);

    // Count the files and functions first. Nested lists may not share entries to multiply their
    // counts: all of them together must fit in the chunk as offset words.
    const uint64_t budget = r.Length() / kList_EntrySize;
    uint64_t files = 0, functions = 0;
    for (uint32_t p = 0; p < packages && r.Ok(); p++) {
        uint32_t package = r.ListOffset(b, p);
        if (package == 0)
            continue;
        uint32_t fileCount = r.Count(package + kEXTN_Files, kList_EntrySize);
        files += fileCount;
        for (uint32_t f = 0; f < fileCount && r.Ok(); f++) {
            uint32_t file = r.ListOffset(package + kEXTN_Files, f);
            if (file != 0)
                functions += r.Count(file + kExtFile_Functions, kList_EntrySize);
        }
        if (files > budget || functions > budget)
            return r.Fail("count %llu does not fit in the chunk", (unsigned long long)(files > budget ? files : functions));
    }
    if (!r.Ok())
        return false;

    x.packages = Form_AllocArray<DataFileExtPackage>(packages);
    x.files = Form_AllocArray<DataFileExtFile>(files);
    x.functions = Form_AllocArray<DataFileExtFunction>(functions);
    x.packageCount = packages;
    for (uint32_t p = 0; p < packages && r.Ok(); p++) {
        uint32_t at = r.ListOffset(b, p);
        if (at == 0)
            continue;
        DataFileExtPackage& package = x.packages[p];
        package.present = true;
        package.folder = r.String(at + kEXTN_Folder);
        package.name = r.String(at + kEXTN_Name);
        package.className = r.String(at + kEXTN_Class);
        package.firstFile = x.fileCount;
        package.fileCount = r.Count(at + kEXTN_Files, kList_EntrySize);
        for (uint32_t f = 0; f < package.fileCount && r.Ok(); f++) {
            DataFileExtFile& file = x.files[x.fileCount++];
            file.firstFunction = x.functionCount;
            uint32_t fileAt = r.ListOffset(at + kEXTN_Files, f);
            if (fileAt == 0)
                continue;  // the file slot stays, empty
            file.present = true;
            file.name = r.String(fileAt + kExtFile_Name);
            file.finalName = r.String(fileAt + kExtFile_Final);
            file.initName = r.String(fileAt + kExtFile_Init);
            file.kind = r.U32(fileAt + kExtFile_Kind);
            file.functionCount = r.Count(fileAt + kExtFile_Functions, kList_EntrySize);
            for (uint32_t n = 0; n < file.functionCount && r.Ok(); n++) {
                DataFileExtFunction& function = x.functions[x.functionCount++];
                uint32_t functionAt = r.ListOffset(fileAt + kExtFile_Functions, n);
                if (functionAt != 0)
                    ParseFunction(r, functionAt, function);
            }
        }
    }
    return r.Ok();
}
