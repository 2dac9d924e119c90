// Singleton<T>: the base of every manager. The first access finds the scene's one active
// component of type T and remembers it; a destroyed one counts as empty, so after a scene
// load the next access finds the new scene's manager. Nothing registers itself.
#pragma once

#include <mutex>

#include "platform/scene/World.h"

namespace salon {

template <class T>
class Singleton : public platform::Component {
 public:
  // The scene's T, or null when the loaded scene has none.
  static T* Instance() {
    std::lock_guard<std::mutex> guard(Lock());
    T* current = Remembered().Get();
    if (!current) {
      platform::World* world = platform::World::Current();
      current = world ? world->FindFirstObjectOfType<T>() : nullptr;
      Remembered() = current;
    }
    return current;
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static platform::Ref<T>& Remembered() {
    static platform::Ref<T> instance;
    return instance;
  }
};

}  // namespace salon
