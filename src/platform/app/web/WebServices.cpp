#include "platform/app/web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/app/Host.h"
#include "platform/base/Log.h"

namespace platform {

namespace {

// The bodies are JavaScript.
// clang-format off
// The stored text as a malloc'ed string; null when there is none, -1 cast to a pointer when
// storage cannot be reached.
EM_JS(char*, StorageGet, (const char* key), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, StorageSet, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, StorageRemove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

EM_JS(void, Vibrate, (int type), {
  if (!navigator.vibrate) return;
  // Success, Failure, SoftImpact: milliseconds on, off, on...
  const patterns = [ [ 30, 40, 30 ], [ 60, 50, 60, 50, 60 ], [12] ];
  try {
    navigator.vibrate(patterns[type] || [12]);
  } catch (e) {
  }
});

// clang-format on

}  // namespace

void LocalStoragePrefsStore::WarnBlocked() {
  if (warned_) return;
  warned_ = true;
  Log::EngineWarning("Prefs: " + Where() +
                     " cannot be reached; progress is kept only until the page closes");
}

bool LocalStoragePrefsStore::Read(std::string& text) {
  char* stored = StorageGet(key_.c_str());
  if (stored == reinterpret_cast<char*>(-1)) {
    WarnBlocked();
    return false;
  }
  if (!stored) return false;
  text = stored;
  std::free(stored);
  return true;
}

bool LocalStoragePrefsStore::Write(const std::string& text, std::string&) {
  if (!StorageSet(key_.c_str(), text.c_str())) WarnBlocked();
  return true;
}

std::string LocalStoragePrefsStore::KeepAside() {
  const std::string aside = key_ + ".bad";
  std::string text;
  if (Read(text)) StorageSet(aside.c_str(), text.c_str());
  StorageRemove(key_.c_str());
  return "localStorage \"" + aside + "\"";
}

void VibrationDevice::Play(HapticType type) {
  Vibrate(static_cast<int>(type));
}

void InitPlatform() {
  Prefs::SetStoreMaker(
      [](const std::string&) { return std::make_unique<LocalStoragePrefsStore>(); });
  Haptics::SetDevice(std::make_unique<VibrationDevice>());
}

}  // namespace platform
