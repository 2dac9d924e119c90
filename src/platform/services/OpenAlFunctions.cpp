// The desktop's OpenAL functions, found in the system's library when a device is first opened.
#include "platform/services/OpenAlFunctions.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace platform::openal {

Functions functions;

bool Load() {
  static const bool loaded = [] {
    void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
#define SALON_OPENAL_FIND(name)                                                             \
  functions.name##_ = reinterpret_cast<decltype(functions.name##_)>(dlsym(library, #name)); \
  if (!functions.name##_) return false;
    SALON_OPENAL_FUNCTIONS(SALON_OPENAL_FIND)
#undef SALON_OPENAL_FIND
    return true;
  }();
  return loaded;
}

}  // namespace platform::openal
#endif
