// The desktop's GL functions, found in the system's GL library when a context is first made.
#include "platform/render/Gl.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace platform::gl {

Functions functions;

bool LoadFunctions(std::string& error) {
  static bool loaded = false;
  if (loaded) return true;
  // GLVND's dispatch library serves GLX and EGL contexts alike; older systems have libGL.
  void* library = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!library) library = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    error = "cannot load the system's OpenGL (libOpenGL.so.0 or libGL.so.1)";
    return false;
  }
#define SALON_GL_FIND(name)                                                                 \
  functions.name##_ = reinterpret_cast<decltype(functions.name##_)>(dlsym(library, #name)); \
  if (!functions.name##_) {                                                                 \
    error = "the system's OpenGL has no " #name;                                            \
    return false;                                                                           \
  }
  SALON_GL_FUNCTIONS(SALON_GL_FIND)
#undef SALON_GL_FIND
  loaded = true;
  return true;
}

}  // namespace platform::gl
#endif
