// Component: a piece of behaviour attached to a GameObject. The engine calls the lifecycle
// steps below in one fixed order (see docs/architecture.md):
//   Awake      when created (or, for an object created inactive, when it first becomes active)
//   OnEnable   whenever it becomes enabled and its object active in the hierarchy
//   Start      once, before its first Update (a component disabled in the scene starts
//              when it is first enabled)
//   FixedUpdate at each physics step, Update every frame, LateUpdate after all Updates
//   OnDisable  when it stops being enabled and active
//   OnDestroy  when it is destroyed (only if it was awoken)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class Collider;
class Routine;
class RoutineHandle;

// Creates a component of type T, noting which per-frame steps T overrides.
template <class T>
std::unique_ptr<T> MakeComponent();

// Declares the component's type name; put it first in the class body.
#define SALON_COMPONENT(T)                     \
 public:                                       \
  static constexpr const char* kTypeName = #T; \
  const char* TypeName() const override {      \
    return kTypeName;                          \
  }

class Component : public Object {
 public:
  ~Component() override;

  virtual const char* TypeName() const = 0;

  GameObject& Owner() const { return *owner_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // A sleeping component misses its FixedUpdate, Update and LateUpdate (it keeps its place in
  // their order): for one with nothing to do until something wakes it, such as a particle
  // effect with no particles left.
  void SetSleeping(bool sleeping);
  bool Sleeping() const { return sleeping_; }

  // Starts a timed routine owned by this component's object. The routine runs at once up to
  // its first wait; it stops for good when the object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  // Stops every routine started on this component.
  void StopAllRoutines();

  // Lifecycle steps, overridden by components that need them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks, sent to the components on a trigger zone's object and on both sides
  // of a collision.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collider&) {}
  // Whether this type listens to OnTriggerStay, sent for every pair of every frame.
  bool HearsTriggerStay() const { return steps_.triggerStay; }

  // Pointer callbacks, sent by the UI to the components of the element under the pointer
  // (and by the input script's click action).
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}

  // Component types declare their fields with a Declare of their own.
  template <class F>
  static void Declare(F&) {}

  // This component as a T, or null: what dynamic_cast<T*> answers, but a "no" is remembered
  // per component type, since dynamic_cast compares type names as text and the searches of
  // the whole scene (FindObjectsOfType, run by systems every frame) ask for every component.
  template <class T>
  T* As();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  template <class T>
  friend std::unique_ptr<T> MakeComponent();

  // Numbers the component types made by MakeComponent, from 1.
  static uint32_t NextTypeId();

  // As's answers by type number: 0 not asked yet, 1 a T, -1 not a T (whether a type is a T
  // never changes). Plain tables, so that an answer known already takes no guard of a
  // function's static and inlines; type numbers past them (and 0) are cast every time.
  static constexpr uint32_t kVerdictTypes = 256;
  template <class T>
  static inline int8_t verdicts_[kVerdictTypes] = {};
  template <class T>
  T* Cast();

  // Which per-frame steps this type overrides, so the frame only visits those.
  struct Steps {
    bool update = true;
    bool lateUpdate = true;
    bool fixedUpdate = true;
    bool triggerStay = true;
  };

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable has run and OnDisable has not
  bool sleeping_ = false;
  Steps steps_;
  uint32_t typeId_ = 0;  // the concrete type's number; 0 when not made by MakeComponent
};

template <class T>
T* Component::As() {
  const int8_t verdict = typeId_ < kVerdictTypes ? verdicts_<T>[typeId_] : 0;
  if (verdict < 0) return nullptr;
  // A known T: a plain downcast does, unless T is an interface beside Component.
  if constexpr (std::is_base_of_v<Component, T>)
    if (verdict > 0) return static_cast<T*>(this);
  return Cast<T>();
}

template <class T>
T* Component::Cast() {
  T* cast = dynamic_cast<T*>(this);
  if (typeId_ != 0 && typeId_ < kVerdictTypes) verdicts_<T>[typeId_] = cast ? 1 : -1;
  return cast;
}

// A type overrides a step when &T::Step names its own member rather than Component's.
template <class T>
std::unique_ptr<T> MakeComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>();
  Component& base = *component;
  base.steps_.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  base.steps_.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  base.steps_.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  base.steps_.triggerStay =
      !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
  static const uint32_t typeId = Component::NextTypeId();
  base.typeId_ = typeId;
  return component;
}

}  // namespace platform
