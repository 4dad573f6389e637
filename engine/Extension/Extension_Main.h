// The extension packages of the loaded game, the per-id tables through which their functions are
// called, and the initialisation and finalisation calls at game start and end.
#pragma once

#include <cstdint>

class CExtensionFunction;
class CExtensionPackage;
struct DataFileExtensions;
struct DynValue;

// How a function id is called: not prepared, a native function, a platform class method.
constexpr int32_t kExtensionCall_None = -1;
constexpr int32_t kExtensionCall_Native = 0;
constexpr int32_t kExtensionCall_Platform = 2;

// A package whose folder has this name belongs to the editor, not to the game: it is dropped.
constexpr const char* kExtension_EditorFolder = "Quillworks";

// One slot per EXTN entry: null for a hole or a dropped package.
extern CExtensionPackage** g_ExtensionPackages;
extern int32_t g_ExtensionPackageCount;
// The largest function id of the prepared packages (0 when there are none); the three tables below
// hold g_ExtensionHighestId + 1 entries each once Extension_Prepare has run.
extern int32_t g_ExtensionHighestId;
extern CExtensionFunction** g_ExtensionFunctions;
extern int32_t* g_ExtensionCallKinds;
extern int32_t* g_ExtensionNativeHandles;

// The two ways a function is carried out, installed by the module that calls outside the engine:
// a platform class method by function id, a native function by its handle.
typedef void (*ExtensionCallHandler)(int32_t index, int32_t argc, DynValue* args, DynValue* result);
void Extension_SetCallHandlers(ExtensionCallHandler platformCall, ExtensionCallHandler nativeCall);

// Runs the game script of that name with no arguments when there is one, installed by the script
// module: -1 when no script has the name, 1 when it ran, 0 when it failed (the runner has shown why).
typedef int32_t (*ExtensionScriptRunner)(const char* name);
void Extension_SetScriptRunner(ExtensionScriptRunner runner);

// Module start and end: no packages, no tables. Init also makes the function names known to the
// built-in name lookup.
void Extension_Init();
void Extension_Free();

// The EXTN reader: builds the packages from the checked chunk record.
void Extension_Load(const DataFileExtensions& record);
// Drops the editor's package, defines the files' constants and numbers the functions. Answers 1.
int32_t Extension_Prepare();
// Calls the initialisation (finalisation) function of every file that names one; false, after the
// error is shown, when one cannot be found or fails.
bool Extension_CallInitFunctions();
bool Extension_CallFinalFunctions();
// False when the id is outside the tables or its call kind is neither native nor platform.
bool Extension_CallByIndex(int32_t id, int32_t argc, DynValue* args, DynValue* result);
// The id of the first package's function of that name, -1 when none.
int32_t Extension_FindFunction(const char* name);
