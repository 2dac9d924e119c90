/*
 * Hands out numbered slots to live objects, so that a handle can be checked later without touching
 * the object. Object's constructor adds it and its destructor removes it, which bumps the slot's
 * generation and puts the slot on a free list for reuse.
 */
#include "platform/scene/Object.h"

namespace platform {

namespace {
uint64_t nextInstanceId = 1;
}

std::vector<uint32_t>& ObjectRegistry::FreeList() {
  static std::vector<uint32_t> freeList;
  return freeList;
}

ObjectRegistry::Handle ObjectRegistry::Add(Object* object) {
  auto& slots = Slots();
  auto& freeList = FreeList();
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Growing the vector may move its storage, so the copies Resolve reads are refreshed here.
    slotData_ = slots.data();
    slotCount_ = static_cast<uint32_t>(slots.size());
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectRegistry::Remove(Handle handle) {
  auto& slots = Slots();
  if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) return;
  Slot& slot = slots[handle.index];
  slot.object = nullptr;
  ++slot.generation;
  // After wrapping past the largest uint32_t, 0 is skipped because it marks an empty handle.
  if (slot.generation == 0) slot.generation = 1;
  FreeList().push_back(handle.index);
}

Object::Object() : instanceId_(nextInstanceId++), handle_(ObjectRegistry::Add(this)) {}

Object::~Object() {
  ObjectRegistry::Remove(handle_);
}

}  // namespace platform
