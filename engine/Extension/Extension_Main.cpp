// The extension packages of the loaded game and the per-id call tables.
#include "engine/Extension/Extension_Main.h"

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Value.h"
#include "engine/Extension/Extension_Package.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_FormRecords.h"

#include <cstdio>
#include <cstring>

CExtensionPackage** g_ExtensionPackages = nullptr;
int32_t g_ExtensionPackageCount = 0;
int32_t g_ExtensionHighestId = 0;
CExtensionFunction** g_ExtensionFunctions = nullptr;
int32_t* g_ExtensionCallKinds = nullptr;
int32_t* g_ExtensionNativeHandles = nullptr;

namespace {

ExtensionCallHandler g_PlatformCall = nullptr;
ExtensionCallHandler g_NativeCall = nullptr;
ExtensionScriptRunner g_ScriptRunner = nullptr;

void FreeTables()
{
    MEM_FREE(g_ExtensionFunctions);
    MEM_FREE(g_ExtensionCallKinds);
    MEM_FREE(g_ExtensionNativeHandles);
    g_ExtensionFunctions = nullptr;
    g_ExtensionCallKinds = nullptr;
    g_ExtensionNativeHandles = nullptr;
    g_ExtensionHighestId = 0;
}

void FreePackages()
{
    for (int32_t i = 0; i < g_ExtensionPackageCount; i++)
        delete g_ExtensionPackages[i];
    MEM_FREE(g_ExtensionPackages);
    g_ExtensionPackages = nullptr;
    g_ExtensionPackageCount = 0;
}

// Calls function id with no arguments by its call kind; the result is thrown away.
void CallWithoutArguments(int32_t id)
{
    DynValue result = DynValue_Real(0.0);
    const int32_t kind = g_ExtensionCallKinds[id];
    if (kind == kExtensionCall_Platform && g_PlatformCall)
        g_PlatformCall(id, 0, nullptr, &result);
    else if (kind == kExtensionCall_Native && g_NativeCall)
        g_NativeCall(g_ExtensionNativeHandles[id], 0, nullptr, &result);
    result.Destroy();
}

// The initialisation or finalisation pass: `final` chooses the name and the message.
bool CallFileFunctions(bool final)
{
    for (int32_t p = 0; p < g_ExtensionPackageCount; p++) {
        CExtensionPackage* package = g_ExtensionPackages[p];
        if (!package)
            continue;
        for (int32_t f = 0; f < package->GetFileCount(); f++) {
            const CExtensionFile* file = package->GetFile(f);
            const char* name = final ? file->GetFinalName() : file->GetInitName();
            if (!name || name[0] == '\0')
                continue;
            int32_t ran = g_ScriptRunner ? g_ScriptRunner(name) : -1;
            if (ran == 0)
                return false;
            if (ran > 0)
                continue;
            const CExtensionFunction* function = package->FindFunction(name);
            if (!function) {
                char text[512];
                std::snprintf(text, sizeof text,
                              final ? "Could not locate finalization function %s" : "Could not locate initialization function %s",
                              name);
                Error_Show(text, false);
                return false;
            }
            const int32_t id = function->GetId();
            if (g_ExtensionCallKinds && id >= 0 && id <= g_ExtensionHighestId)
                CallWithoutArguments(id);
        }
    }
    return true;
}

} // namespace

void Extension_SetCallHandlers(ExtensionCallHandler platformCall, ExtensionCallHandler nativeCall)
{
    g_PlatformCall = platformCall;
    g_NativeCall = nativeCall;
}

void Extension_SetScriptRunner(ExtensionScriptRunner runner)
{
    g_ScriptRunner = runner;
}

void Extension_Init()
{
    Extension_Free();
    Code_Function_SetExtensionLookup(Extension_FindFunction);
}

void Extension_Free()
{
    FreeTables();
    FreePackages();
}

void Extension_Load(const DataFileExtensions& x)
{
    Extension_Free();
    g_ExtensionPackages = static_cast<CExtensionPackage**>(MEM_ALLOC(sizeof(CExtensionPackage*) * (x.packageCount + 1)));
    g_ExtensionPackageCount = int32_t(x.packageCount);
    for (uint32_t p = 0; p < x.packageCount; p++) {
        const DataFileExtPackage& record = x.packages[p];
        if (!record.present)
            continue;
        auto* package = new CExtensionPackage();
        g_ExtensionPackages[p] = package;
        package->SetFolderName(record.folder);
        package->SetName(record.name);
        package->SetClassName(record.className);
        package->SetFileCount(int32_t(record.fileCount));
        for (uint32_t f = 0; f < record.fileCount; f++) {
            const DataFileExtFile& fileRecord = x.files[record.firstFile + f];
            if (!fileRecord.present)
                continue;  // the slot stays an empty file
            CExtensionFile* file = package->GetFile(int32_t(f));
            file->SetFileName(fileRecord.name);
            file->SetFinalName(fileRecord.finalName);
            file->SetInitName(fileRecord.initName);
            file->SetKind(fileRecord.kind);
            file->SetFunctionCount(int32_t(fileRecord.functionCount));
            for (uint32_t n = 0; n < fileRecord.functionCount; n++) {
                const DataFileExtFunction& fr = x.functions[fileRecord.firstFunction + n];
                if (!fr.present)
                    continue;
                CExtensionFunction* function = file->GetFunction(int32_t(n));
                function->SetName(fr.name);
                function->SetId(fr.id);
                function->SetKind(fr.kind);
                function->SetReturnType(fr.returnType);
                function->SetExternalName(fr.externalName);
                function->SetArgCount(int32_t(fr.argCount));
                for (int32_t i = 0; i < kExtension_ArgTypeSlots; i++)
                    function->SetArgType(i, fr.argTypes[i]);
            }
        }
    }
}

