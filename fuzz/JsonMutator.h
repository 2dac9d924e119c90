// A mutator for inputs that are JSON: it changes the parsed tree (a number becomes 2^31 or
// 1e39, a key goes, a subtree is copied elsewhere, a text takes another text of the file)
// rather than the bytes, so that most inputs stay valid JSON and reach the game's own checks
// instead of the parser's. Now and then, and for inputs that are not JSON, it leaves the
// change to libFuzzer's byte mutations, which keep the parser's error paths covered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace fuzz

// Each JSON harness hands its mutations to MutateJson.
#define SALON_FUZZ_JSON_MUTATOR                                                         \
  extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, \
                                            unsigned seed) {                            \
    return fuzz::MutateJson(data, size, maxSize, seed);                                 \
  }
