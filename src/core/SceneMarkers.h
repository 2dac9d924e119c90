// Scene markers: fieldless components that tag an object so code can find it by type.
#pragma once

#include "platform/scene/Component.h"

namespace salon {

// The point where the player's carried hair piece sits.
class CarryPositionRef : public platform::Component {
  SALON_COMPONENT(CarryPositionRef)
};
// The UI image that serves as a station zone's fill bar.
class FillBarRef : public platform::Component {
  SALON_COMPONENT(FillBarRef)
};
class NextButtonRef : public platform::Component {
  SALON_COMPONENT(NextButtonRef)
};
class RestartButtonRef : public platform::Component {
  SALON_COMPONENT(RestartButtonRef)
};
class RetryButtonRef : public platform::Component {
  SALON_COMPONENT(RetryButtonRef)
};
class HairTargetRef : public platform::Component {
  SALON_COMPONENT(HairTargetRef)
};
// A part of a station zone's ring (an image or a flat mesh) that takes the colour of its
// dye machine; its own alpha stays.
class ZoneTintRef : public platform::Component {
  SALON_COMPONENT(ZoneTintRef)
};
// The stand a hair piece rides on; hidden once a customer wears the piece.
class PieceStandRef : public platform::Component {
  SALON_COMPONENT(PieceStandRef)
};
class InputReferencePointRef : public platform::Component {
  SALON_COMPONENT(InputReferencePointRef)
};

}  // namespace salon
