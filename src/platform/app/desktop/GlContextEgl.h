// GlContextEgl: an OpenGL context with no window and no display server (Mesa's surfaceless
// EGL platform), for headless drawing, tests and benchmarks. Draw into a RenderTarget.
#pragma once

#include <string>

namespace platform {

class HeadlessGlContext {
 public:
  enum class Api { OpenGl33Core, OpenGlEs30 };

  HeadlessGlContext() = default;
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

  // Makes the context and makes it current; false with the reason in error.
  bool Create(Api api, std::string& error);
  bool MakeCurrent();

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
