/*
 * Opens a GLFW window with an OpenGL 3.3 core context and turns its events into calls on Input and
 * Screen. GLFW is reached through pointers that Open looks up at run time, so Open has to succeed
 * before the other calls do useful work. PollEvents is where input enters: GLFW runs the static
 * callbacks inside it, and those that need the Window find it through the pointer stored in the
 * GLFW window. The framebuffer size is kept here and passed to Screen, and PointerAt uses it to
 * scale the cursor.
 */
#include "platform/app/desktop/WindowGlfw.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include <algorithm>
#include <optional>

#include "platform/base/Math.h"
#include "platform/base/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"

// GLFW (and with it the display's libraries) is opened only when a window is, so that a
// headless run never loads them.
#define SALON_GLFW_FUNCTIONS(X)     \
  X(glfwCreateWindow)               \
  X(glfwDestroyWindow)              \
  X(glfwGetCursorPos)               \
  X(glfwGetFramebufferSize)         \
  X(glfwGetMouseButton)             \
  X(glfwGetPrimaryMonitor)          \
  X(glfwGetVideoMode)               \
  X(glfwGetWindowSize)              \
  X(glfwGetWindowUserPointer)       \
  X(glfwInit)                       \
  X(glfwMakeContextCurrent)         \
  X(glfwPollEvents)                 \
  X(glfwSetCursorPosCallback)       \
  X(glfwSetErrorCallback)           \
  X(glfwSetFramebufferSizeCallback) \
  X(glfwSetKeyCallback)             \
  X(glfwSetMouseButtonCallback)     \
  X(glfwSetWindowFocusCallback)     \
  X(glfwSetWindowUserPointer)       \
  X(glfwSwapBuffers)                \
  X(glfwSwapInterval)               \
  X(glfwTerminate)                  \
  X(glfwWindowHint)                 \
  X(glfwWindowShouldClose)

