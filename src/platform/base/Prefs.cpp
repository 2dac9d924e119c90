/*
 * Keeps named 32-bit integers in one process-wide map and mirrors them as JSON text in a
 * replaceable store. Open picks the store and loads the map from it; getters then read memory
 * alone, while a change rewrites the whole text, at once or at the next Flush. When stored text
 * cannot be read, or is damaged and cannot be copied aside, writing stops until the next Open or
 * Close and the values live in memory only.
 */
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
  std::unique_ptr<PrefsStore> store;  // null: in memory only
  Prefs::StoreMaker maker;
  std::map<std::string, int32_t> values;
  // The store holds what could not be read nor kept aside: never write over it.
  bool keepStored = false;
  // Changes made by SetIntSoon that the store does not hold yet.
  bool unsaved = false;
};
PrefsState& prefsState() {
  static PrefsState s;
  return s;
}

}  // namespace

// Returns false only when the text is not a JSON object. With true, values holds the usable
// entries and badKeys the names of the rest: 2147483648 is one too large, and 3.0 is refused
// because JSON parsing makes it a floating-point number.
bool Prefs::Parse(const std::string& text, std::map<std::string, int32_t>& values,
                  std::vector<std::string>& badKeys) {
  // The false turns exceptions off, so malformed text comes back as a discarded value, tested
  // next.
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
  // A variable that is set but empty counts as unset, or the folder would become relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Files::Join(xdg, "salon");
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Join(home, ".local/share/salon");
  return "salon-data";
}

FilePrefsStore::FilePrefsStore(std::string dataDir) : dataDir_(std::move(dataDir)) {
  if (!Files::CreateDirectories(dataDir_))
    Log::EngineWarning("Prefs: cannot create the data folder " + dataDir_);
}

std::string FilePrefsStore::Where() const {
  return Files::Join(dataDir_, "prefs.json");
}

// Missing and Failed must stay distinct: after Missing the caller may write a new file, after
// Failed it must leave the existing one alone.
PrefsStore::ReadResult FilePrefsStore::Read(std::string& text, std::string& error) {
  if (!Files::Exists(Where())) return ReadResult::Missing;  // first launch
  return Files::ReadText(Where(), text, &error) ? ReadResult::Read : ReadResult::Failed;
}

bool FilePrefsStore::Write(const std::string& text, std::string& error) {
  return Files::WriteTextAtomic(Where(), text, &error);
}

std::string FilePrefsStore::KeepAside(const std::string& text, std::string& error) {
  return Files::KeepAside(Where(), text, &error);
}

void FilePrefsStore::Remove() {
  std::remove(Where().c_str());
}

void Prefs::SetStoreMaker(StoreMaker maker) {
  prefsState().maker = std::move(maker);
}

void Prefs::Open(const std::string& dataDir) {
  PrefsState& s = prefsState();
  std::unique_ptr<PrefsStore> store =
      s.maker ? s.maker(dataDir) : std::make_unique<FilePrefsStore>(dataDir);
  Open(std::move(store));
  // Set after the call above, because that overload clears dataDir.
  s.dataDir = dataDir;
}

// Resets everything before reading, so no value or flag of an earlier store carries over. Changes
// still waiting for Flush are dropped. A null store leaves an empty map that works in memory only.
void Prefs::Open(std::unique_ptr<PrefsStore> store) {
  PrefsState& s = prefsState();
  s.store = std::move(store);
  s.dataDir.clear();
  s.values.clear();
  s.keepStored = false;
  s.unsaved = false;
  if (s.store) Read();
}

// Needs a non-null store. Clean text replaces the map; damaged text is first copied aside, and
// only then is the store rewritten with the usable values, or removed if there are none.
void Prefs::Read() {
  PrefsState& s = prefsState();
  std::string text, error;
  switch (s.store->Read(text, error)) {
    case PrefsStore::ReadResult::Missing:
      return;  // defaults
    case PrefsStore::ReadResult::Failed:
      s.keepStored = true;
      Log::EngineWarning("Prefs: " + error + "; playing on with progress kept in memory only");
      return;
    case PrefsStore::ReadResult::Read:
      break;
  }
  std::map<std::string, int32_t> values;
  std::vector<std::string> badKeys;
  const bool readable = Parse(text, values, badKeys);
  if (readable && badKeys.empty()) {
    s.values = std::move(values);
    return;
  }
  const std::string where = s.store->Where();
  std::string what = "is corrupt; starting from defaults";
  if (readable) {
    what = "has values that are not 32-bit whole numbers (";
    for (size_t i = 0; i < badKeys.size(); ++i) what += (i ? ", \"" : "\"") + badKeys[i] + "\"";
    what += "); the other keys are kept";
    s.values = std::move(values);
  }
  // Must come before Remove or Save below, which destroy the only other copy of the damaged text.
  const std::string aside = s.store->KeepAside(text, error);
  if (aside.empty()) {
    // From here Save returns without writing, so the original text survives later changes.
    s.keepStored = true;
    Log::EngineWarning("Prefs: " + where + " " + what + ", and it cannot be kept aside (" + error +
                       "): it is left as it is and not written this run");
    return;
  }
  Log::EngineWarning("Prefs: " + where + " " + what + " (kept as " + aside + ")");
  // The store now holds just what the game reads.
  if (s.values.empty())
    s.store->Remove();
  else
    Save();
}

// Does not write: changes made by SetIntSoon are lost unless Flush runs first.
void Prefs::Close() {
  prefsState().values.clear();
  prefsState().dataDir.clear();
  prefsState().keepStored = false;
  prefsState().unsaved = false;
  prefsState().store.reset();
}

// Empty when the store was passed in directly or nothing is open.
const std::string& Prefs::DataDir() {
  return prefsState().dataDir;
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
  const auto& values = prefsState().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

// Returns true if the map changed, which tells the callers whether a write is due. A new key
// counts as a change whatever its value, so storing 0 under an absent key still makes HasKey true.
bool Prefs::Change(const std::string& key, int32_t value) {
  auto [it, added] = prefsState().values.try_emplace(key, value);
  if (!added && it->second == value) return false;
  it->second = value;
  return true;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
  if (Change(key, value)) Save();
}

// For values that change often: several calls before a Flush cost one write. Any Save in between,
// such as one from SetInt, writes them too, since it stores the whole map.
void Prefs::SetIntSoon(const std::string& key, int32_t value) {
  if (Change(key, value)) prefsState().unsaved = true;
}

void Prefs::Flush() {
  if (prefsState().unsaved) Save();
}

bool Prefs::HasKey(const std::string& key) {
  return prefsState().values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  if (prefsState().values.erase(key)) Save();
}

std::string Prefs::Text() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : prefsState().values) j[key] = value;
  // Keys come from the game or from parsed (valid UTF-8) text; mend anything else.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Prefs::Save() {
  // Cleared even if the write below fails, so Flush does not repeat a failed write; the next
  // change that saves carries the whole map and so includes the earlier ones.
  prefsState().unsaved = false;
  // No storage, or stored text that must not be lost: keep in memory only.
  if (!prefsState().store || prefsState().keepStored) return;
  std::string error;
  if (!prefsState().store->Write(Text(), error)) Log::EngineError("Prefs: " + error);
}

}  // namespace platform
