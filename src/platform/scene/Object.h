// Object: the base of everything the engine hands out references to (scene objects,
// components, materials, sprites), and Ref<T>, the safe reference to one.
//
// A Ref is a slot index plus a generation, in the spirit of Box2D ids: once its target is
// destroyed the slot's generation moves on and the Ref reads as empty. No raw pointer to a
// scene object needs to be kept across frames; keep a Ref and call Get() at each use.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class Object;

// Process-wide table of live objects. Slots are reused with a new generation.
class ObjectRegistry {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const Handle& o) const {
      return index == o.index && generation == o.generation;
    }
  };

  static Handle Add(Object* object);
  static void Remove(Handle handle);
  // Inline: every Ref use goes through here.
  static Object* Resolve(Handle handle) {
    if (handle.generation == 0 || handle.index >= slotCount_) return nullptr;
    const Slot& slot = slotData_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
  }
  static std::vector<uint32_t>& FreeList();
  // The table as Resolve reads it, kept up by Add: plain values, so that a lookup runs no
  // guard of a function's static and is small enough to inline everywhere.
  static inline const Slot* slotData_ = nullptr;
  static inline uint32_t slotCount_ = 0;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique within the run and never reused (used by snapshots and logs).
  uint64_t InstanceId() const { return instanceId_; }
  ObjectRegistry::Handle Handle() const { return handle_; }

  // Set once Destroy() has been requested; the object goes away at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  bool destroyRequested_ = false;

 private:
  uint64_t instanceId_;
  ObjectRegistry::Handle handle_;
};

// A safe reference: empty once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) handle_ = static_cast<const Object*>(target)->Handle();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.RawHandle()) {}

  T* Get() const {
    Object* object = ObjectRegistry::Resolve(handle_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_ || (!Get() && !o.Get()); }
  bool operator!=(const Ref& o) const { return !(*this == o); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator!=(const T* p) const { return Get() != p; }

  ObjectRegistry::Handle RawHandle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  ObjectRegistry::Handle handle_{};
};

}  // namespace platform
