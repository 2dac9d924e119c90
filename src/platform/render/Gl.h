// Gl: the one place that includes OpenGL. The renderer speaks the subset shared by desktop
// OpenGL 3.3 core and WebGL2 / OpenGL ES 3.0, so the same calls build for the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
// The prototypes give each function's type. The system's GL is opened only when a window or
// --render makes a context (LoadFunctions), so that a headless run loads no GL library at
// all; the calls below go through the pointers it fills in. A GL function the engine starts
// to use goes into this list (a call to one not listed fails to link).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// The list is written once and expanded with a different X each time: Functions below makes a
// pointer member of each name, and LoadFunctions looks each one up. X brings its own semicolon or
// statements, so the entries stand without separators. A name added here also needs its #define
// further down; without it the calls would go to the prototype's symbol and not to the pointer.
// LoadFunctions fails when a single name is missing, so a name belongs here only if the engine can
// require it of every system.
#define SALON_GL_FUNCTIONS(X)         \
  X(glActiveTexture)                  \
  X(glAttachShader)                   \
  X(glBindBuffer)                     \
  X(glBindFramebuffer)                \
  X(glBindRenderbuffer)               \
  X(glBindTexture)                    \
  X(glBindVertexArray)                \
  X(glBlendFuncSeparate)              \
  X(glBlitFramebuffer)                \
  X(glBufferData)                     \
  X(glCheckFramebufferStatus)         \
  X(glClear)                          \
  X(glClearColor)                     \
  X(glClearDepthf)                    \
  X(glColorMask)                      \
  X(glCompileShader)                  \
  X(glCreateProgram)                  \
  X(glCreateShader)                   \
  X(glCullFace)                       \
  X(glDeleteBuffers)                  \
  X(glDeleteFramebuffers)             \
  X(glDeleteProgram)                  \
  X(glDeleteRenderbuffers)            \
  X(glDeleteShader)                   \
  X(glDeleteTextures)                 \
  X(glDeleteVertexArrays)             \
  X(glDepthFunc)                      \
  X(glDepthMask)                      \
  X(glDetachShader)                   \
  X(glDisable)                        \
  X(glDrawArrays)                     \
  X(glDrawArraysInstanced)            \
  X(glDrawBuffers)                    \
  X(glDrawElements)                   \
  X(glDrawElementsInstanced)          \
  X(glEnable)                         \
  X(glEnableVertexAttribArray)        \
  X(glFinish)                         \
  X(glFramebufferRenderbuffer)        \
  X(glFramebufferTexture2D)           \
  X(glFrontFace)                      \
  X(glGenBuffers)                     \
  X(glGenFramebuffers)                \
  X(glGenRenderbuffers)               \
  X(glGenTextures)                    \
  X(glGenVertexArrays)                \
  X(glGenerateMipmap)                 \
  X(glGetProgramInfoLog)              \
  X(glGetProgramiv)                   \
  X(glGetShaderInfoLog)               \
  X(glGetShaderiv)                    \
  X(glGetUniformLocation)             \
  X(glLinkProgram)                    \
  X(glPixelStorei)                    \
  X(glPolygonOffset)                  \
  X(glReadBuffer)                     \
  X(glReadPixels)                     \
  X(glRenderbufferStorageMultisample) \
  X(glShaderSource)                   \
  X(glTexImage2D)                     \
  X(glTexParameteri)                  \
  X(glTexSubImage2D)                  \
  X(glUniform1f)                      \
  X(glUniform1i)                      \
  X(glUniform2f)                      \
  X(glUniform3f)                      \
  X(glUniform4f)                      \
  X(glUniformMatrix4fv)               \
  X(glUseProgram)                     \
  X(glVertexAttribDivisor)            \
  X(glVertexAttribPointer)            \
  X(glViewport)

namespace platform::gl {
// Each member is null until LoadFunctions has found it, so a GL call made earlier goes through a
// null pointer. LoadFunctions stops at the first name it cannot find: the members before it are
// then filled and the rest still null, so its result must be checked before any GL call. The
// struct has to stand above the #defines below, because ::name in a member's type must still mean
// the GL prototype; once glClear is a macro it would be replaced there as well.
struct Functions {
// For glClear this gives decltype(&::glClear) glClear_ = nullptr, so the pointer's type comes from
// the GL header and need not be written by hand.
#define SALON_GL_POINTER(name) decltype(&::name) name##_ = nullptr;
  SALON_GL_FUNCTIONS(SALON_GL_POINTER)
#undef SALON_GL_POINTER
};
// One table for the whole program, defined in GlFunctions.cpp. LoadFunctions returns at once after
// its first success, so contexts made later call through the same pointers.
extern Functions functions;
// Opens the system's GL (once) and finds every function above; false, with the reason, when
// it cannot. The contexts call it when they are made.
bool LoadFunctions(std::string& error);
}  // namespace platform::gl