namespace platform {

namespace {
struct GlfwFunctions {
// The types come from GLFW's header and no symbol is linked. The table has to precede the defines
// below, or ::glfwInit would expand into a member access and fail to compile.
#define SALON_GLFW_POINTER(name) decltype(&::name) name##_ = nullptr;
  SALON_GLFW_FUNCTIONS(SALON_GLFW_POINTER)
#undef SALON_GLFW_POINTER
};
GlfwFunctions glfw;

// Stops at the first missing function and names it in the message. Pointers found up to then stay
// in the table, but loaded stays false, so a later call looks them all up again.
bool LoadGlfw(std::string& error) {
  static bool loaded = false;
  if (loaded) return true;
  void* library = dlopen("libglfw.so.3", RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    error = "cannot load GLFW (libglfw.so.3)";
    return false;
  }
#define SALON_GLFW_FIND(name)                                                     \
  glfw.name##_ = reinterpret_cast<decltype(glfw.name##_)>(dlsym(library, #name)); \
  if (!glfw.name##_) {                                                            \
    error = "GLFW has no " #name;                                                 \
    return false;                                                                 \
  }
  SALON_GLFW_FUNCTIONS(SALON_GLFW_FIND)
#undef SALON_GLFW_FIND
  loaded = true;
  return true;
}
}  // namespace

// clang-format off
#define glfwCreateWindow glfw.glfwCreateWindow_
#define glfwDestroyWindow glfw.glfwDestroyWindow_
#define glfwGetCursorPos glfw.glfwGetCursorPos_
#define glfwGetFramebufferSize glfw.glfwGetFramebufferSize_
#define glfwGetMouseButton glfw.glfwGetMouseButton_
#define glfwGetPrimaryMonitor glfw.glfwGetPrimaryMonitor_
#define glfwGetVideoMode glfw.glfwGetVideoMode_
#define glfwGetWindowSize glfw.glfwGetWindowSize_
#define glfwGetWindowUserPointer glfw.glfwGetWindowUserPointer_
#define glfwInit glfw.glfwInit_
#define glfwMakeContextCurrent glfw.glfwMakeContextCurrent_
#define glfwPollEvents glfw.glfwPollEvents_
#define glfwSetCursorPosCallback glfw.glfwSetCursorPosCallback_
#define glfwSetErrorCallback glfw.glfwSetErrorCallback_
#define glfwSetFramebufferSizeCallback glfw.glfwSetFramebufferSizeCallback_
#define glfwSetKeyCallback glfw.glfwSetKeyCallback_
#define glfwSetMouseButtonCallback glfw.glfwSetMouseButtonCallback_
#define glfwSetWindowFocusCallback glfw.glfwSetWindowFocusCallback_
#define glfwSetWindowUserPointer glfw.glfwSetWindowUserPointer_
#define glfwSwapBuffers glfw.glfwSwapBuffers_
#define glfwSwapInterval glfw.glfwSwapInterval_
#define glfwTerminate glfw.glfwTerminate_
#define glfwWindowHint glfw.glfwWindowHint_
#define glfwWindowShouldClose glfw.glfwWindowShouldClose_
// clang-format on

namespace {
// GLFW hands its error text to a callback, so the latest one is kept here for the messages Open
// builds.
std::string lastGlfwError;
void OnGlfwError(int, const char* description) {
  lastGlfwError = description ? description : "";
}

// Letters are mapped by subtraction, which holds only while the first 26 values of Key are A to Z
// in order: C gives 67 - 65 = 2, the third value. Both Enter keys become the same Key, and a key
// without a counterpart gives nullopt, which OnKey ignores.
std::optional<Key> KeyFromGlfw(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(key - GLFW_KEY_A);
  switch (key) {
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_SPACE:
      return Key::Space;
    case GLFW_KEY_ENTER:
      return Key::Enter;
    case GLFW_KEY_KP_ENTER:
      return Key::Enter;
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// The pointer is the one Open stores, so the Window must stay at the same address for as long as
// its GLFW window lives.
Window& Of(GLFWwindow* window) {
  return *static_cast<Window*>(glfwGetWindowUserPointer(window));
}
}  // namespace

// The two tests are separate because Open can fail after starting GLFW but before there is a
// window. The window goes first, as terminating GLFW destroys whatever windows remain.
Window::~Window() {
  if (window_) glfwDestroyWindow(window_);
  if (initialised_) glfwTerminate();
}

bool Window::Open(const WindowConfig& config, std::string& error) {
  if (!LoadGlfw(error)) return false;
  // Set before glfwInit, which GLFW allows, so that the reason for a failed start is caught too.
  glfwSetErrorCallback(&OnGlfwError);
  if (!glfwInit()) {
    error = "cannot start GLFW (no display?): " + lastGlfwError;
    return false;
  }
  initialised_ = true;
  // Hints affect windows created after them, so all of them precede glfwCreateWindow.
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, config.samples);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  // Full screen takes the monitor's current mode and ignores the configured size, so the display
  // need not change resolution. If no primary monitor is reported, the null pointer leads to an
  // ordinary window of the configured size.
  GLFWmonitor* monitor = config.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  int width = config.width, height = config.height;
  if (monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    width = mode->width;
    height = mode->height;
  }
  window_ = glfwCreateWindow(width, height, config.title.c_str(), monitor, nullptr);
  if (!window_) {
    error = "cannot open a window with OpenGL 3.3: " + lastGlfwError;
    return false;
  }
  // Must precede the callbacks below, which reach this object through it.
  glfwSetWindowUserPointer(window_, this);
  // The swap interval applies to the current context, so the context is made current before it is
  // set.
  glfwMakeContextCurrent(window_);
  if (!gl::LoadFunctions(error)) return false;
  glfwSwapInterval(config.vsync ? 1 : 0);
  glfwSetFramebufferSizeCallback(window_, &OnFramebufferSize);
  glfwSetCursorPosCallback(window_, &OnCursor);
  glfwSetMouseButtonCallback(window_, &OnMouseButton);
  glfwSetKeyCallback(window_, &OnKey);
  glfwSetWindowFocusCallback(window_, &OnFocus);
  // The size callback reports changes only, so the starting size is read directly; without this
  // Screen would not learn it until the first resize.
  glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
  Screen::SetPixelSize(framebufferWidth_, framebufferHeight_);
  return true;
}

void Window::PollEvents() {
  glfwPollEvents();
}
// Without a window the answer is true, so a loop on this condition ends at once and never swaps a
// missing window.
bool Window::ShouldClose() const {
  return !window_ || glfwWindowShouldClose(window_);
}
void Window::SwapBuffers() {
  glfwSwapBuffers(window_);
}

void Window::OnFramebufferSize(GLFWwindow* window, int width, int height) {
  Window& self = Of(window);
  // A minimised window can report 0 by 0; the floor of 1 keeps the sizes given to Screen and the
  // renderer positive.
  self.framebufferWidth_ = std::max(1, width);
  self.framebufferHeight_ = std::max(1, height);
  Screen::SetPixelSize(self.framebufferWidth_, self.framebufferHeight_);
}

void Window::PointerAt(double x, double y) const {
  // Cursor coordinates are window units; the picture may have more pixels (HiDPI).
  int windowWidth = 1, windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  // With a window 540 units wide and a framebuffer of 1080 pixels, x = 270 becomes 270 * 1080 /
  // 540 = 540 pixels. The floor of 1 under the division guards against a window of no width.
  const float px = static_cast<float>(x) * static_cast<float>(framebufferWidth_) /
                   static_cast<float>(std::max(1, windowWidth));
  const float py = static_cast<float>(y) * static_cast<float>(framebufferHeight_) /
                   static_cast<float>(std::max(1, windowHeight));
  const Vec2 reference = Screen::PixelsToReference({px, py});
  // The button's state is read here and not passed in, so moving with the button held sends
  // PointerPress again at each new position, and moving without it sends PointerMove.
  if (glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS)
    Input::PointerPress(reference);
  else
    Input::PointerMove(reference);
}

void Window::OnCursor(GLFWwindow* window, double x, double y) {
  Of(window).PointerAt(x, y);
}

void Window::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  Of(window).PointerAt(x, y);  // a press lands where the cursor is
  // GLFW updates the button's state before calling back, so on a release PointerAt has just sent a
  // move to the final position, and the release then happens there.
  if (action == GLFW_RELEASE) Input::PointerRelease();
}

void Window::OnKey(GLFWwindow*, int key, int, int action, int) {
  const std::optional<Key> mapped = KeyFromGlfw(key);
  if (!mapped) return;
  // Auto-repeat arrives as a third action, GLFW_REPEAT, which matches neither test, so a held key
  // is pressed once.
  if (action == GLFW_PRESS) Input::PressKey(*mapped);
  if (action == GLFW_RELEASE) Input::ReleaseKey(*mapped);
}

void Window::OnFocus(GLFWwindow*, int focused) {
  if (focused) return;
  // Keys and buttons released while away would otherwise stay held.
  Input::PointerRelease();
  // Runs through every value below Key::Count without asking which are held, so a key added to the
  // enum before Count is covered as well.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::ReleaseKey(static_cast<Key>(k));
}

}  // namespace platform
