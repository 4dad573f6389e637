// Runtime start: the constructors, their prototypes and methods with their attributes, the
// global values and functions, and "qx".
#include "engine/Javascript/Javascript_Runtime.h"

#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_ArrayGeneric.h"
#include "engine/Javascript/Javascript_ArrayMethods.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Date.h"
#include "engine/Javascript/Javascript_Global.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Json.h"
#include "engine/Javascript/Javascript_MathNumber.h"
#include "engine/Javascript/Javascript_NumberFromText.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Javascript/Javascript_ObjectMethods.h"
#include "engine/Javascript/Javascript_Operators.h"
#include "engine/Javascript/Javascript_RegExp.h"
#include "engine/Javascript/Javascript_String.h"
#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Font/Font_Main.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Object/Object_Collector.h"
#include "engine/Object/Object_Type.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_List.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Sound_Audio.h"
#include "engine/Sound/Sound_Legacy.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"

#include <cstring>
#include <limits>
#include <utility>

CScriptObject* JS_QxObject = nullptr;

namespace {

constexpr uint32_t kMethodBits = PROP_CONFIGURABLE | PROP_WRITABLE;

void Put(CScriptObject* holder, const char* name, const DynValue& value, uint32_t bits)
{
    holder->AddPropertyValue(name, value, bits);
    if (value.Kind() == KIND_OBJECT && value.obj)
        GC_RecordReference(holder, value.obj);
}

struct Method {
    const char* name;
    BuiltinFunction body;
    int32_t length;
};

void AddMethods(CScriptObject* holder, std::initializer_list<Method> methods, uint32_t bits = kMethodBits)
{
    for (const Method& m : methods)
        Put(holder, m.name, JS_ObjectValue(JS_NewBuiltinFunction(m.body ? m.body : JS_Unimplemented, m.length)), bits);
}

CScriptObject* NewPrototype(const char* className)
{
    return JS_NewOrdinaryObject(className, JS_ObjectPrototype);
}

// A constructor: slot 0 its prototype, the prototype's "constructor" back to it, a global name.
CScriptFunctionObject* AddConstructor(const char* name, BuiltinFunction body, BuiltinFunction construct, int32_t length,
                                      CScriptObject* prototype, uint32_t slotBits, uint32_t constructorBits)
{
    CScriptFunctionObject* f = JS_NewBuiltinFunction(body, length);
    f->constructHook = construct;
    DynValue* slot = f->GetSlot(JS_SLOT_PROTOTYPE);
    *slot = JS_ObjectValue(prototype);
    slot->flags = slotBits;
    GC_RecordReference(f, prototype);
    Put(prototype, "constructor", JS_ObjectValue(f), constructorBits);
    Put(Variable_GlobalObject, name, JS_ObjectValue(f), 0);
    return f;
}

// The bodies of Function.prototype and the Function constructor: they give undefined.
void GivesUndefined(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*)
{
}

void InitFunction()
{
    CScriptFunctionObject* prototype = CScriptFunctionObject::Construct(Code_Variable_InstanceCount(), KIND_UNSET);
    prototype->className = "[[Function]]";
    prototype->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(prototype, JS_ObjectGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);
    prototype->callHook = GivesUndefined;
    prototype->AddPropertyReal("length", 0, 0);
    JS_FunctionPrototype = prototype;
    AddMethods(prototype, {{"toString", JS_FunctionToString, 0}, {"apply", JS_FunctionApply, 1},
                           {"call", JS_FunctionCall, 1}, {"bind", JS_FunctionBind, 1}});
    AddConstructor("Function", GivesUndefined, GivesUndefined, 0, prototype, kMethodBits, 0);
}

void InitGlobal()
{
    CScriptObject* global = Variable_GlobalObject;
    const double infinity = std::numeric_limits<double>::infinity();
    Put(global, "undefined", DynValue_Undefined(), 0);
    Put(global, "NaN", DynValue_Real(JS_NaN()), 0);
    Put(global, "Infinity", DynValue_Real(infinity), 0);
    AddMethods(global, {{"isNaN", JS_Global_isNaN, 0}, {"isFinite", JS_Global_isFinite, 0},
                        {"parseInt", JS_Global_parseInt, 0}, {"parseFloat", JS_Global_parseFloat, 0},
                        {"decodeURI", nullptr, 0}, {"decodeURIComponent", nullptr, 0},
                        {"encodeURI", nullptr, 0}, {"encodeURIComponent", nullptr, 0}});
    global->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    global->className = "Object";
    global->prototype = nullptr;
    JS_SetCallbacks(global, JS_ObjectGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);

    // "qx": the engine's built-in functions and game-wide variables.
    CScriptObject* qx = JS_NewOrdinaryObject("Object", nullptr);
    JS_QxObject = qx;
    for (int32_t n = 0; n < Code_Function_Count(); ++n) {
        const char* name = nullptr;
        BuiltinFunction body = nullptr;
        int32_t argCount = 0;
        Code_Function_GetInfo(n, &name, &body, &argCount);
        if (name && body)
            Put(qx, name, JS_ObjectValue(JS_NewBuiltinFunction(body, argCount)), PROP_ENUMERABLE);
    }
    for (int32_t n = 0; n < Code_Constant_Count(); ++n) {
        const char* name = nullptr;
        const DynValue* value = nullptr;
        if (Code_Constant_GetInfo(n, &name, &value) && std::strcmp(name, "global") != 0)
            Put(qx, name, *value, PROP_ENUMERABLE);
    }
    for (int32_t n = 0; n < Variable_BuiltInCount; ++n) {
        const BuiltinVariable& v = Variable_BuiltIns[n];
        if (v.name && JS_IsBuiltinVariableName(v.name))
            Put(qx, v.name, JS_ObjectValue(JS_NewAccessor(v.getter, v.setter)), PROP_ENUMERABLE);
    }
    Put(global, "qx", JS_ObjectValue(qx), PROP_ENUMERABLE);
    Put(global, "global", JS_ObjectValue(global), PROP_ENUMERABLE);
    // Names the global object lacks are looked up in "qx", the end of the scope chain.
    global->scope = qx;
    GC_RecordReference(global, qx);
}

void InitObject()
{
    CScriptObject* prototype = JS_NewOrdinaryObject("[[Object]]", nullptr);
    JS_ObjectPrototype = prototype;
    CScriptFunctionObject* object = AddConstructor("Object", JS_ObjectCall, JS_ObjectConstruct, 1, prototype,
                                                   kMethodBits, kMethodBits);
    AddMethods(prototype, {{"toString", JS_ObjectProto_toString, 0}, {"toLocaleString", JS_ObjectProto_toLocaleString, 0},
                           {"valueOf", JS_ObjectProto_valueOf, 0}, {"hasOwnProperty", JS_ObjectProto_hasOwnProperty, 0},
                           {"isPrototypeOf", JS_ObjectProto_isPrototypeOf, 0},
                           {"propertyIsEnumerable", JS_ObjectProto_propertyIsEnumerable, 0}});
    AddMethods(object, {{"getPrototypeOf", JS_Object_getPrototypeOf, 1},
                        {"getOwnPropertyDescriptor", JS_Object_getOwnPropertyDescriptor, 2},
                        {"getOwnPropertyNames", JS_Object_keys, 1}, {"create", JS_Object_create, 2},
                        {"defineProperty", JS_Object_defineProperty, 3},
                        {"defineProperties", JS_Object_defineProperties, 2}, {"seal", JS_Object_seal, 1},
                        {"freeze", JS_Object_freeze, 1}, {"preventExtensions", JS_Object_preventExtensions, 1},
                        {"isSealed", JS_Object_isSealed, 1}, {"isFrozen", JS_Object_isFrozen, 1},
                        {"isExtensible", JS_Object_isExtensible, 1}, {"keys", JS_Object_keys, 1}});
    JS_FunctionPrototype->prototype = prototype;
}

void InitArray()
{
    CScriptObject* prototype = NewPrototype("[[Array]]");
    JS_ArrayPrototype = prototype;
    AddMethods(prototype, {{"toString", JS_ArrayToString, 0}, {"toLocaleString", JS_ArrayToLocaleString, 0},
                           {"concat", JS_ArrayConcat, 1}, {"join", JS_ArrayJoin, 0}, {"pop", JS_ArrayPop, 0},
                           {"push", JS_ArrayPush, 1}, {"reverse", JS_ArrayReverse, 0}, {"shift", JS_ArrayShift, 0},
                           {"slice", JS_ArraySlice, 2}, {"sort", JS_ArraySort, 1}, {"splice", JS_ArraySplice, 2},
                           {"unshift", JS_ArrayUnshift, 1},
                           {"indexOf", JS_ArrayIndexOf, 1}, {"lastIndexOf", JS_ArrayLastIndexOf, 1},
                           {"every", JS_ArrayEvery, 1}, {"some", JS_ArraySome, 1}, {"forEach", JS_ArrayForEach, 1},
                           {"map", JS_ArrayMap, 1}, {"filter", JS_ArrayFilter, 1}, {"reduce", JS_ArrayReduce, 1},
                           {"reduceRight", JS_ArrayReduceRight, 1}});
    CScriptFunctionObject* array = AddConstructor("Array", JS_ArrayConstructor, JS_ArrayConstructor, 0, prototype, 0, 0);
    AddMethods(array, {{"isArray", JS_ArrayIsArray, 0}}, 0);
}

void InitString()
{
    CScriptObject* prototype = NewPrototype("[[String]]");
    JS_StringPrototype = prototype;
    AddMethods(prototype, {{"toString", JS_StringToString, 0}, {"valueOf", JS_StringToString, 0},
                           {"charAt", JS_StringCharAt, 1}, {"charCodeAt", JS_StringCharCodeAt, 1},
                           {"concat", JS_StringConcat, 1}, {"indexOf", JS_StringIndexOf, 1},
                           {"lastIndexOf", JS_StringLastIndexOf, 1}, {"localeCompare", JS_StringLocaleCompare, 1},
                           {"match", JS_StringMatch, 1}, {"replace", JS_StringReplace, 2}, {"search", JS_StringSearch, 1},
                           {"slice", JS_StringSlice, 2}, {"split", JS_StringSplit, 2},
                           {"substring", JS_StringSubstring, 2}, {"toLowerCase", JS_StringToLowerCase, 0},
                           {"toLocaleLowerCase", nullptr, 0}, {"toUpperCase", JS_StringToUpperCase, 0},
                           {"toLocaleUpperCase", nullptr, 0}, {"trim", JS_StringTrim, 0}});
    prototype->AddPropertyReal("length", 0, 0);
    prototype->AddPropertyString("[[PrimitiveValue]]", "", 0);
    CScriptFunctionObject* string = AddConstructor("String", JS_StringCall, JS_NewStringObject, 1, prototype, 0, 0);
    AddMethods(string, {{"fromCharCode", JS_StringFromCharCode, 1}}, 0);
}

void InitMath()
{
    CScriptObject* math = JS_NewOrdinaryObject("Math", JS_ObjectPrototype);
    const std::pair<const char*, double> constants[] = {
        {"E", 2.718281828459045},       {"LN10", 2.302585092994046},    {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634},  {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951}};
    for (const auto& c : constants)
        math->AddPropertyReal(c.first, c.second, 0);
    AddMethods(math, {{"abs", JS_Math_abs, 0}, {"acos", JS_Math_acos, 0}, {"asin", JS_Math_asin, 0},
                      {"atan", JS_Math_atan, 0}, {"atan2", JS_Math_atan2, 0}, {"ceil", JS_Math_ceil, 0},
                      {"cos", JS_Math_cos, 0}, {"exp", JS_Math_exp, 0}, {"floor", JS_Math_floor, 0},
                      {"log", JS_Math_log, 0}, {"max", JS_Math_max, 0}, {"min", JS_Math_min, 0},
                      {"pow", JS_Math_pow, 0}, {"random", JS_Math_random, 0}, {"round", JS_Math_round, 0},
                      {"sin", JS_Math_sin, 0}, {"sqrt", JS_Math_sqrt, 0}, {"tan", JS_Math_tan, 0}},
               0);
    Put(Variable_GlobalObject, "Math", JS_ObjectValue(math), 0);
}

void InitBoolean()
{
    CScriptObject* prototype = NewPrototype("Boolean");
    JS_BooleanPrototype = prototype;
    prototype->AddPropertyBool("[[PrimitiveValue]]", 0, 0);
    AddMethods(prototype, {{"toString", JS_BooleanToString, 0}, {"valueOf", JS_BooleanValueOf, 0}}, 0);
    AddConstructor("Boolean", JS_BooleanCall, JS_NewBooleanObject, 0, prototype, kMethodBits, 0);
}

void InitErrors()
{
    const struct {
        const char* name;
        BuiltinFunction body;
    } kinds[7] = {{"Error", JS_NewError},         {"EvalError", JS_NewEvalError},     {"RangeError", JS_NewRangeError},
                  {"ReferenceError", JS_NewReferenceError}, {"SyntaxError", JS_NewSyntaxError},
                  {"TypeError", JS_NewTypeError}, {"URIError", JS_NewURIError}};
    for (int i = 0; i < 7; ++i) {
        CScriptObject* parent = i == 0 ? JS_ObjectPrototype : JS_ErrorPrototypes[0];
        CScriptFunctionObject* constructor =
            JS_MakeErrorConstructor(kinds[i].name, kinds[i].body, &JS_ErrorPrototypes[i], parent);
        Put(Variable_GlobalObject, kinds[i].name, JS_ObjectValue(constructor), 0);
    }
}

void InitNumber()
{
    CScriptObject* prototype = NewPrototype("Number");
    JS_NumberPrototype = prototype;
    prototype->AddPropertyReal("[[PrimitiveValue]]", 0, 0);
    AddMethods(prototype, {{"toString", JS_NumberToString, 0}, {"toLocaleString", JS_NumberToLocaleString, 0},
                           {"valueOf", JS_NumberValueOf, 0}, {"toFixed", JS_NumberToFixed, 1},
                           {"toExponential", JS_NumberToExponential, 1}, {"toPrecision", JS_NumberToPrecision, 1}});
    CScriptFunctionObject* number =
        AddConstructor("Number", JS_NumberCall, JS_NewNumberObject, 0, prototype, kMethodBits, 0);
    number->prototype = JS_ObjectPrototype;
    const double infinity = std::numeric_limits<double>::infinity();
    number->AddPropertyReal("MAX_VALUE", std::numeric_limits<double>::max(), 0);
    number->AddPropertyReal("MIN_VALUE", std::numeric_limits<double>::denorm_min(), 0);
    number->AddPropertyReal("NaN", JS_NaN(), 0);
    number->AddPropertyReal("NEGATIVE_INFINITY", -infinity, 0);
    number->AddPropertyReal("POSITIVE_INFINITY", infinity, 0);
}

void InitDate()
{
    CScriptObject* prototype = NewPrototype("Date");
    JS_DatePrototype = prototype;
    AddMethods(prototype,
               {{"toString", nullptr, 0}, {"toDateString", nullptr, 0}, {"toTimeString", nullptr, 0},
                {"toLocaleString", nullptr, 0}, {"toLocaleDateString", nullptr, 0}, {"toLocaleTimeString", nullptr, 0},
                {"valueOf", nullptr, 0}, {"getTime", nullptr, 0}, {"getFullYear", nullptr, 0},
                {"getUTCFullYear", nullptr, 0}, {"getMonth", nullptr, 0}, {"getUTCMonth", nullptr, 0},
                {"getDate", nullptr, 0}, {"getUTCDate", nullptr, 0}, {"getDay", nullptr, 0}, {"getUTCDay", nullptr, 0},
                {"getHours", nullptr, 0}, {"getUTCHours", nullptr, 0}, {"getMinutes", nullptr, 0},
                {"getUTCMinutes", nullptr, 0}, {"getSeconds", nullptr, 0}, {"getUTCSeconds", nullptr, 0},
                {"getMilliseconds", nullptr, 0}, {"getUTCMilliseconds", nullptr, 0},
                {"getTimezoneOffset", nullptr, 0}, {"setTime", nullptr, 0}, {"setMilliseconds", nullptr, 0},
                {"setUTCMilliseconds", nullptr, 0}, {"setSeconds", nullptr, 0}, {"setUTCSeconds", nullptr, 0},
                {"setMinutes", nullptr, 0}, {"setUTCMinutes", nullptr, 0}, {"setHours", nullptr, 0},
                {"setUTCHours", nullptr, 0}, {"setDate", nullptr, 0}, {"setUTCDate", nullptr, 0},
                {"setMonth", nullptr, 0}, {"setUTCMonth", nullptr, 0}, {"setFullYear", nullptr, 0},
                {"setUTCFullYear", nullptr, 0}, {"toUTCString", nullptr, 0}, {"toISOString", JS_DateToISOString, 0},
                {"toJSON", nullptr, 0}});
    CScriptFunctionObject* date = AddConstructor("Date", JS_DateCall, JS_DateConstruct, 7, prototype, kMethodBits, 0);
    AddMethods(date, {{"now", JS_DateNow, 0}, {"UTC", JS_DateUTC, 7}, {"parse", JS_DateParse, 0}}, 0);
}

void InitRegExp()
{
    CScriptObject* prototype = NewPrototype("RegExp");
    JS_RegExpPrototype = prototype;
    AddMethods(prototype, {{"toString", JS_RegExpToString, 0}, {"exec", JS_RegExpExec, 1}, {"test", JS_RegExpTest, 1}});
    AddConstructor("RegExp", JS_RegExpCall, JS_RegExpConstruct, 2, prototype, kMethodBits, 0);
}

void InitJSON()
{
    CScriptObject* json = JS_NewOrdinaryObject("JSON", JS_ObjectPrototype);
    AddMethods(json, {{"parse", JS_JsonParse, 0}, {"stringify", JS_JsonStringify, 0}});
    Put(Variable_GlobalObject, "JSON", JS_ObjectValue(json), 0);
}

// One resource kind's names: the index of every resource that exists, under its name.
template <typename Exists, typename Name>
void AddResourceNames(CScriptObject* resource, int32_t count, Exists exists, Name name)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!exists(i))
            continue;
        if (const char* text = name(i))
            Put(resource, text, DynValue_Real(i), PROP_ENUMERABLE);
    }
}

} // namespace

