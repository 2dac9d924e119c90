#include "platform/base/Prefs.h"

#include <cstdio>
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
  // The file on the disk holds what could not be read nor kept aside: never write over it.
  bool keepFile = false;
};
PrefsState& state() {
  static PrefsState s;
  return s;
}
std::string PrefsPath() {
  return Files::Join(state().dataDir, "prefs.json");
}

}  // namespace

bool Prefs::Parse(const std::string& text, std::map<std::string, int32_t>& values,
                  std::vector<std::string>& badKeys) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // One bad value costs only its own key.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool whole = it->is_number_integer();
    const auto value = whole ? it->get<int64_t>() : 0;
    if (!whole || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      badKeys.push_back(it.key());
      continue;
    }
    values[it.key()] = static_cast<int32_t>(value);
  }
  return true;
}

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
  s.keepFile = false;
  if (!Files::CreateDirectories(dataDir))
    Log::EngineWarning("Prefs: cannot create the data folder " + dataDir);
  ReadFile();
}

void Prefs::ReadFile() {
  PrefsState& s = state();
  const std::string path = PrefsPath();
  if (!Files::Exists(path)) return;  // first launch: defaults
  std::string text, error;
  if (!Files::ReadText(path, text, &error)) {
    s.keepFile = true;
    Log::EngineWarning("Prefs: " + error + "; playing on with progress kept in memory only");
    return;
  }
  std::map<std::string, int32_t> values;
  std::vector<std::string> badKeys;
  const bool readable = Parse(text, values, badKeys);
  if (readable && badKeys.empty()) {
    s.values = std::move(values);
    return;
  }
  std::string what = "is corrupt; starting from defaults";
  if (readable) {
    what = "has values that are not 32-bit whole numbers (";
    for (size_t i = 0; i < badKeys.size(); ++i) what += (i ? ", \"" : "\"") + badKeys[i] + "\"";
    what += "); the other keys are kept";
    s.values = std::move(values);
  }
  const std::string aside = Files::KeepAside(path, text, &error);
  if (aside.empty()) {
    s.keepFile = true;
    Log::EngineWarning("Prefs: " + path + " " + what + ", and it cannot be kept aside (" + error +
                       "): it is left as it is and not written this run");
    return;
  }
  Log::EngineWarning("Prefs: " + path + " " + what + " (kept as " + aside + ")");
  // The file now holds just what the game reads.
  if (s.values.empty())
    std::remove(path.c_str());
  else
    Save();
}

void Prefs::Close() {
  state().values.clear();
  state().dataDir.clear();
  state().keepFile = false;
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

void Prefs::DeleteAll() {
  state().values.clear();
  Save();
}

void Prefs::Save() {
  // No storage, or a file that must not be lost: keep in memory only.
  if (state().dataDir.empty() || state().keepFile) return;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : state().values) j[key] = value;
  std::string error;
  if (!Files::WriteTextAtomic(
          PrefsPath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
          &error))
    Log::EngineError("Prefs: " + error);
}

}  // namespace platform
