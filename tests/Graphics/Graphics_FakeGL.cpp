// The recording GL stand-in.
#include "tests/Graphics/Graphics_FakeGL.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>

namespace {

std::vector<GLCall> g_Calls;
std::vector<GLUpload> g_Uploads;
std::string g_Version = "OpenGL ES 2.0 Fake";
std::string g_Extensions;
int g_MaxTextureSize = 4096;
GLuint g_NextName = 1;

void Record(const char* name, std::initializer_list<double> args)
{
    g_Calls.push_back(GLCall{name, std::vector<double>(args)});
}

void ActiveTexture(GLenum t) { Record("glActiveTexture", {double(t)}); }
void BindFramebuffer(GLenum t, GLuint f) { Record("glBindFramebuffer", {double(t), double(f)}); }
void BindRenderbuffer(GLenum t, GLuint r) { Record("glBindRenderbuffer", {double(t), double(r)}); }
void BindTexture(GLenum t, GLuint n) { Record("glBindTexture", {double(t), double(n)}); }
void BlendFuncSeparate(GLenum a, GLenum b, GLenum c, GLenum d)
{
    Record("glBlendFuncSeparate", {double(a), double(b), double(c), double(d)});
}
GLenum CheckFramebufferStatus(GLenum t)
{
    Record("glCheckFramebufferStatus", {double(t)});
    return GL_FRAMEBUFFER_COMPLETE;
}
void Clear(GLbitfield m) { Record("glClear", {double(m)}); }
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Record("glClearColor", {r, g, b, a}); }
void ClearDepthf(GLfloat d) { Record("glClearDepthf", {d}); }
void ClearStencil(GLint s) { Record("glClearStencil", {double(s)}); }
void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    Record("glColorMask", {double(r), double(g), double(b), double(a)});
}
void CompressedTexImage2D(GLenum t, GLint l, GLenum f, GLsizei w, GLsizei h, GLint b, GLsizei s, const void*)
{
    Record("glCompressedTexImage2D", {double(t), double(l), double(f), double(w), double(h), double(b), double(s)});
}
void DeleteFramebuffers(GLsizei n, const GLuint* names) { Record("glDeleteFramebuffers", {double(n), double(names[0])}); }
void DeleteRenderbuffers(GLsizei n, const GLuint* names) { Record("glDeleteRenderbuffers", {double(n), double(names[0])}); }
void DeleteTextures(GLsizei n, const GLuint* names) { Record("glDeleteTextures", {double(n), double(names[0])}); }
void DepthFunc(GLenum f) { Record("glDepthFunc", {double(f)}); }
void DepthMask(GLboolean f) { Record("glDepthMask", {double(f)}); }
void Disable(GLenum c) { Record("glDisable", {double(c)}); }
void Enable(GLenum c) { Record("glEnable", {double(c)}); }
void FramebufferRenderbuffer(GLenum t, GLenum a, GLenum rt, GLuint r)
{
    Record("glFramebufferRenderbuffer", {double(t), double(a), double(rt), double(r)});
}
void FramebufferTexture2D(GLenum t, GLenum a, GLenum tt, GLuint n, GLint l)
{
    Record("glFramebufferTexture2D", {double(t), double(a), double(tt), double(n), double(l)});
}
void FrontFace(GLenum m) { Record("glFrontFace", {double(m)}); }
void GenNames(const char* name, GLsizei n, GLuint* out)
{
    for (GLsizei i = 0; i < n; ++i)
        out[i] = g_NextName++;
    Record(name, {double(n), double(out[0])});
}
void GenFramebuffers(GLsizei n, GLuint* out) { GenNames("glGenFramebuffers", n, out); }
void GenRenderbuffers(GLsizei n, GLuint* out) { GenNames("glGenRenderbuffers", n, out); }
void GenTextures(GLsizei n, GLuint* out) { GenNames("glGenTextures", n, out); }
GLenum GetError()
{
    Record("glGetError", {});
    return GL_NO_ERROR;
}
void GetIntegerv(GLenum p, GLint* data)
{
    Record("glGetIntegerv", {double(p)});
    *data = p == GL_MAX_TEXTURE_SIZE ? g_MaxTextureSize : 0;
}
void GetFloatv(GLenum p, GLfloat* data)
{
    Record("glGetFloatv", {double(p)});
    *data = p == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT ? 16.0f : 0.0f;
}
const GLubyte* GetString(GLenum name)
{
    Record("glGetString", {double(name)});
    switch (name) {
    case GL_VERSION: return reinterpret_cast<const GLubyte*>(g_Version.c_str());
    case GL_VENDOR: return reinterpret_cast<const GLubyte*>("Fake");
    case GL_SHADING_LANGUAGE_VERSION: return reinterpret_cast<const GLubyte*>("OpenGL ES GLSL ES 1.00");
    case GL_EXTENSIONS: return reinterpret_cast<const GLubyte*>(g_Extensions.c_str());
    default: return nullptr;
    }
}
void PixelStorei(GLenum p, GLint v) { Record("glPixelStorei", {double(p), double(v)}); }
void RenderbufferStorage(GLenum t, GLenum f, GLsizei w, GLsizei h)
{
    Record("glRenderbufferStorage", {double(t), double(f), double(w), double(h)});
}
void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) { Record("glScissor", {double(x), double(y), double(w), double(h)}); }
void StencilFunc(GLenum f, GLint r, GLuint m) { Record("glStencilFunc", {double(f), double(r), double(m)}); }
void StencilMask(GLuint m) { Record("glStencilMask", {double(m)}); }
void StencilOp(GLenum a, GLenum b, GLenum c) { Record("glStencilOp", {double(a), double(b), double(c)}); }
size_t BytesPerPixel(GLenum type)
{
    return type == GL_UNSIGNED_BYTE ? 4 : 2;
}
void TexImage2D(GLenum t, GLint l, GLint inf, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum type, const void* px)
{
    Record("glTexImage2D", {double(t), double(l), double(inf), double(w), double(h), double(b), double(f), double(type)});
    GLUpload upload{l, w, h, type, {}};
    if (px) {
        const uint8_t* bytes = static_cast<const uint8_t*>(px);
        upload.pixels.assign(bytes, bytes + size_t(w) * size_t(h) * BytesPerPixel(type));
    }
    g_Uploads.push_back(std::move(upload));
}
void TexParameterf(GLenum t, GLenum p, GLfloat v) { Record("glTexParameterf", {double(t), double(p), v}); }
void TexParameteri(GLenum t, GLenum p, GLint v) { Record("glTexParameteri", {double(t), double(p), double(v)}); }
void TexSubImage2D(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum type, const void*)
{
    Record("glTexSubImage2D", {double(t), double(l), double(x), double(y), double(w), double(h), double(f), double(type)});
}
void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) { Record("glViewport", {double(x), double(y), double(w), double(h)}); }


