// The glTF loader on a damaged model (.gltf text or .glb bytes); its buffers may only be
// embedded, since the model's folder does not exist.
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "platform/render/GltfLoader.h"

using namespace platform;

SALON_FUZZ_JSON_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ModelData model;
  std::string error;
  LoadGltfFromMemory(std::string(reinterpret_cast<const char*>(data), size),
                     "/nonexistent-salon-models", "fuzz.gltf", model, error);
  return 0;
}