// clang-format off
#define glActiveTexture platform::gl::functions.glActiveTexture_
// Code that includes this header writes plain GL calls: glAttachShader(program, shader) becomes
// platform::gl::functions.glAttachShader_(program, shader). The macros take no arguments, so they
// also replace a name used without a call, and they ignore namespaces. The underscore keeps member
// names apart from macro names, so a member can be written out without being replaced again.
// LoadFunctions can still use the list after these lines because it touches each name only through
// # and ##, which take it unexpanded.
#define glAttachShader platform::gl::functions.glAttachShader_
#define glBindBuffer platform::gl::functions.glBindBuffer_
#define glBindFramebuffer platform::gl::functions.glBindFramebuffer_
#define glBindRenderbuffer platform::gl::functions.glBindRenderbuffer_
#define glBindTexture platform::gl::functions.glBindTexture_
#define glBindVertexArray platform::gl::functions.glBindVertexArray_
#define glBlendFuncSeparate platform::gl::functions.glBlendFuncSeparate_
#define glBlitFramebuffer platform::gl::functions.glBlitFramebuffer_
#define glBufferData platform::gl::functions.glBufferData_
#define glCheckFramebufferStatus platform::gl::functions.glCheckFramebufferStatus_
#define glClear platform::gl::functions.glClear_
#define glClearColor platform::gl::functions.glClearColor_
// Desktop GL's older glClearDepth takes a double and does not exist in ES; the float form is the
// one both builds share.
#define glClearDepthf platform::gl::functions.glClearDepthf_
#define glColorMask platform::gl::functions.glColorMask_
#define glCompileShader platform::gl::functions.glCompileShader_
#define glCreateProgram platform::gl::functions.glCreateProgram_
#define glCreateShader platform::gl::functions.glCreateShader_
#define glCullFace platform::gl::functions.glCullFace_
#define glDeleteBuffers platform::gl::functions.glDeleteBuffers_
#define glDeleteFramebuffers platform::gl::functions.glDeleteFramebuffers_
#define glDeleteProgram platform::gl::functions.glDeleteProgram_
#define glDeleteRenderbuffers platform::gl::functions.glDeleteRenderbuffers_
#define glDeleteShader platform::gl::functions.glDeleteShader_
#define glDeleteTextures platform::gl::functions.glDeleteTextures_
#define glDeleteVertexArrays platform::gl::functions.glDeleteVertexArrays_
#define glDepthFunc platform::gl::functions.glDepthFunc_
#define glDepthMask platform::gl::functions.glDepthMask_
#define glDetachShader platform::gl::functions.glDetachShader_
#define glDisable platform::gl::functions.glDisable_
#define glDrawArrays platform::gl::functions.glDrawArrays_
#define glDrawArraysInstanced platform::gl::functions.glDrawArraysInstanced_
#define glDrawBuffers platform::gl::functions.glDrawBuffers_
#define glDrawElements platform::gl::functions.glDrawElements_
#define glDrawElementsInstanced platform::gl::functions.glDrawElementsInstanced_
#define glEnable platform::gl::functions.glEnable_
#define glEnableVertexAttribArray platform::gl::functions.glEnableVertexAttribArray_
#define glFinish platform::gl::functions.glFinish_
#define glFramebufferRenderbuffer platform::gl::functions.glFramebufferRenderbuffer_
#define glFramebufferTexture2D platform::gl::functions.glFramebufferTexture2D_
#define glFrontFace platform::gl::functions.glFrontFace_
#define glGenBuffers platform::gl::functions.glGenBuffers_
#define glGenFramebuffers platform::gl::functions.glGenFramebuffers_
#define glGenRenderbuffers platform::gl::functions.glGenRenderbuffers_
#define glGenTextures platform::gl::functions.glGenTextures_
#define glGenVertexArrays platform::gl::functions.glGenVertexArrays_
#define glGenerateMipmap platform::gl::functions.glGenerateMipmap_
#define glGetProgramInfoLog platform::gl::functions.glGetProgramInfoLog_
#define glGetProgramiv platform::gl::functions.glGetProgramiv_
#define glGetShaderInfoLog platform::gl::functions.glGetShaderInfoLog_
#define glGetShaderiv platform::gl::functions.glGetShaderiv_
#define glGetUniformLocation platform::gl::functions.glGetUniformLocation_
#define glLinkProgram platform::gl::functions.glLinkProgram_
#define glPixelStorei platform::gl::functions.glPixelStorei_
#define glPolygonOffset platform::gl::functions.glPolygonOffset_
#define glReadBuffer platform::gl::functions.glReadBuffer_
#define glReadPixels platform::gl::functions.glReadPixels_
#define glRenderbufferStorageMultisample platform::gl::functions.glRenderbufferStorageMultisample_
#define glShaderSource platform::gl::functions.glShaderSource_
#define glTexImage2D platform::gl::functions.glTexImage2D_
#define glTexParameteri platform::gl::functions.glTexParameteri_
#define glTexSubImage2D platform::gl::functions.glTexSubImage2D_
#define glUniform1f platform::gl::functions.glUniform1f_
#define glUniform1i platform::gl::functions.glUniform1i_
#define glUniform2f platform::gl::functions.glUniform2f_
#define glUniform3f platform::gl::functions.glUniform3f_
#define glUniform4f platform::gl::functions.glUniform4f_
#define glUniformMatrix4fv platform::gl::functions.glUniformMatrix4fv_
#define glUseProgram platform::gl::functions.glUseProgram_
#define glVertexAttribDivisor platform::gl::functions.glVertexAttribDivisor_
#define glVertexAttribPointer platform::gl::functions.glVertexAttribPointer_
#define glViewport platform::gl::functions.glViewport_
// clang-format on
#endif

namespace platform::gl {

// The line every shader body is compiled behind: desktop GLSL 3.30 or GLSL ES 3.00.
inline const char* DefaultShaderHeader() {
#ifdef __EMSCRIPTEN__
  // The #version line has to come first in the source, so a shader body must not bring its own. ES
  // gives fragment shaders no default precision for float, and gives sampler2DShadow none in
  // either stage; without the two precision lines, bodies that use them would not compile.
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

// The ES header, for checking on the desktop that every shader also builds for the browser.
inline const char* EsShaderHeader() {
  // This is the same text as the browser branch of DefaultShaderHeader. The two must change
  // together, or the desktop check compiles against a header the browser does not get.
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

}  // namespace platform::gl