// Shader objects: compile and link succeed unless a failure log was set.
std::string g_CompileFailLog;
GLenum g_CompileFailStage = 0;
std::string g_LinkFailLog;
std::map<GLuint, GLenum> g_ShaderStage;
std::map<GLuint, bool> g_ShaderOk;
std::vector<FakeUniform> g_Uniforms;
std::vector<FakeDraw> g_Draws;
// Per attribute: pointer and stride last given, enabled flag.
struct Attrib {
    const void* pointer = nullptr;
    GLsizei stride = 0;
    bool enabled = false;
};
Attrib g_Attribs[16];
GLuint g_ArrayBuffer = 0;
std::vector<uint8_t> g_ReadPixels;

GLuint NewName() { return g_NextName++; }

void AttachShader(GLuint p, GLuint s) { Record("glAttachShader", {double(p), double(s)}); }
void BindBuffer(GLenum t, GLuint b)
{
    g_ArrayBuffer = b;
    Record("glBindBuffer", {double(t), double(b)});
}
void BufferData(GLenum t, GLsizeiptr size, const void*, GLenum usage)
{
    Record("glBufferData", {double(t), double(size), double(usage)});
}
void CompileShader(GLuint s)
{
    Record("glCompileShader", {double(s)});
    g_ShaderOk[s] = g_CompileFailLog.empty() || g_ShaderStage[s] != g_CompileFailStage;
}
GLuint CreateProgram()
{
    const GLuint name = NewName();
    Record("glCreateProgram", {double(name)});
    return name;
}
GLuint CreateShader(GLenum type)
{
    const GLuint name = NewName();
    g_ShaderStage[name] = type;
    Record("glCreateShader", {double(type), double(name)});
    return name;
}
void DeleteBuffers(GLsizei n, const GLuint* names) { Record("glDeleteBuffers", {double(n), double(names[0])}); }
void DeleteProgram(GLuint p) { Record("glDeleteProgram", {double(p)}); }
void DeleteShader(GLuint s) { Record("glDeleteShader", {double(s)}); }
void DepthRangef(GLfloat n, GLfloat f) { Record("glDepthRangef", {n, f}); }
void DisableVertexAttribArray(GLuint i)
{
    if (i < 16)
        g_Attribs[i].enabled = false;
    Record("glDisableVertexAttribArray", {double(i)});
}
void DrawArrays(GLenum mode, GLint first, GLsizei count)
{
    Record("glDrawArrays", {double(mode), double(first), double(count)});
    FakeDraw draw{mode, count, 0, {}};
    // The position attribute (location 0 in the fake) starts each vertex: its pointer is the
    // vertex data in client memory.
    if (g_Attribs[0].enabled && g_ArrayBuffer == 0 && g_Attribs[0].pointer) {
        draw.stride = g_Attribs[0].stride;
        const uint8_t* bytes = static_cast<const uint8_t*>(g_Attribs[0].pointer);
        draw.bytes.assign(bytes + size_t(first) * draw.stride, bytes + size_t(first + count) * draw.stride);
    }
    g_Draws.push_back(std::move(draw));
}
void EnableVertexAttribArray(GLuint i)
{
    if (i < 16)
        g_Attribs[i].enabled = true;
    Record("glEnableVertexAttribArray", {double(i)});
}
void Flush() { Record("glFlush", {}); }
void GenBuffers(GLsizei n, GLuint* out) { GenNames("glGenBuffers", n, out); }
void GetActiveUniform(GLuint p, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name)
{
    Record("glGetActiveUniform", {double(p), double(index)});
    const FakeUniform& u = g_Uniforms.at(index);
    std::snprintf(name, size_t(bufSize), "%s", u.name.c_str());
    if (length)
        *length = GLsizei(std::strlen(name));
    *size = u.size;
    *type = u.type;
}
// The fake's attribute locations: the engine's four built-in names, in a fixed order.
GLint GetAttribLocation(GLuint, const GLchar* name)
{
    static const char* const kNames[] = {"in_Position", "in_Colour", "in_TextureCoord", "in_Normal"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kNames[i]) == 0)
            return i;
    return -1;
}
void InfoLog(const std::string& log, GLsizei bufSize, GLsizei* length, GLchar* out)
{
    std::snprintf(out, size_t(bufSize), "%s", log.c_str());
    if (length)
        *length = GLsizei(std::strlen(out));
}
void GetProgramInfoLog(GLuint, GLsizei bufSize, GLsizei* length, GLchar* out) { InfoLog(g_LinkFailLog, bufSize, length, out); }
void GetProgramiv(GLuint, GLenum pname, GLint* out)
{
    switch (pname) {
    case GL_LINK_STATUS: *out = g_LinkFailLog.empty(); break;
    case GL_INFO_LOG_LENGTH: *out = GLint(g_LinkFailLog.size() + 1); break;
    case GL_ACTIVE_UNIFORMS: *out = GLint(g_Uniforms.size()); break;
    default: *out = 0; break;
    }
}
void GetShaderInfoLog(GLuint, GLsizei bufSize, GLsizei* length, GLchar* out) { InfoLog(g_CompileFailLog, bufSize, length, out); }
void GetShaderiv(GLuint s, GLenum pname, GLint* out)
{
    switch (pname) {
    case GL_COMPILE_STATUS: *out = g_ShaderOk[s]; break;
    case GL_INFO_LOG_LENGTH: *out = GLint(g_CompileFailLog.size() + 1); break;
    default: *out = 0; break;
    }
}
// Active uniforms take locations 100, 101, ... in the order set; other names have none.
GLint GetUniformLocation(GLuint, const GLchar* name)
{
    // As in GL, an array is also found by its name without "[0]".
    for (size_t i = 0; i < g_Uniforms.size(); ++i)
        if (g_Uniforms[i].name == name || g_Uniforms[i].name == std::string(name) + "[0]")
            return GLint(100 + i);
    return -1;
}
void LinkProgram(GLuint p) { Record("glLinkProgram", {double(p)}); }
void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* out)
{
    Record("glReadPixels", {double(x), double(y), double(w), double(h), double(f), double(t)});
    uint8_t* bytes = static_cast<uint8_t*>(out);
    const size_t n = size_t(w) * size_t(h) * 4;
    for (size_t i = 0; i < n; ++i)
        bytes[i] = i < g_ReadPixels.size() ? g_ReadPixels[i] : 0;
}
void ShaderSource(GLuint s, GLsizei, const GLchar* const*, const GLint*) { Record("glShaderSource", {double(s)}); }
template <typename T>
void RecordValues(const char* name, GLint location, GLsizei count, int components, const T* values)
{
    GLCall call{name, {double(location), double(count)}};
    for (GLsizei i = 0; i < count * components; ++i)
        call.args.push_back(double(values[i]));
    g_Calls.push_back(std::move(call));
}
void Uniform1i(GLint l, GLint v) { Record("glUniform1i", {double(l), double(v)}); }
void Uniform1fv(GLint l, GLsizei n, const GLfloat* v) { RecordValues("glUniform1fv", l, n, 1, v); }
void Uniform2fv(GLint l, GLsizei n, const GLfloat* v) { RecordValues("glUniform2fv", l, n, 2, v); }
void Uniform3fv(GLint l, GLsizei n, const GLfloat* v) { RecordValues("glUniform3fv", l, n, 3, v); }
void Uniform4fv(GLint l, GLsizei n, const GLfloat* v) { RecordValues("glUniform4fv", l, n, 4, v); }
void Uniform1iv(GLint l, GLsizei n, const GLint* v) { RecordValues("glUniform1iv", l, n, 1, v); }
void Uniform2iv(GLint l, GLsizei n, const GLint* v) { RecordValues("glUniform2iv", l, n, 2, v); }
void Uniform3iv(GLint l, GLsizei n, const GLint* v) { RecordValues("glUniform3iv", l, n, 3, v); }
void Uniform4iv(GLint l, GLsizei n, const GLint* v) { RecordValues("glUniform4iv", l, n, 4, v); }
void UniformMatrix2fv(GLint l, GLsizei n, GLboolean, const GLfloat* v) { RecordValues("glUniformMatrix2fv", l, n, 4, v); }
void UniformMatrix3fv(GLint l, GLsizei n, GLboolean, const GLfloat* v) { RecordValues("glUniformMatrix3fv", l, n, 9, v); }
void UniformMatrix4fv(GLint l, GLsizei n, GLboolean, const GLfloat* v) { RecordValues("glUniformMatrix4fv", l, n, 16, v); }
void UseProgram(GLuint p) { Record("glUseProgram", {double(p)}); }
void VertexAttribPointer(GLuint i, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* pointer)
{
    if (i < 16)
        g_Attribs[i] = Attrib{pointer, stride, g_Attribs[i].enabled};
    Record("glVertexAttribPointer", {double(i), double(size), double(type), double(norm), double(stride)});
}

