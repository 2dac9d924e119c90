// How references are read from files, written to snapshots and remapped in copies.
//   "A/B/C"  an object of the scene (or, inside a template, of the template: "." is its root)
//   "@name"  an asset by name: a template for object references, else a material, sprite...
//   null     no target
// A component reference names the object; the component is the first of the field's type on it.
#pragma once

#include <string>
#include <type_traits>

#include "platform/scene/Asset.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace platform {

template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};

template <class T, class = void>
struct HasAssetKind : std::false_type {};
template <class T>
struct HasAssetKind<T, std::void_t<decltype(T::kKind)>> : std::true_type {};

template <class T>
std::string TypeNameOf() {
  if constexpr (std::is_same_v<T, GameObject>)
    return "object";
  else if constexpr (HasTypeName<T>::value)
    return T::kTypeName;
  else if constexpr (HasAssetKind<T>::value)
    return T::kKind;  // "material", "sprite"...
  else if constexpr (std::is_base_of_v<Asset, T>)
    return "asset";
  else
    return "component";
}

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Name() { return "reference to " + TypeNameOf<T>(); }

  // A value that cannot be read leaves the reference as it was.
  static bool Read(const Json& j, Ref<T>& v, FieldReader& r) {
    if (j.is_null()) {
      r.Assigned(&v);
      v.Reset();
      return true;
    }
    if (!j.is_string()) return r.Error("expected a reference (a path, \"@name\" or null)"), false;
    const std::string text = j.get<std::string>();
    if (!text.empty() && text[0] == '@') return ReadAsset(text.substr(1), v, r);
    if constexpr (std::is_base_of_v<Asset, T>) {
      return r.Error("expected an asset reference \"@name\", got \"" + text + "\""), false;
    } else {
      v.Reset();
      Ref<T>* slot = &v;
      r.DeferObject(slot, text, [slot, text](GameObject* target) -> std::string {
        if constexpr (std::is_same_v<T, GameObject>) {
          *slot = target;
        } else {
          T* component = target->GetComponent<T>();
          if (!component) return "\"" + text + "\" has no " + TypeNameOf<T>();
          *slot = component;
        }
        return {};
      });
      return true;
    }
  }

  static Json Write(const Ref<T>& v, FieldWriter& w) { return w.RefName(v.Get()); }

  static void Copy(const Ref<T>& from, Ref<T>& to, FieldCopier& c) {
    T* target = from.Get();
    to = target ? static_cast<T*>(c.Remap(target)) : nullptr;
  }

 private:
  static bool ReadAsset(const std::string& name, Ref<T>& v, FieldReader& r) {
    if constexpr (std::is_base_of_v<Asset, T>) {
      T* asset = dynamic_cast<T*>(r.FindAsset(name));
      if (!asset) return r.Error("no " + TypeNameOf<T>() + " named \"" + name + "\""), false;
      r.Assigned(&v);
      v = asset;
      return true;
    } else {
      GameObject* prototype = r.FindTemplate(name);
      if (!prototype) return r.Error("no template named \"" + name + "\""), false;
      if constexpr (std::is_same_v<T, GameObject>) {
        r.Assigned(&v);
        v = prototype;
      } else {
        T* component = prototype->GetComponent<T>();
        if (!component)
          return r.Error("template \"" + name + "\" has no " + TypeNameOf<T>()), false;
        r.Assigned(&v);
        v = component;
      }
      return true;
    }
  }
};

}  // namespace platform
