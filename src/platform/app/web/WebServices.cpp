#include "platform/app/web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Flags.h"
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

PrefsStore::ReadResult LocalStoragePrefsStore::Read(std::string& text, std::string&) {
  char* stored = StorageGet(key_.c_str());
  if (stored == reinterpret_cast<char*>(-1)) {
    WarnBlocked();
    return ReadResult::Missing;
  }
  if (!stored) return ReadResult::Missing;
  text = stored;
  std::free(stored);
  return ReadResult::Read;
}

bool LocalStoragePrefsStore::Write(const std::string& text, std::string&) {
  if (!StorageSet(key_.c_str(), text.c_str())) WarnBlocked();
  return true;
}

std::string LocalStoragePrefsStore::KeepAside(const std::string& text, std::string& error) {
  // The first of salon.prefs.bad, salon.prefs.bad.1, ... that holds nothing yet.
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = key_ + ".bad" + (n ? "." + std::to_string(n) : "");
    char* taken = StorageGet(aside.c_str());
    if (taken == reinterpret_cast<char*>(-1)) break;
    if (taken) {
      std::free(taken);
      continue;
    }
    if (!StorageSet(aside.c_str(), text.c_str())) break;
    return "localStorage \"" + aside + "\"";
  }
  error = "the page's storage takes no copy";
  return {};
}

void LocalStoragePrefsStore::Remove() {
  StorageRemove(key_.c_str());
}

void VibrationDevice::Play(HapticType type) {
  Vibrate(static_cast<int>(type));
}

namespace {
// "name=value" pairs to flags, by the flag table: a switch is given with 1, true or nothing
// and left out with 0 or false; a flag with values takes the value's words. A name the table
// does not know is passed on as a flag, for the command line to refuse.
std::vector<std::string> FlagsFromQuery(int argc, char** argv) {
  std::vector<std::string> args = {argc > 0 ? argv[0] : "salon"};
  for (int i = 1; i < argc; ++i) {
    const std::string pair = argv[i];
    const size_t equals = pair.find('=');
    const std::string flag = "--" + pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    const FlagInfo* info = FindFlag(flag);
    if (info && info->ValueCount() == 0) {
      if (value.empty() || value == "1" || value == "true") args.push_back(flag);
      continue;
    }
    args.push_back(flag);
    size_t start = 0;
    while (start < value.size()) {
      const size_t space = value.find(' ', start);
      const size_t end = space == std::string::npos ? value.size() : space;
      if (end > start) args.push_back(value.substr(start, end - start));
      start = end + 1;
    }
  }
  return args;
}
}  // namespace

void InitPlatform(int& argc, char**& argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  args = FlagsFromQuery(argc, argv);
  pointers.clear();
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(args.size());
  argv = pointers.data();
  Prefs::SetStoreMaker(
      [](const std::string&) { return std::make_unique<LocalStoragePrefsStore>(); });
  Haptics::SetDevice(std::make_unique<VibrationDevice>());
}

}  // namespace platform
