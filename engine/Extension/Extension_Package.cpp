// Extension packages, files, functions and constants.
#include "engine/Extension/Extension_Package.h"

#include "engine/Code/Code_Value.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Random.h"

#include <cstdio>
#include <cstring>

namespace {

// Stores a copy of the text in place of the one held.
void SetText(char*& field, const char* text)
{
    char* copy = String_Duplicate(text);
    MEM_FREE(field);
    field = copy;
}

// Resizes an owned array of owned objects: deletes those beyond n, makes new ones for new slots.
template <typename T>
void Resize(T**& items, int32_t& count, int32_t n)
{
    if (n < 0)
        n = 0;
    for (int32_t i = n; i < count; i++) {
        delete items[i];
        items[i] = nullptr;
    }
    if (n > count) {
        MEM_GROW(items, size_t(n) * sizeof(T*));
        for (int32_t i = count; i < n; i++)
            items[i] = new T();
    }
    count = n;
    if (count == 0) {
        MEM_FREE(items);
        items = nullptr;
    }
}

template <typename T>
T* Item(T* const* items, int32_t count, int32_t i)
{
    return (i >= 0 && i < count) ? items[i] : nullptr;
}

} // namespace

// ---- CExtensionConstant ----------------------------------------------------------------------------

CExtensionConstant::~CExtensionConstant()
{
    MEM_FREE(m_name);
    MEM_FREE(m_value);
}

void CExtensionConstant::SetName(const char* name)
{
    SetText(m_name, name);
}

void CExtensionConstant::SetValue(const char* value)
{
    SetText(m_value, value);
}

// ---- CExtensionFunction ----------------------------------------------------------------------------

CExtensionFunction::CExtensionFunction()
{
    for (int32_t& type : m_argTypes)
        type = kExtension_TypeReal;
}

CExtensionFunction::~CExtensionFunction()
{
    MEM_FREE(m_name);
    MEM_FREE(m_externalName);
}

int32_t CExtensionFunction::GetArgType(int32_t i) const
{
    return (i >= 0 && i < kExtension_ArgTypeSlots) ? m_argTypes[i] : kExtension_TypeReal;
}

void CExtensionFunction::SetArgType(int32_t i, int32_t type)
{
    if (i >= 0 && i < kExtension_ArgTypeSlots)
        m_argTypes[i] = type;
}

void CExtensionFunction::SetName(const char* name)
{
    SetText(m_name, name);
}

void CExtensionFunction::SetExternalName(const char* name)
{
    SetText(m_externalName, name);
}

// ---- CExtensionFile --------------------------------------------------------------------------------

CExtensionFile::~CExtensionFile()
{
    Clear();
}

void CExtensionFile::SetFileName(const char* name)
{
    SetText(m_fileName, name);
}

void CExtensionFile::SetInitName(const char* name)
{
    SetText(m_initName, name);
}

void CExtensionFile::SetFinalName(const char* name)
{
    SetText(m_finalName, name);
}

void CExtensionFile::SetFunctionCount(int32_t n)
{
    Resize(m_functions, m_functionCount, n);
}

CExtensionFunction* CExtensionFile::GetFunction(int32_t i) const
{
    return Item(m_functions, m_functionCount, i);
}

CExtensionConstant* CExtensionFile::GetConstant(int32_t i) const
{
    return Item(m_constants, m_constantCount, i);
}

void CExtensionFile::Clear()
{
    MEM_FREE(m_fileName);
    MEM_FREE(m_initName);
    MEM_FREE(m_finalName);
    m_fileName = m_initName = m_finalName = nullptr;
    Resize(m_functions, m_functionCount, 0);
    Resize(m_constants, m_constantCount, 0);
}

// ---- CExtensionPackage -----------------------------------------------------------------------------

CExtensionPackage::CExtensionPackage()
{
    char folder[32];
    std::snprintf(folder, sizeof folder, "temp%d", int(Random_Int(999)));
    SetFolderName(folder);
}

CExtensionPackage::~CExtensionPackage()
{
    MEM_FREE(m_folderName);
    MEM_FREE(m_name);
    MEM_FREE(m_className);
    Resize(m_files, m_fileCount, 0);
}

void CExtensionPackage::SetFolderName(const char* name)
{
    SetText(m_folderName, name);
}

void CExtensionPackage::SetName(const char* name)
{
    SetText(m_name, name);
}

void CExtensionPackage::SetClassName(const char* name)
{
    SetText(m_className, name);
}

void CExtensionPackage::SetFileCount(int32_t n)
{
    Resize(m_files, m_fileCount, n);
}

CExtensionFile* CExtensionPackage::GetFile(int32_t i) const
{
    return Item(m_files, m_fileCount, i);
}

CExtensionFunction* CExtensionPackage::FindFunction(const char* name) const
{
    if (!name)
        return nullptr;
    for (int32_t f = 0; f < m_fileCount; f++) {
        const CExtensionFile* file = m_files[f];
        for (int32_t i = 0; i < file->GetFunctionCount(); i++) {
            CExtensionFunction* function = file->GetFunction(i);
            if (function->GetName() && std::strcmp(function->GetName(), name) == 0)
                return function;
        }
    }
    return nullptr;
}
