/*
 * Turns a ShaderSource into a linked OpenGL program and keeps the locations of its uniforms. Begin
 * compiles both stages and starts the link into pending_. Finish, called directly or through Build
 * or Poll, reads the result and either moves the program to program_ or logs why it failed.
 * Uniform then looks names up in program_ and remembers the answers until the next Begin.
 */
#include "platform/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Log.h"

namespace platform {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null and is 0 when there is no log; at least one byte
  // keeps the buffer usable, and the loop below trims nulls and trailing newlines.
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

gl::Shader Compile(GLenum stage, const char* header, const char* body) {
  gl::Shader shader(glCreateShader(stage));
  // The #line directive restarts the numbering after the header, so line numbers in the driver's
  // messages count within the body.
  const char* parts[] = {header, "#line 1\n", body};
  glShaderSource(shader.Id(), 3, parts, nullptr);
  glCompileShader(shader.Id());
  return shader;
}

// Reports the stage's compile error; true when it compiled.
bool Compiled(const gl::Shader& shader, GLenum stage, const std::string& name) {
  GLint status = GL_FALSE;
  glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return true;
  Log::EngineError("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + InfoLog(shader.Id(), false));
  return false;
}

// The driver's word that a program has compiled and linked, asked without waiting.
constexpr GLenum kCompletionStatus = 0x91B1;  // GL_COMPLETION_STATUS_KHR
}  // namespace

const ShaderSource* FindShaderSource(const std::string& name) {
  for (const ShaderSource& source : AllShaderSources())
    if (name == source.name) return &source;
  return nullptr;
}

bool ShaderProgram::Build(const ShaderSource& source, const char* header) {
  Begin(source, header);
  return Finish();
}

// No status is asked for here, because a query could make the driver finish compiling first. A
// stage that fails to compile shows up later as a failed link.
void ShaderProgram::Begin(const ShaderSource& source, const char* header) {
  name_ = source.name;
  uniforms_.clear();
  // From here until a successful Finish, Valid is false, even if an earlier build had worked.
  program_.Reset();
  failed_ = false;
  vertex_ = Compile(GL_VERTEX_SHADER, header, source.vertex);
  fragment_ = Compile(GL_FRAGMENT_SHADER, header, source.fragment);
  pending_.Reset(glCreateProgram());
  glAttachShader(pending_.Id(), vertex_.Id());
  glAttachShader(pending_.Id(), fragment_.Id());
  glLinkProgram(pending_.Id());
}

bool ShaderProgram::Finish() {
  if (!pending_) return Valid();
  gl::Program program = std::move(pending_);
  const gl::Shader vertex = std::move(vertex_), fragment = std::move(fragment_);
  GLint status = GL_FALSE;
  glGetProgramiv(program.Id(), GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    // A stage that does not compile says why; only two that do and still do not fit
    // together make a link error.
    const bool vertexOk = Compiled(vertex, GL_VERTEX_SHADER, name_);
    const bool fragmentOk = Compiled(fragment, GL_FRAGMENT_SHADER, name_);
    if (vertexOk && fragmentOk)
      Log::EngineError("shader " + name_ + " does not link: " + InfoLog(program.Id(), true));
    // Keeps Begun true after a failed build, when Valid is false.
    failed_ = true;
    return false;
  }
  // A shader that is still attached outlives its deletion, so both are detached to let the driver
  // free them.
  glDetachShader(program.Id(), vertex.Id());
  glDetachShader(program.Id(), fragment.Id());
  program_ = std::move(program);
  // Samplers keep fixed units: pictures on 0, the shadow map on 1.
  Use();
  // glUniform1i writes to the program in use, hence Use first; a successful Finish therefore
  // leaves this program bound.
  if (const GLint texture = Uniform("uTexture"); texture >= 0) glUniform1i(texture, 0);
  if (const GLint shadow = Uniform("uShadowMap"); shadow >= 0) glUniform1i(shadow, 1);
  return true;
}

// False means either still compiling or failed. A failed program is not asked about again, as
// pending_ is then empty.
bool ShaderProgram::Poll(bool canAsk) {
  if (!pending_) return Valid();
  if (canAsk) {
    GLint done = GL_FALSE;
    glGetProgramiv(pending_.Id(), kCompletionStatus, &done);
    if (done != GL_TRUE) return false;
  }
  return Finish();
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it == uniforms_.end())
    it = uniforms_.emplace(name, glGetUniformLocation(program_.Id(), name)).first;
  return it->second;
}

void ShaderProgram::Set(const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform
