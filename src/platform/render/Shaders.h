// Shaders: GLSL programs built from one body for both targets. Each body is written once in
// the common subset of GLSL 3.30 and GLSL ES 3.00; the version line (and the ES precision
// lines) go in front when it is compiled. A program that fails to build reports its name
// and the driver's message as an engine error.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/GlObjects.h"

namespace platform {

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

// Every program the renderer uses: "mesh", "outline", "shadow", "sky", "ui", "particle".
const std::vector<ShaderSource>& AllShaderSources();
const ShaderSource* FindShaderSource(const std::string& name);

class ShaderProgram {
 public:
  // Compiles and links; false (logged with the shader's name) when the driver refuses.
  bool Build(const ShaderSource& source, const char* header = gl::DefaultShaderHeader());
  // Build in two halves, so that the driver compiles while the game goes on: Begin hands
  // the sources over and asks nothing back; Finish waits for the result and reports it as
  // Build does.
  void Begin(const ShaderSource& source, const char* header = gl::DefaultShaderHeader());
  bool Finish();
  bool Begun() const { return static_cast<bool>(pending_) || Valid() || failed_; }
  // After Begin: whether the program can be used now. With canAsk (the driver has
  // KHR_parallel_shader_compile) a program still compiling answers false at once; without,
  // it finishes first.
  bool Poll(bool canAsk);
  bool Valid() const { return static_cast<bool>(program_); }
  const std::string& Name() const { return name_; }
  GLuint Id() const { return program_.Id(); }

  void Use() const { glUseProgram(program_.Id()); }
  // The uniform's location (-1 if the program has none by that name); looked up once.
  GLint Uniform(const char* name);
  void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
  void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
  void Set(const char* name, const Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const glm::mat4& m);

 private:
  gl::Program program_;
  // Between Begin and Finish.
  gl::Program pending_;
  gl::Shader vertex_, fragment_;
  bool failed_ = false;  // Finish found it broken (and said so)
  std::string name_;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform
