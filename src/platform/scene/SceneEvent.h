// SceneEvent: an event whose handlers can be bound in the scene file, by naming an object and
// a method of one of its components:
//   "onClick": [{"object": "Managers", "method": "LevelManager.NextScene"}]
// Code adds handlers to `listeners`. Invoke runs the scene bindings first, then the code's
// handlers, each in the order added.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace platform {

class GameObject;

struct SceneCall {
  Ref<GameObject> object;
  std::string method;  // "Type.Method"
};

class SceneEvent {
 public:
  std::vector<SceneCall> calls;
  Event listeners;

  void Invoke() const;
  bool Empty() const { return calls.empty() && !listeners.HasHandlers(); }
};

template <>
struct FieldTraits<SceneEvent> {
  static const char* Name() { return "scene event"; }
  static bool Read(const Json& j, SceneEvent& v, FieldReader& r);
  static Json Write(const SceneEvent& v, FieldWriter& w);
  static void Copy(const SceneEvent& from, SceneEvent& to, FieldCopier& c);
};

}  // namespace platform
