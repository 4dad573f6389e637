// The platform extension classes compiled into the program. The game's classes register here from
// their own files; configuration can only choose among them by name, never load anything.
#pragma once

#include <cstdint>
#include <string>

class ExtensionObject {
public:
    virtual ~ExtensionObject() = default;
};

// One argument or result of a method call, converted to the method's declared type.
struct ExtensionSlot {
    double number = 0;
    std::string text;
};

// Type codes as the class runtime writes them: 'd' double, 'f' float, 'i' 'I' 32-bit, 'l' 'L'
// 64-bit, 's' 'S' 16-bit, 'c' 'C' 8-bit integers (upper case unsigned), '*' a C text, '@' a string
// object, 'v' nothing.
typedef void (*ExtensionInvoke)(ExtensionObject* self, const ExtensionSlot* args, ExtensionSlot* result);

struct ExtensionMethodInfo {
    const char* selector;   // "doIt:value:": one ':' per argument
    const char* argTypes;   // one type code per argument
    const char* returnType;
    ExtensionInvoke invoke;
};

struct ExtensionClassInfo {
    const char* name;
    const char* superclass;   // null for a root class
    ExtensionObject* (*create)();
    const ExtensionMethodInfo* methods;   // the class's own methods, in their order
    int32_t methodCount;
};

// Registers a class (static data that outlives the program's use of it); a second class of the
// same name is ignored.
void ExtensionClass_Register(const ExtensionClassInfo* info);
void ExtensionClass_Unregister(const ExtensionClassInfo* info);
const ExtensionClassInfo* ExtensionClass_Find(const char* name);
bool ExtensionClass_IsKindOf(const ExtensionClassInfo* cls, const ExtensionClassInfo* ancestor);
// The method of that exact selector in the class or its superclasses, or null.
const ExtensionMethodInfo* ExtensionClass_RespondsTo(const ExtensionClassInfo* cls, const char* selector);
// Number of arguments of a selector (its ':' count).
int32_t ExtensionMethod_ArgumentCount(const char* selector);

// Registers a class from a file's static initialisation.
struct ExtensionClassRegistration {
    explicit ExtensionClassRegistration(const ExtensionClassInfo* info) { ExtensionClass_Register(info); }
};