const GLEntryPoints kFake = {
    .ActiveTexture = ActiveTexture,
    .AttachShader = AttachShader,
    .BindBuffer = BindBuffer,
    .BindFramebuffer = BindFramebuffer,
    .BindRenderbuffer = BindRenderbuffer,
    .BindTexture = BindTexture,
    .BlendFuncSeparate = BlendFuncSeparate,
    .BufferData = BufferData,
    .CheckFramebufferStatus = CheckFramebufferStatus,
    .Clear = Clear,
    .ClearColor = ClearColor,
    .ClearDepthf = ClearDepthf,
    .ClearStencil = ClearStencil,
    .ColorMask = ColorMask,
    .CompileShader = CompileShader,
    .CompressedTexImage2D = CompressedTexImage2D,
    .CreateProgram = CreateProgram,
    .CreateShader = CreateShader,
    .DeleteBuffers = DeleteBuffers,
    .DeleteFramebuffers = DeleteFramebuffers,
    .DeleteProgram = DeleteProgram,
    .DeleteRenderbuffers = DeleteRenderbuffers,
    .DeleteShader = DeleteShader,
    .DeleteTextures = DeleteTextures,
    .DepthFunc = DepthFunc,
    .DepthMask = DepthMask,
    .DepthRangef = DepthRangef,
    .Disable = Disable,
    .DisableVertexAttribArray = DisableVertexAttribArray,
    .DrawArrays = DrawArrays,
    .Enable = Enable,
    .EnableVertexAttribArray = EnableVertexAttribArray,
    .Flush = Flush,
    .FramebufferRenderbuffer = FramebufferRenderbuffer,
    .FramebufferTexture2D = FramebufferTexture2D,
    .FrontFace = FrontFace,
    .GenBuffers = GenBuffers,
    .GenFramebuffers = GenFramebuffers,
    .GenRenderbuffers = GenRenderbuffers,
    .GenTextures = GenTextures,
    .GetActiveUniform = GetActiveUniform,
    .GetAttribLocation = GetAttribLocation,
    .GetError = GetError,
    .GetFloatv = GetFloatv,
    .GetIntegerv = GetIntegerv,
    .GetProgramInfoLog = GetProgramInfoLog,
    .GetProgramiv = GetProgramiv,
    .GetShaderInfoLog = GetShaderInfoLog,
    .GetShaderiv = GetShaderiv,
    .GetString = GetString,
    .GetUniformLocation = GetUniformLocation,
    .LinkProgram = LinkProgram,
    .PixelStorei = PixelStorei,
    .ReadPixels = ReadPixels,
    .RenderbufferStorage = RenderbufferStorage,
    .Scissor = Scissor,
    .ShaderSource = ShaderSource,
    .StencilFunc = StencilFunc,
    .StencilMask = StencilMask,
    .StencilOp = StencilOp,
    .TexImage2D = TexImage2D,
    .TexParameterf = TexParameterf,
    .TexParameteri = TexParameteri,
    .TexSubImage2D = TexSubImage2D,
    .Uniform1fv = Uniform1fv,
    .Uniform1i = Uniform1i,
    .Uniform1iv = Uniform1iv,
    .Uniform2fv = Uniform2fv,
    .Uniform2iv = Uniform2iv,
    .Uniform3fv = Uniform3fv,
    .Uniform3iv = Uniform3iv,
    .Uniform4fv = Uniform4fv,
    .Uniform4iv = Uniform4iv,
    .UniformMatrix2fv = UniformMatrix2fv,
    .UniformMatrix3fv = UniformMatrix3fv,
    .UniformMatrix4fv = UniformMatrix4fv,
    .UseProgram = UseProgram,
    .VertexAttribPointer = VertexAttribPointer,
    .Viewport = Viewport,
};

} // namespace

