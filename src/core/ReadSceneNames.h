// ReadSceneNames: a list of scene names kept for designers; nothing reads it at run time.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace salon {

class ReadSceneNames : public platform::Component {
  SALON_COMPONENT(ReadSceneNames)
 public:
  std::vector<std::string> scenes;

  template <class F>
  static void Declare(F& f) {
    f.Field("scenes", &ReadSceneNames::scenes);
  }
};

}  // namespace salon
