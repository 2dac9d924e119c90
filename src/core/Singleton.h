// Singleton<T>: the base of every manager. The first access finds the scene's one active
// component of type T and remembers it; a destroyed one counts as empty, so after a scene
// load the next access finds the new scene's manager. Nothing registers itself. The game
// runs on one thread, so the remembered reference needs no lock.
#pragma once

#include "platform/scene/World.h"

namespace salon {

template <class T>
class Singleton : public platform::Component {
 public:
  // The scene's T, or null when the loaded scene has none.
  static T* Instance() {
    T* current = remembered_.Get();
    if (!current) {
      platform::World* world = platform::World::Current();
      current = world ? world->FindFirstObjectOfType<T>() : nullptr;
      remembered_ = current;
    }
    return current;
  }

 private:
  // A plain static member: read on every access, so without a function static's guard.
  inline static platform::Ref<T> remembered_;
};

}  // namespace salon
