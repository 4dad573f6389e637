// Extension packages as the data file declares them: packages, their files, and each file's
// functions and constants. Every text is an owned copy.
#pragma once

#include <cstdint>

constexpr int32_t kExtension_ArgTypeSlots = 16;   // argument types kept per function
constexpr int32_t kExtension_TypeString = 1;
constexpr int32_t kExtension_TypeReal = 2;

class CExtensionPackage;

class CExtensionConstant {
public:
    CExtensionConstant() = default;
    virtual ~CExtensionConstant();
    CExtensionConstant(const CExtensionConstant&) = delete;
    CExtensionConstant& operator=(const CExtensionConstant&) = delete;

    const char* GetName() const { return m_name; }
    const char* GetValue() const { return m_value; }
    void SetName(const char* name);
    void SetValue(const char* value);

private:
    char* m_name = nullptr;
    char* m_value = nullptr;
};

class CExtensionFunction {
public:
    CExtensionFunction();
    virtual ~CExtensionFunction();
    CExtensionFunction(const CExtensionFunction&) = delete;
    CExtensionFunction& operator=(const CExtensionFunction&) = delete;

    const char* GetName() const { return m_name; }
    const char* GetExternalName() const { return m_externalName; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetId() const { return m_id; }
    int32_t GetArgCount() const { return m_argCount; }
    int32_t GetReturnType() const { return m_returnType; }
    // Slots beyond the kept ones read as real.
    int32_t GetArgType(int32_t i) const;
    const int32_t* GetArgTypes() const { return m_argTypes; }
    CExtensionPackage* GetPackage() const { return m_package; }

    void SetName(const char* name);
    void SetExternalName(const char* name);
    void SetKind(int32_t kind) { m_kind = kind; }
    void SetId(int32_t id) { m_id = id; }
    void SetArgCount(int32_t count) { m_argCount = count; }
    void SetReturnType(int32_t type) { m_returnType = type; }
    // Slots beyond the kept ones are not stored.
    void SetArgType(int32_t i, int32_t type);
    void SetPackage(CExtensionPackage* package) { m_package = package; }

private:
    char* m_name = nullptr;
    char* m_externalName = nullptr;
    int32_t m_kind = 0;
    int32_t m_id = 0;
    int32_t m_argCount = -1;
    int32_t m_argTypes[kExtension_ArgTypeSlots];
    int32_t m_returnType = kExtension_TypeReal;
    CExtensionPackage* m_package = nullptr;
};

class CExtensionFile {
public:
    CExtensionFile() = default;
    virtual ~CExtensionFile();
    CExtensionFile(const CExtensionFile&) = delete;
    CExtensionFile& operator=(const CExtensionFile&) = delete;

    const char* GetFileName() const { return m_fileName; }
    const char* GetInitName() const { return m_initName; }
    const char* GetFinalName() const { return m_finalName; }
    uint32_t GetKind() const { return m_kind; }
    void SetFileName(const char* name);
    void SetInitName(const char* name);
    void SetFinalName(const char* name);
    void SetKind(uint32_t kind) { m_kind = kind; }

    // Deletes the functions beyond n and makes default ones for new slots; negative n counts as 0.
    void SetFunctionCount(int32_t n);
    int32_t GetFunctionCount() const { return m_functionCount; }
    // Null outside 0 .. count - 1.
    CExtensionFunction* GetFunction(int32_t i) const;
    int32_t GetConstantCount() const { return m_constantCount; }
    CExtensionConstant* GetConstant(int32_t i) const;
    // Texts emptied, no functions, no constants.
    void Clear();

private:
    char* m_fileName = nullptr;
    char* m_initName = nullptr;
    char* m_finalName = nullptr;
    uint32_t m_kind = 0;
    CExtensionFunction** m_functions = nullptr;
    int32_t m_functionCount = 0;
    CExtensionConstant** m_constants = nullptr;
    int32_t m_constantCount = 0;
};

class CExtensionPackage {
public:
    // The folder name is a "temp%d" placeholder until the reader sets it.
    CExtensionPackage();
    virtual ~CExtensionPackage();
    CExtensionPackage(const CExtensionPackage&) = delete;
    CExtensionPackage& operator=(const CExtensionPackage&) = delete;

    const char* GetFolderName() const { return m_folderName; }
    const char* GetName() const { return m_name; }
    const char* GetClassName() const { return m_className; }
    void SetFolderName(const char* name);
    void SetName(const char* name);
    void SetClassName(const char* name);

    // Deletes the files beyond n and makes empty ones for new slots; negative n counts as 0.
    void SetFileCount(int32_t n);
    int32_t GetFileCount() const { return m_fileCount; }
    // Null outside 0 .. count - 1.
    CExtensionFile* GetFile(int32_t i) const;
    // The first function of that name, file by file in order (exact comparison); null when none.
    CExtensionFunction* FindFunction(const char* name) const;

private:
    char* m_folderName = nullptr;
    char* m_name = nullptr;
    char* m_className = nullptr;
    CExtensionFile** m_files = nullptr;
    int32_t m_fileCount = 0;
};
