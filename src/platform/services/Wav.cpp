/*
 * Builds a complete WAV file in memory, a 44-byte header followed by one 16-bit value a sample,
 * and hands the bytes to Files to be written.
 */
#include "platform/services/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/Files.h"

namespace platform {

namespace {
// Appends the low bytes of value, least significant first, as RIFF requires: 44100 in four bytes
// becomes 44 AC 00 00.
void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
}  // namespace

std::string EncodeWav16(const std::vector<float>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const auto rate = static_cast<uint32_t>(sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts the bytes after this field: two samples give 4 data bytes, so 40 here.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);        // the format chunk's size
  Put(out, 1, 2);         // PCM
  Put(out, 1, 2);         // mono
  Put(out, rate, 4);      // samples a second
  Put(out, rate * 2, 4);  // bytes a second
  Put(out, 2, 2);         // bytes a frame
  Put(out, 16, 2);        // bits a sample
  out += "data";
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // Clipping before scaling keeps the result within -32767..32767, which int16_t holds.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xffff, 2);
  }
  return out;
}

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                std::string& error) {
  return Files::WriteTextAtomic(path, EncodeWav16(samples, sampleRate), &error);
}

}  // namespace platform
