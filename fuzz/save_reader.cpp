// The save reader: a mutated prefs.json opened as the game opens it (kept aside when corrupt,
// rewritten on the next change).
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "platform/base/Math.h"
#include "platform/base/Prefs.h"

using namespace platform;

SALON_FUZZ_JSON_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpGame();
  static const std::string folder = fuzz::MakeTempDir("salon-fuzz-save");
  if (folder.empty()) return 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove(entry.path(), ignored);
  std::ofstream(folder + "/prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Prefs::Open(folder);
  Prefs::SetInt("GameLevel", AddClamped(Prefs::GetInt("GameLevel", 1), 1));
  Prefs::GetInt("TotalCash");
  Prefs::Close();
  return 0;
}