void PrintTo(const GLCall& call, std::ostream* os)
{
    *os << call.name << "(";
    for (size_t i = 0; i < call.args.size(); ++i)
        *os << (i ? ", " : "") << call.args[i];
    *os << ")";
}

void FakeGL_Install()
{
    FakeGL_Clear();
    g_Version = "OpenGL ES 2.0 Fake";
    g_Extensions.clear();
    g_MaxTextureSize = 4096;
    g_NextName = 1;
    g_CompileFailLog.clear();
    g_LinkFailLog.clear();
    g_ShaderStage.clear();
    g_ShaderOk.clear();
    g_Uniforms.clear();
    g_ReadPixels.clear();
    for (Attrib& a : g_Attribs)
        a = Attrib{};
    g_ArrayBuffer = 0;
    GL_SetEntryPoints(kFake);
}

void FakeGL_Uninstall()
{
    GL_SetEntryPoints(GL_RealEntryPoints());
}

void FakeGL_Clear()
{
    g_Calls.clear();
    g_Uploads.clear();
    g_Draws.clear();
}

const std::vector<GLCall>& FakeGL_Calls()
{
    return g_Calls;
}

const std::vector<GLUpload>& FakeGL_Uploads()
{
    return g_Uploads;
}

std::vector<std::string> FakeGL_CallNames()
{
    std::vector<std::string> names;
    for (const GLCall& call : g_Calls)
        names.push_back(call.name);
    return names;
}

int FakeGL_Count(const std::string& name)
{
    return int(std::count_if(g_Calls.begin(), g_Calls.end(), [&](const GLCall& c) { return c.name == name; }));
}

void FakeGL_SetStrings(const char* version, const char* extensions)
{
    g_Version = version;
    g_Extensions = extensions;
}

void FakeGL_SetMaxTextureSize(int size)
{
    g_MaxTextureSize = size;
}

const std::vector<FakeDraw>& FakeGL_Draws()
{
    return g_Draws;
}

void FakeGL_FailCompile(GLenum stage, const char* log)
{
    g_CompileFailStage = stage;
    g_CompileFailLog = log;
}

void FakeGL_FailLink(const char* log)
{
    g_LinkFailLog = log;
}

void FakeGL_SetActiveUniforms(const std::vector<FakeUniform>& uniforms)
{
    g_Uniforms = uniforms;
}

void FakeGL_SetReadPixels(const std::vector<uint8_t>& pixels)
{
    g_ReadPixels = pixels;
}
