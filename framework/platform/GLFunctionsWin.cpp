// The OpenGL functions beyond version 1.1 that NanoVG's OpenGL 2 renderer and our framebuffer
// objects call. opengl32 exports version 1.1 only; the rest is the driver's, found through
// wglGetProcAddress with a context current. Each is defined here under its own name and
// calls the driver's function, so the code that calls them compiles as on Linux, where
// Mesa exports them (GL_GLEXT_PROTOTYPES).
#include "GLFunctions.h"

#include <cstdint>
#include <cstring>

#include "Win32Api.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

// return type, name, parameters, arguments
#define ORVEL_GL_FUNCTIONS(X) \
  X(void, glActiveTexture, (GLenum texture), (texture)) \
  X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader)) \
  X(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar *name), (program, index, name)) \
  X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
  X(void, glBlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, \
    GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), \
    (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
  X(void, glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), \
    (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage), \
    (target, size, data, usage)) \
  X(GLenum, glCheckFramebufferStatus, (GLenum target), (target)) \
  X(void, glCompileShader, (GLuint shader), (shader)) \
  X(GLuint, glCreateProgram, (), ()) \
  X(GLuint, glCreateShader, (GLenum type), (type)) \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint *buffers), (n, buffers)) \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
  X(void, glDeleteProgram, (GLuint program), (program)) \
  X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
  X(void, glDeleteShader, (GLuint shader), (shader)) \
  X(void, glDisableVertexAttribArray, (GLuint index), (index)) \
  X(void, glEnableVertexAttribArray, (GLuint index), (index)) \
  X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), \
    (target, attachment, renderbuffertarget, renderbuffer)) \
  X(void, glGenBuffers, (GLsizei n, GLuint *buffers), (n, buffers)) \
  X(void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
  X(void, glGenRenderbuffers, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
  X(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei *length, GLchar *infoLog), \
    (program, bufSize, length, infoLog)) \
  X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint *params), (program, pname, params)) \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog), \
    (shader, bufSize, length, infoLog)) \
  X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint *params), (shader, pname, params)) \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar *name), (program, name)) \
  X(void, glLinkProgram, (GLuint program), (program)) \
  X(void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), \
    (target, internalformat, width, height)) \
  X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar *const *string, const GLint *length), \
    (shader, count, string, length)) \
  X(void, glStencilOpSeparate, (GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass), \
    (face, sfail, dpfail, dppass)) \
  X(void, glUniform1i, (GLint location, GLint v0), (location, v0)) \
  X(void, glUniform2fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
  X(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat *value), (location, count, value)) \
  X(void, glUseProgram, (GLuint program), (program)) \
  X(void, glVertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer), \
    (index, size, type, normalized, stride, pointer))

namespace iplug {
namespace {

struct Functions {
#define ORVEL_GL_POINTER(type, name, parameters, arguments) decltype(&::name) name = nullptr;
  ORVEL_GL_FUNCTIONS(ORVEL_GL_POINTER)
#undef ORVEL_GL_POINTER
};

Functions gFunctions;

// The driver's function of that name; false when it has none. wglGetProcAddress answers
// some drivers' missing functions with small numbers instead of null.
template <typename Function>
bool Load(const char* name, Function& function) {
  const PROC address = ::wglGetProcAddress(name);
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  if (value <= 3 || value == static_cast<std::uintptr_t>(-1)) return false;
  std::memcpy(&function, &address, sizeof function);
  return true;
}

}  // namespace

bool LoadGLFunctions() {
  Functions loaded;
  bool all = true;
#define ORVEL_GL_LOAD(type, name, parameters, arguments) all = Load(#name, loaded.name) && all;
  ORVEL_GL_FUNCTIONS(ORVEL_GL_LOAD)
#undef ORVEL_GL_LOAD
  if (all) gFunctions = loaded;
  return all;
}

}  // namespace iplug

extern "C" {
#define ORVEL_GL_FORWARD(type, name, parameters, arguments) \
  type APIENTRY name parameters { return iplug::gFunctions.name arguments; }
ORVEL_GL_FUNCTIONS(ORVEL_GL_FORWARD)
#undef ORVEL_GL_FORWARD
}
