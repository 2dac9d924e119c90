// Gl: the one place that includes OpenGL. The renderer speaks the subset shared by desktop
// OpenGL 3.3 core and WebGL2 / OpenGL ES 3.0, so the same calls build for the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
// Mesa (and every desktop driver through GLVND) exports the 3.3 entry points directly, so no
// loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace platform::gl {

// The line every shader body is compiled behind: desktop GLSL 3.30 or GLSL ES 3.00.
inline const char* DefaultShaderHeader() {
#ifdef __EMSCRIPTEN__
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

// The ES header, for checking on the desktop that every shader also builds for the browser.
inline const char* EsShaderHeader() {
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

}  // namespace platform::gl
