// The registry of compiled-in extension classes.
#include "engine/Extension/Extension_Classes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Filled during static initialisation, so it is made on first use.
std::vector<const ExtensionClassInfo*>& Classes()
{
    static std::vector<const ExtensionClassInfo*> classes;
    return classes;
}

} // namespace

void ExtensionClass_Register(const ExtensionClassInfo* info)
{
    if (info && info->name && !ExtensionClass_Find(info->name))
        Classes().push_back(info);
}

void ExtensionClass_Unregister(const ExtensionClassInfo* info)
{
    auto& classes = Classes();
    classes.erase(std::remove(classes.begin(), classes.end(), info), classes.end());
}

const ExtensionClassInfo* ExtensionClass_Find(const char* name)
{
    if (!name)
        return nullptr;
    for (const ExtensionClassInfo* info : Classes())
        if (std::strcmp(info->name, name) == 0)
            return info;
    return nullptr;
}

bool ExtensionClass_IsKindOf(const ExtensionClassInfo* cls, const ExtensionClassInfo* ancestor)
{
    // A chain longer than the registry is a loop of superclass names: stop there.
    size_t steps = Classes().size() + 1;
    for (; cls && steps > 0; cls = ExtensionClass_Find(cls->superclass), --steps)
        if (cls == ancestor)
            return true;
    return false;
}

const ExtensionMethodInfo* ExtensionClass_RespondsTo(const ExtensionClassInfo* cls, const char* selector)
{
    size_t steps = Classes().size() + 1;
    for (; cls && steps > 0; cls = ExtensionClass_Find(cls->superclass), --steps)
        for (int32_t i = 0; i < cls->methodCount; ++i)
            if (std::strcmp(cls->methods[i].selector, selector) == 0)
                return &cls->methods[i];
    return nullptr;
}

int32_t ExtensionMethod_ArgumentCount(const char* selector)
{
    return int32_t(std::count(selector, selector + std::strlen(selector), ':'));
}