int32_t Extension_Prepare()
{
    FreeTables();
    for (int32_t p = 0; p < g_ExtensionPackageCount; p++) {
        CExtensionPackage* package = g_ExtensionPackages[p];
        if (!package)
            continue;
        const char* folder = package->GetFolderName();
        if (folder && std::strcmp(folder, kExtension_EditorFolder) == 0) {
            delete package;
            g_ExtensionPackages[p] = nullptr;
            continue;
        }
        // The chunk has no place for constants, so these lists are empty for every file read from it.
        for (int32_t f = 0; f < package->GetFileCount(); f++) {
            const CExtensionFile* file = package->GetFile(f);
            for (int32_t c = 0; c < file->GetConstantCount(); c++)
                Code_Constant_Define(file->GetConstant(c)->GetName());
        }
    }

    // Ids below 0 name no slot; the reader keeps ids within the table limit.
    int32_t highest = 0;
    for (int32_t p = 0; p < g_ExtensionPackageCount; p++) {
        const CExtensionPackage* package = g_ExtensionPackages[p];
        for (int32_t f = 0; package && f < package->GetFileCount(); f++) {
            const CExtensionFile* file = package->GetFile(f);
            for (int32_t n = 0; n < file->GetFunctionCount(); n++) {
                if (file->GetFunction(n)->GetId() > highest)
                    highest = file->GetFunction(n)->GetId();
            }
        }
    }
    const size_t slots = size_t(highest) + 1;
    g_ExtensionHighestId = highest;
    g_ExtensionFunctions = static_cast<CExtensionFunction**>(MEM_ALLOC(slots * sizeof(CExtensionFunction*)));
    g_ExtensionCallKinds = static_cast<int32_t*>(MEM_ALLOC_UNCLEARED(slots * sizeof(int32_t)));
    g_ExtensionNativeHandles = static_cast<int32_t*>(MEM_ALLOC_UNCLEARED(slots * sizeof(int32_t)));
    for (size_t i = 0; i < slots; i++) {
        g_ExtensionCallKinds[i] = kExtensionCall_None;
        g_ExtensionNativeHandles[i] = -1;
    }

    for (int32_t p = 0; p < g_ExtensionPackageCount; p++) {
        CExtensionPackage* package = g_ExtensionPackages[p];
        for (int32_t f = 0; package && f < package->GetFileCount(); f++) {
            const CExtensionFile* file = package->GetFile(f);
            for (int32_t n = 0; n < file->GetFunctionCount(); n++) {
                CExtensionFunction* function = file->GetFunction(n);
                function->SetPackage(package);
                const int32_t id = function->GetId();
                if (id < 0)
                    continue;
                g_ExtensionFunctions[id] = function;
                // This platform defines no native functions from files: the handle stays -1 and
                // every function is a platform class method.
                g_ExtensionNativeHandles[id] = -1;
                g_ExtensionCallKinds[id] = kExtensionCall_Platform;
            }
        }
    }
    return 1;
}

bool Extension_CallInitFunctions()
{
    return CallFileFunctions(false);
}

bool Extension_CallFinalFunctions()
{
    return CallFileFunctions(true);
}

bool Extension_CallByIndex(int32_t id, int32_t argc, DynValue* args, DynValue* result)
{
    if (!g_ExtensionCallKinds || id < 0 || id > g_ExtensionHighestId)
        return false;
    const int32_t kind = g_ExtensionCallKinds[id];
    if (kind == kExtensionCall_Platform) {
        if (g_PlatformCall)
            g_PlatformCall(id, argc, args, result);
        return true;
    }
    if (kind == kExtensionCall_Native) {
        if (g_NativeCall)
            g_NativeCall(g_ExtensionNativeHandles[id], argc, args, result);
        return true;
    }
    return false;
}

int32_t Extension_FindFunction(const char* name)
{
    for (int32_t p = 0; p < g_ExtensionPackageCount; p++) {
        const CExtensionPackage* package = g_ExtensionPackages[p];
        if (!package)
            continue;
        const CExtensionFunction* function = package->FindFunction(name);
        if (function && function->GetId() >= 0)
            return function->GetId();
    }
    return -1;
}
