// Prefs: the persistent key-value store of integers (progress, cash, settings). Kept as one
// JSON object and written whole on every change (SetIntSoon's changes with the next write),
// by a store: a file on the desktop (<data-dir>/prefs.json, written atomically), the
// browser's localStorage in the page. A missing text gives defaults; a corrupt one gives
// defaults too, and a copy is kept aside under a name never used before (prefs.json.bad,
// prefs.json.bad.1, ...) with a warning, so nothing is lost. A value that is not a 32-bit
// whole number costs only its key. A store that can be neither read nor kept aside (a FIFO in
// place of the file, blocked storage) is never written over: the run keeps its progress in
// memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Where the store's text lives.
class PrefsStore {
 public:
  enum class ReadResult { Read, Missing, Failed };
  virtual ~PrefsStore() = default;
  // The stored text; Missing when nothing is stored yet, Failed (with the reason in error)
  // when something is there that cannot be read.
  virtual ReadResult Read(std::string& text, std::string& error) = 0;
  // Replaces the stored text whole; false with the reason in error.
  virtual bool Write(const std::string& text, std::string& error) = 0;
  // Keeps a copy of text, the stored text that could not be understood, under a name never
  // used before; says where, or returns empty with the reason in error.
  virtual std::string KeepAside(const std::string& text, std::string& error) = 0;
  // Forgets the stored text.
  virtual void Remove() = 0;
  // Where the text lives, for messages.
  virtual std::string Where() const = 0;
};

// The desktop's store: <data-dir>/prefs.json.
class FilePrefsStore : public PrefsStore {
 public:
  // Creates dataDir if needed (with a warning when it cannot).
  explicit FilePrefsStore(std::string dataDir);
  ReadResult Read(std::string& text, std::string& error) override;
  bool Write(const std::string& text, std::string& error) override;
  std::string KeepAside(const std::string& text, std::string& error) override;
  void Remove() override;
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
  // Forgets everything in memory, changes not yet written too (tests).
  static void Close();
  static const std::string& DataDir();
  // The default data folder: $XDG_DATA_HOME/salon, else ~/.local/share/salon.
  static std::string DefaultDataDir();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  // As SetInt, for what costs little to lose (a hint seen): the store is written with the next
  // change, or at Flush, which the engine calls when the scene changes and when it stops. Each
  // write of the file store waits for the disk, a stall a frame of play should not have.
  static void SetIntSoon(const std::string& key, int32_t value);
  // Writes the changes SetIntSoon kept back, if any.
  static void Flush();
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Every value, as the store's text holds it.
  static std::string Text();

  // The values of a prefs.json text, and the keys whose values are not 32-bit whole
  // numbers; false when the text is not a JSON object at all.
  static bool Parse(const std::string& text, std::map<std::string, int32_t>& values,
                    std::vector<std::string>& badKeys);

 private:
  static void Read();
  // Sets key to value; false when it held that value already.
  static bool Change(const std::string& key, int32_t value);
  static void Save();
};

}  // namespace platform
