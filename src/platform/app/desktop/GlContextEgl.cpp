/*
 * Makes an OpenGL context that has neither window nor surface, calling EGL through pointers looked
 * up at run time so that the program starts on systems without the library. Create loads the
 * pointers, opens Mesa's surfaceless display, binds the wanted API, makes the context current and
 * last loads the GL functions. The pointer table is shared by all contexts and filled once, while
 * each HeadlessGlContext owns its display and context handles. A step that fails leaves what was
 * already opened to the destructor.
 */
#include "platform/app/desktop/GlContextEgl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/render/Gl.h"

// EGL is opened only when an offscreen context is first made, like GL itself.
#define SALON_EGL_FUNCTIONS(X) \
  X(eglBindAPI)                \
  X(eglCreateContext)          \
  X(eglDestroyContext)         \
  X(eglGetProcAddress)         \
  X(eglInitialize)             \
  X(eglMakeCurrent)            \
  X(eglQueryString)            \
  X(eglTerminate)

namespace platform {

namespace {
struct EglFunctions {
// decltype takes the type from EGL's header without needing the symbol at link time. This must
// stay above the defines further down, which would turn ::eglInitialize into ::egl.eglInitialize_
// and break the declaration.
#define SALON_EGL_POINTER(name) decltype(&::name) name##_ = nullptr;
  SALON_EGL_FUNCTIONS(SALON_EGL_POINTER)
#undef SALON_EGL_POINTER
};
EglFunctions egl;

// A failed load leaves loaded false, so the next call tries again from the start. The library is
// never closed, because the pointers have to stay valid for the rest of the process.
bool LoadEgl(std::string& error) {
  static bool loaded = false;
  if (loaded) return true;
  void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    error = "cannot load the system's EGL (libEGL.so.1)";
    return false;
  }
#define SALON_EGL_FIND(name)                                                    \
  egl.name##_ = reinterpret_cast<decltype(egl.name##_)>(dlsym(library, #name)); \
  if (!egl.name##_) {                                                           \
    error = "the system's EGL has no " #name;                                   \
    return false;                                                               \
  }
  SALON_EGL_FUNCTIONS(SALON_EGL_FIND)
#undef SALON_EGL_FIND
  loaded = true;
  return true;
}
}  // namespace

// clang-format off
#define eglBindAPI egl.eglBindAPI_
#define eglCreateContext egl.eglCreateContext_
#define eglDestroyContext egl.eglDestroyContext_
#define eglGetProcAddress egl.eglGetProcAddress_
#define eglInitialize egl.eglInitialize_
#define eglMakeCurrent egl.eglMakeCurrent_
#define eglQueryString egl.eglQueryString_
#define eglTerminate egl.eglTerminate_
// clang-format on

namespace {
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  // Only a whole word counts: a match must start the list or follow a space, and end at a space or
  // the terminator. A longer name that merely contains the wanted one is stepped over and the
  // search goes on behind it.
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name))
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  return false;
}
}  // namespace

HeadlessGlContext::~HeadlessGlContext() {
  if (!display_) return;
  auto display = static_cast<EGLDisplay>(display_);
  // EGL puts off destroying a context while it is current, so it is released first; the display
  // goes last because the context belongs to it.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

bool HeadlessGlContext::Create(Api api, std::string& error) {
  if (!LoadEgl(error)) return false;
  // Asking with no display returns the client extensions, which tell whether the surfaceless
  // platform exists before any display is opened.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (Mesa's EGL is needed)";
    return false;
  }
  const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return false;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    error = "cannot open the surfaceless EGL display";
    return false;
  }
  // Stored only once initialisation has succeeded, so the destructor never terminates a display
  // that was not opened.
  display_ = display;
  const bool es = api == Api::OpenGlEs30;
  // The bound API decides which kind of context eglCreateContext makes, so this has to come first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    error = es ? "EGL cannot bind OpenGL ES" : "EGL cannot bind desktop OpenGL";
    return false;
  }
  const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
  // With no surface to match, the context needs no framebuffer configuration.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                        es ? esAttributes : desktopAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = es ? "EGL cannot make an OpenGL ES 3.0 context"
               : "EGL cannot make an OpenGL 3.3 core context";
    return false;
  }
  context_ = context;
  if (!MakeCurrent()) {
    error = "EGL cannot make the context current";
    return false;
  }
  return gl::LoadFunctions(error);
}

bool HeadlessGlContext::MakeCurrent() {
  return display_ && context_ &&
         eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_));
}

}  // namespace platform
