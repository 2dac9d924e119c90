// The input-script parser, and the events it accepts applied to the input state.
#include <string>

#include "FuzzSupport.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpGame();
  InputScript script;
  std::string error;
  if (script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error)) {
    Input::Reset();
    script.Apply(1e300, [](const std::string&) {});
    script.Apply(1e300, [](const std::string&) {});
    Input::EndFrame();
  }
  return 0;
}
