// Script objects of the object runtime: property attributes, the three property callbacks every
// ordinary object carries, reads along the prototype chain, the property iterator, property
// descriptors and accessor pairs.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Variable/Variable_BuiltIn.h"

#include <cstdint>

// Attribute bits in the flags word of a property's slot.
constexpr uint32_t PROP_ENUMERABLE = 1;
constexpr uint32_t PROP_CONFIGURABLE = 2;
constexpr uint32_t PROP_WRITABLE = 4;
constexpr uint32_t PROP_ALL = PROP_ENUMERABLE | PROP_CONFIGURABLE | PROP_WRITABLE;

// Fixed slots: a function's prototype object, an Array's or Arguments' element store.
constexpr int32_t JS_SLOT_PROTOTYPE = 0;
constexpr int32_t JS_SLOT_ELEMENTS = 1;

// The element store of an object's slot 1 (Array and Arguments objects), null when there is none;
// element i of a store (i below its capacity).
CScriptObject* JS_ElementStore(CScriptObject* object);
DynValue* JS_ElementSlot(CScriptObject* store, int32_t i);

// Outcomes of a define: rejected, done, rejected with a TypeError for the caller to throw.
constexpr int JS_DEFINE_REJECTED = 0;
constexpr int JS_DEFINE_DONE = 1;
constexpr int JS_DEFINE_THROW = 2;

typedef void (*JSGetOwnCallback)(CScriptObject* object, DynValue* out, const char* name);
typedef void (*JSDeleteCallback)(CScriptObject* object, DynValue* out, const char* name, bool strict);
typedef int (*JSDefineOwnCallback)(CScriptObject* object, const char* name, const DynValue* descriptor,
                                   bool throwOnReject);

// Object.prototype once the runtime has started; null before (plain objects then have none).
extern CScriptObject* JS_ObjectPrototype;

// The callbacks an object carries (null when it has none of its own).
void JS_SetCallbacks(CScriptObject* object, JSGetOwnCallback getOwn, JSDeleteCallback deleteProperty,
                     JSDefineOwnCallback defineOwn);
// The callbacks that act for an object: its own, else its nearest prototype's; null when none.
JSGetOwnCallback JS_FindGetOwn(const CScriptObject* object);
JSDeleteCallback JS_FindDelete(const CScriptObject* object);
JSDefineOwnCallback JS_FindDefineOwn(const CScriptObject* object);

// out (whose old contents are not released) becomes an object value holding a new ordinary object:
// class "Object", prototype Object.prototype, extensible, the ordinary callbacks.
void JS_NewPlainObject(DynValue* out);
// A new ordinary object of the given class as above, not yet held by any value.
CScriptObject* JS_NewOrdinaryObject(const char* className, CScriptObject* prototype);

// The ordinary callbacks.
void JS_ObjectGetOwnProperty(CScriptObject* object, DynValue* out, const char* name);
void JS_ObjectDeleteProperty(CScriptObject* object, DynValue* out, const char* name, bool strict);
int JS_ObjectDefineOwnProperty(CScriptObject* object, const char* name, const DynValue* descriptor,
                               bool throwOnReject);

// A property along the prototype chain (accessor pairs returned, not called), or an own one; out
// is a bitwise copy of the slot (unset when absent) that holds no reference of its own.
void JS_GetProperty(CScriptObject* object, DynValue* out, const char* name);
void JS_GetOwnProperty(CScriptObject* object, DynValue* out, const char* name);

// Whether a property value is an accessor property (an object value holding an accessor pair).
bool JS_IsAccessorProperty(const DynValue& value);
// A new accessor pair with neither getter nor setter.
CScriptObject* JS_NewAccessorPair();
// An accessor pair for an engine variable: function objects reaching the getter and setter through
// their "[[Call_Cpp_Builtin]]" pointer (either may be null: that slot stays unset).
CScriptObject* JS_NewAccessor(BuiltinGetter getter, BuiltinSetter setter);
// Whether a value is an object value whose object is a function object. A value of a kind the
// runtime does not know (an engine array, a pointer, an accessor entry, an iterator) is reported
// as a fatal error, then false.
bool JS_IsCallable(const DynValue& value);

// Iteration over an object's properties (for-in, the debugger's object dump).
struct PropertyIterator {
    CScriptObject* object;
    int32_t state;             // 0 slot-map entries, 1 element indices, 2 finished
    int32_t position;
    int32_t mask;              // 1: enumerable properties only; 0: all
    bool includeInherited;
    bool includeInternal;
    CScriptObject* origin;     // where the iteration started, on iterators of prototypes
    PropertyIterator* child;   // over the prototype, made on demand
};
void JS_PropertyIteratorInit(PropertyIterator* iterator, CScriptObject* object, int32_t mask);
// The next visible name as a new string value; false when there is none.
bool JS_PropertyIteratorNext(PropertyIterator* iterator, DynValue* name);
// The next raw entry: name as a new string value, value a bitwise copy; false when finished.
bool JS_PropertyIteratorStep(PropertyIterator* iterator, DynValue* name, DynValue* value);
// Deletes the child iterators still held (the iterator itself belongs to its user).
void JS_PropertyIteratorRelease(PropertyIterator* iterator);

// A descriptor object to a descriptor value: 0, or 1 for an invalid descriptor.
int JS_ToPropertyDescriptor(DynValue* out, const DynValue* object);
// A descriptor value to a new descriptor object (undefined for no descriptor); out is fresh.
void JS_FromPropertyDescriptor(DynValue* out, const DynValue* descriptor);

// Whether a name is one of the engine variables of the game as a whole (which become accessor
// properties of the "qx" object rather than of each instance).
bool JS_IsBuiltinVariableName(const char* name);

// A growable text in engine memory, always terminated.
struct StringBuilder {
    char* text;
    int32_t capacity;
    int32_t length;
};
void StringBuilder_Append(StringBuilder* builder, const char* text);
void StringBuilder_Free(StringBuilder* builder);
