// Wav: sounds as 16-bit mono WAV files, for listening to them outside the game.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The WAV file's bytes: samples in -1..1 (beyond is clipped) at sampleRate.
std::string EncodeWav16(const std::vector<float>& samples, int sampleRate);
// Writes them to path; false with the reason in error.
bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate,
                std::string& error);

}  // namespace platform