CScriptFunctionObject* JS_NewBuiltinFunction(BuiltinFunction body, int32_t length)
{
    CScriptFunctionObject* f = CScriptFunctionObject::Construct(Code_Variable_InstanceCount(), KIND_UNSET);
    f->className = "Function";
    f->prototype = JS_FunctionPrototype;
    f->objectFlags |= SCRIPT_OBJECT_EXTENSIBLE;
    JS_SetCallbacks(f, JS_ObjectGetOwnProperty, JS_ObjectDeleteProperty, JS_ObjectDefineOwnProperty);
    f->callHook = body ? body : JS_Unimplemented;
    JS_SetHasInstance(f, JS_FunctionHasInstance);
    f->AddPropertyReal("length", length, 0);
    return f;
}

void JS_InitRuntime()
{
    if (!Variable_GlobalObject)
        return;
    GC_PushOwner(Variable_GlobalObject);
    InitFunction();
    InitGlobal();
    InitObject();
    InitArray();
    InitString();
    InitMath();
    InitBoolean();
    InitErrors();
    InitNumber();
    InitDate();
    InitRegExp();
    InitJSON();
    GC_PopOwner();
}

void JS_DefineResourceNames()
{
    CScriptObject* global = Variable_GlobalObject;
    if (!global)
        return;
    CScriptObject* resource = JS_NewOrdinaryObject("Object", JS_ObjectPrototype);
    GC_PushOwner(resource);
    // Later kinds overwrite earlier ones of the same name.
    AddResourceNames(resource, Object_Count, Object_Exists, Object_GetName);
    AddResourceNames(resource, Sprite_Count(), Sprite_Exists, Sprite_GetName);
    AddResourceNames(resource, Sound_Count(), Sound_Exists, Sound_GetName);
    AddResourceNames(resource, Audio_GetSoundCount(), Audio_SoundExists, Audio_GetName);
    AddResourceNames(resource, Background_Count(), Background_Exists, Background_GetName);
    AddResourceNames(resource, Path_Count(), Path_Exists, Path_GetName);
    AddResourceNames(resource, Font_Count(), Font_Exists, Font_GetName);
    AddResourceNames(resource, TimeLine_Count(), TimeLine_Exists, TimeLine_GetName);
    AddResourceNames(resource, Script_Count(), Script_Exists, Script_GetName);
    AddResourceNames(resource, Room_Count(), Room_Exists, Room_GetName);
    AddResourceNames(resource, Shader_Count(), Shader_Exists,
                     [](int32_t i) -> const char* { return Shader_Get(i) ? Shader_Get(i)->name : nullptr; });
    GC_PopOwner();
    GC_PushOwner(global);
    Put(global, "resource", JS_ObjectValue(resource), PROP_ENUMERABLE);
    GC_PopOwner();
}

void JS_ForgetRuntime()
{
    for (CScriptObject** p : {&JS_ObjectPrototype, &JS_FunctionPrototype, &JS_ArrayPrototype, &JS_StringPrototype,
                              &JS_BooleanPrototype, &JS_NumberPrototype, &JS_DatePrototype, &JS_RegExpPrototype,
                              &JS_QxObject})
        *p = nullptr;
    for (CScriptObject*& p : JS_ErrorPrototypes)
        p = nullptr;
}
