/*
 * Binds events to component methods named in scene data. Read checks the type and method names at
 * once but defers finding the object, while Invoke looks up component and method again on each
 * call, then runs the listeners added in code. Write and Copy handle only the bindings.
 */
#include "platform/scene/SceneEvent.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

namespace {
// Splits "Type.Method"; false when the text has no dot.
bool SplitMethod(const std::string& text, std::string& type, std::string& method) {
  const size_t dot = text.find('.');
  // "Door.Open" splits into "Door" and "Open", while ".Open" and "Door." are refused. The split is
  // at the first dot, so "A.B.C" gives the method "B.C".
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  type = text.substr(0, dot);
  method = text.substr(dot + 1);
  return true;
}

// Gives the first match in component order, passing over components already due for destruction;
// the object keeps ownership.
Component* FindComponentOfType(const GameObject& object, const std::string& type) {
  for (const auto& component : object.Components())
    if (!component->IsDestroyRequested() && type == component->TypeName()) return component.get();
  return nullptr;
}
}  // namespace

void SceneEvent::Invoke() const {
  // Copies: a handler may change the bindings.
  const std::vector<SceneCall> bound = calls;
  for (const SceneCall& call : bound) {
    GameObject* object = call.object.Get();
    std::string type, method;
    // A binding whose target is gone is skipped silently, whereas a missing component or method is
    // logged below.
    if (!object || !SplitMethod(call.method, type, method)) continue;
    Component* component = FindComponentOfType(*object, type);
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    const MethodInfo* callable = info ? info->FindMethod(method) : nullptr;
    if (!component || !callable) {
      Log::EngineError("scene binding " + call.method + " on " + object->Path() +
                       " has no such component or method");
      continue;
    }
    callable->call(info->cast(component));
  }
  listeners.Invoke();
}

bool FieldTraits<SceneEvent>::Read(const Json& j, SceneEvent& v, FieldReader& r) {
  if (!j.is_array())
    return r.Error("expected a list of {\"object\": path, \"method\": \"Type.Method\"}"), false;
  // Read aside and kept only whole, as lists are (see FieldTraits<std::vector<T>>).
  std::vector<SceneCall> calls(j.size());
  const size_t scope = r.BeginList(&v.calls);
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& entry = j[i];
    // The key checks come before the lookups because indexing a const Json object with a missing
    // key is undefined. The size test refuses extra keys.
    if (!entry.is_object() || !entry.contains("object") || !entry.contains("method") ||
        !entry["method"].is_string() || entry.size() != 2) {
      r.Error("expected {\"object\": path, \"method\": \"Type.Method\"}");
      ok = false;
      // Carrying on after an error lets one read report the problems of every entry.
      continue;
    }
    std::string type, method;
    const std::string text = entry["method"].get<std::string>();
    if (!SplitMethod(text, type, method)) {
      r.Error("\"" + text + "\" is not of the form Type.Method");
      ok = false;
      continue;
    }
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) {
      r.Error("unknown component type \"" + type + "\" in " + text);
      ok = false;
      continue;
    }
    if (!info->FindMethod(method)) {
      r.Error(type + " has no method \"" + method + "\" that the scene can call");
      ok = false;
      continue;
    }
    calls[i].method = text;
    if (!entry["object"].is_string()) {
      r.Error("a binding's object is a path");
      ok = false;
      continue;
    }
    const std::string path = entry["object"].get<std::string>();
    // The vector was given its full size up front, so this address stays valid through the loop,
    // and the swap below moves the elements' storage without moving the elements.
    SceneCall* slot = &calls[i];
    // Type and path are captured by value because the callback may run after this iteration's
    // locals are gone.
    r.DeferObject(&slot->object, path, [slot, type, path](GameObject* target) -> std::string {
      if (!FindComponentOfType(*target, type)) return "\"" + path + "\" has no " + type;
      slot->object = target;
      return {};
    });
  }
  // EndList is told whether the list is kept: on failure the slots the callbacks point to are
  // freed with the local vector, and v keeps its old bindings.
  r.EndList(scope, ok);
  if (ok) v.calls.swap(calls);
  return ok;
}

Json FieldTraits<SceneEvent>::Write(const SceneEvent& v, FieldWriter& w) {
  Json out = Json::array();
  for (const SceneCall& call : v.calls)
    out.push_back({{"object", w.RefName(call.object.Get())}, {"method", call.method}});
  return out;
}

void FieldTraits<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, FieldCopier& c) {
  to.calls = from.calls;
  for (SceneCall& call : to.calls) {
    GameObject* target = call.object.Get();
    // A target that no longer exists becomes an empty reference without asking the copier.
    call.object = target ? static_cast<GameObject*>(c.Remap(target)) : nullptr;
  }
  // Code-added handlers belong to the original, not the copy.
}

}  // namespace platform
