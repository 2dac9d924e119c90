// WindowGlfw: the desktop window (GLFW) with its OpenGL 3.3 core context. It feeds the
// engine's input between frames: the mouse is the primary pointer, given in reference pixels
// from the top-left corner (window pixels through the canvas's scale-to-fit); letters,
// arrows, space, enter and escape are keys. It keeps Screen's pixel size in step with the
// window.
#pragma once

#include <string>

struct GLFWwindow;

namespace platform {

struct WindowConfig {
  std::string title = "salon";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  int samples = 4;  // multisampling for smooth edges
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current; false with the reason in error.
  bool Open(const WindowConfig& config, std::string& error);
  // Handles the window's events (input, resizing, closing).
  void PollEvents();
  bool ShouldClose() const;
  void SwapBuffers();
  int FramebufferWidth() const { return framebufferWidth_; }
  int FramebufferHeight() const { return framebufferHeight_; }

 private:
  static void OnFramebufferSize(GLFWwindow* window, int width, int height);
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  // Window coordinates to reference pixels (top-left origin).
  void PointerAt(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  bool initialised_ = false;
  int framebufferWidth_ = 1, framebufferHeight_ = 1;
};

}  // namespace platform
