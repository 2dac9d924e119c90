// ComboBoxCounter: a marker that result scenes may carry; it has no fields and no behaviour.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

class ComboBoxCounter : public platform::Component {
  SALON_COMPONENT(ComboBoxCounter)
};

}  // namespace salon
