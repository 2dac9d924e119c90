// Helper: small shared tools. InvokeAction is the game's one way to run a step a number of
// seconds later outside its own routines; Map is a linear remap without clamping; the log
// wrappers join values into one line (Log with blanks, warnings and errors with commas).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace salon {

class Helper {
 public:
  // A routine that waits delay seconds of game time, runs action once, then waits one more
  // frame. It is only built here: the caller starts it on one of its own objects.
  static platform::Routine InvokeAction(std::function<void()> action, float delay);

  // ((NewMax - NewMin) * (OldValue - OldMin)) / (OldMax - OldMin) + NewMin, unclamped.
  static float Map(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue) {
    return ((NewMax - NewMin) * (OldValue - OldMin)) / (OldMax - OldMin) + NewMin;
  }

  // A debugging break request: logged, since there is no editor to break into.
  static void Pause();

  // Log: values joined by a blank. LogWarning, LogError: joined by ", ". A trailing
  // scene object is the context: Log appends its name after a blank, the others attach it.
  template <class... Values>
  static void Log(const Values&... values) {
    Write(platform::Log::Level::Info, " ", values...);
  }
  template <class... Values>
  static void LogWarning(const Values&... values) {
    Write(platform::Log::Level::Warning, ", ", values...);
  }
  template <class... Values>
  static void LogError(const Values&... values) {
    Write(platform::Log::Level::Error, ", ", values...);
  }

  // The default text of a value: True/False for bools, shortest decimals for numbers.
  template <class T>
  static std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      return platform::Log::Number(static_cast<double>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return "";
    } else if constexpr (std::is_convertible_v<T, std::string>) {
      return std::string(value);
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }

 private:
  static bool IsContext(const platform::GameObject*) { return true; }
  static bool IsContext(platform::GameObject*) { return true; }
  template <class T>
  static bool IsContext(const T&) {
    return false;
  }

  template <class... Values>
  static void Write(platform::Log::Level level, const char* separator, const Values&... values) {
    constexpr size_t count = sizeof...(Values);
    if constexpr (count == 0) {
      platform::Log::Write(level, "-");
    } else {
      // The last argument is the context when it is a scene object.
      const platform::GameObject* context = nullptr;
      bool hasContext = false;
      std::string parts[count];
      size_t index = 0;
      ((hasContext = (index == count - 1) && IsContext(values),
        context = hasContext ? AsObject(values) : context,
        parts[index++] = hasContext ? std::string() : Text(values)),
       ...);
      const size_t valueCount = hasContext ? count - 1 : count;
      if (valueCount == 0) {
        platform::Log::Write(level, "-");
        return;
      }
      std::string message = parts[0];
      for (size_t i = 1; i < valueCount; ++i) message += separator + parts[i];
      if (hasContext && level == platform::Log::Level::Info)
        message += " " + (context ? context->Name() : std::string());
      platform::Log::Write(level, message);
    }
  }
  static const platform::GameObject* AsObject(const platform::GameObject* o) { return o; }
  static const platform::GameObject* AsObject(platform::GameObject* o) { return o; }
  template <class T>
  static const platform::GameObject* AsObject(const T&) {
    return nullptr;
  }
};

}  // namespace salon
