#include "platform/base/Prefs.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Files.h"
#include "platform/base/Log.h"

namespace platform {

namespace {
struct PrefsState {
  std::string dataDir;
  std::map<std::string, int32_t> values;
};
PrefsState& state() {
  static PrefsState s;
  return s;
}
std::string PrefsPath() {
  return Files::Join(state().dataDir, "prefs.json");
}

// The stored values, or false when the text is not an object of 32-bit integers.
bool Parse(const std::string& text, std::map<std::string, int32_t>& values) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_number_integer()) return false;
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return false;
    values[it.key()] = static_cast<int32_t>(value);
  }
  return true;
}
}  // namespace

std::string Prefs::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Files::Join(xdg, "salon");
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Join(home, ".local/share/salon");
  return "salon-data";
}

void Prefs::Open(const std::string& dataDir) {
  PrefsState& s = state();
  s.dataDir = dataDir;
  s.values.clear();
  if (!Files::CreateDirectories(dataDir))
    Log::EngineWarning("Prefs: cannot create the data folder " + dataDir);
  std::string text;
  if (!Files::ReadText(PrefsPath(), text)) return;  // first launch: defaults
  std::map<std::string, int32_t> values;
  if (Parse(text, values)) {
    s.values = std::move(values);
    return;
  }
  const std::string aside = PrefsPath() + ".bad";
  Files::Rename(PrefsPath(), aside);
  Log::EngineWarning("Prefs: " + PrefsPath() + " is corrupt; starting from defaults (kept as " +
                     aside + ")");
}

void Prefs::Close() {
  state().values.clear();
  state().dataDir.clear();
}

const std::string& Prefs::DataDir() {
  return state().dataDir;
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
  const auto& values = state().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
  auto& values = state().values;
  auto it = values.find(key);
  if (it != values.end() && it->second == value) return;
  values[key] = value;
  Save();
}

bool Prefs::HasKey(const std::string& key) {
  return state().values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  if (state().values.erase(key)) Save();
}

void Prefs::Save() {
  if (state().dataDir.empty()) return;  // no storage: keep in memory only
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : state().values) j[key] = value;
  std::string error;
  if (!Files::WriteTextAtomic(PrefsPath(), j.dump(2) + "\n", &error))
    Log::EngineError("Prefs: " + error);
}

}  // namespace platform
