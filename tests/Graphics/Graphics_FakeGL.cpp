// The recording GL stand-in.
#include "tests/Graphics/Graphics_FakeGL.h"

#include <algorithm>
#include <initializer_list>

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

const GLEntryPoints kFake = {
    ActiveTexture, BindFramebuffer, BindRenderbuffer, BindTexture, BlendFuncSeparate, CheckFramebufferStatus,
    Clear, ClearColor, ClearDepthf, ColorMask, CompressedTexImage2D, DeleteFramebuffers, DeleteRenderbuffers,
    DeleteTextures, DepthFunc, DepthMask, Disable, Enable, FramebufferRenderbuffer, FramebufferTexture2D,
    FrontFace, GenFramebuffers, GenRenderbuffers, GenTextures, GetError, GetIntegerv, GetFloatv, GetString,
    PixelStorei, RenderbufferStorage, Scissor, StencilFunc, StencilMask, StencilOp, TexImage2D, TexParameterf,
    TexParameteri, TexSubImage2D, Viewport,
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
