// The browser's services behind the engine's interfaces: the store in localStorage (one key
// holding the whole text, read before the game starts and rewritten whole at each save) and
// haptic pulses through navigator.vibrate (silent where the browser has none, as on iOS).
#pragma once

#include <string>

#include "platform/base/Prefs.h"
#include "platform/services/Haptics.h"

namespace platform {

class LocalStoragePrefsStore : public PrefsStore {
 public:
  // key: the localStorage entry of the store's text.
  explicit LocalStoragePrefsStore(std::string key = "salon.prefs") : key_(std::move(key)) {}
  // Blocked storage (some private modes, a full quota) keeps progress in memory: a warning
  // once, and the game plays on as on a first launch.
  ReadResult Read(std::string& text, std::string& error) override;
  bool Write(const std::string& text, std::string& error) override;
  std::string KeepAside(const std::string& text, std::string& error) override;
  void Remove() override;
  std::string Where() const override { return "localStorage \"" + key_ + "\""; }

 private:
  void WarnBlocked();
  std::string key_;
  bool warned_ = false;
};

class VibrationDevice : public HapticDevice {
 public:
  void Play(HapticType type) override;
};

}  // namespace platform
