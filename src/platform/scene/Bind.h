// Bind: a handler that calls a method on a component only while the component exists, for
// subscribing to events that may outlive the subscriber.
#pragma once

#include <functional>

#include "platform/scene/Object.h"

namespace platform {

template <class T>
std::function<void()> Bind(T* self, void (T::*method)()) {
  Ref<T> ref(self);
  return [ref, method] {
    if (T* target = ref.Get()) (target->*method)();
  };
}

template <class T, class F>
std::function<void()> Bind(T* self, F function) {
  Ref<T> ref(self);
  return [ref, function] {
    if (T* target = ref.Get()) function(*target);
  };
}

}  // namespace platform
