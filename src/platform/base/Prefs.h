// Prefs: the persistent key-value store of integers (progress, cash, settings). Kept as one
// JSON object and written whole on every change, by a store: a file on the desktop
// (<data-dir>/prefs.json, written atomically), the browser's localStorage in the page. A
// missing text gives defaults; a corrupt one gives defaults too, and is kept aside (as
// prefs.json.bad) with a warning, so nothing is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

// Where the store's text lives.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // The stored text; false when nothing is stored yet.
  virtual bool Read(std::string& text) = 0;
  // Replaces the stored text whole; false with the reason in error.
  virtual bool Write(const std::string& text, std::string& error) = 0;
  // Keeps the stored text aside, because it could not be understood; says where it went.
  virtual std::string KeepAside() = 0;
  // Where the text lives, for messages.
  virtual std::string Where() const = 0;
};

// The desktop's store: <data-dir>/prefs.json.
class FilePrefsStore : public PrefsStore {
 public:
  // Creates dataDir if needed (with a warning when it cannot).
  explicit FilePrefsStore(std::string dataDir);
  bool Read(std::string& text) override;
  bool Write(const std::string& text, std::string& error) override;
  std::string KeepAside() override;
  std::string Where() const override;

 private:
  std::string dataDir_;
};

class Prefs {
 public:
  using StoreMaker = std::function<std::unique_ptr<PrefsStore>(const std::string& dataDir)>;

  // Uses dataDir's store (a FilePrefsStore, unless the platform chose another) and reads it.
  static void Open(const std::string& dataDir);
  // Uses store and reads it.
  static void Open(std::unique_ptr<PrefsStore> store);
  // The store Open(dataDir) makes from now on; empty puts back the file store.
  static void SetStoreMaker(StoreMaker maker);
  // Forgets everything in memory (tests).
  static void Close();
  static const std::string& DataDir();
  // The default data folder: $XDG_DATA_HOME/salon, else ~/.local/share/salon.
  static std::string DefaultDataDir();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Every value, as the store's text holds it.
  static std::string Text();

 private:
  static void Save();
};

}  // namespace platform
