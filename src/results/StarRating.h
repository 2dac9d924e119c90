// StarRating: how many of the success panel's stars the day earned, by the share of the
// day's customers served well: three from threeStarShare on, two from twoStarShare on, one
// otherwise. When the panel opens every star still grows in turn; earned ones show
// earnedSprite and pop once grown, the others grow as grey outlines.
#pragma once

#include <cstdint>

#include "platform/graphics/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace salon {

class StarRating : public platform::Component {
  SALON_COMPONENT(StarRating)
 public:
  float threeStarShare = 0.8f;
  float twoStarShare = 0.5f;
  platform::Ref<platform::Sprite> earnedSprite;
  platform::Ref<platform::Sprite> unearnedSprite;
  platform::Color earnedColor{1, 1, 1, 1};
  platform::Color unearnedColor{0.72f, 0.69f, 0.78f, 1};
  // "4 / 5 happy customers" under the stars.
  platform::Ref<platform::Text> summary;
  int32_t earned = 0;

  template <class F>
  static void Declare(F& f) {
    f.Field("threeStarShare", &StarRating::threeStarShare);
    f.Field("twoStarShare", &StarRating::twoStarShare);
    f.Field("earnedSprite", &StarRating::earnedSprite);
    f.Field("unearnedSprite", &StarRating::unearnedSprite);
    f.Field("earnedColor", &StarRating::earnedColor);
    f.Field("unearnedColor", &StarRating::unearnedColor);
    f.Field("summary", &StarRating::summary);
    f.Field("earned", &StarRating::earned);
  }

  void OnEnable() override;

  // The stars for servedWell of customers: 1 to 3.
  int32_t StarsFor(int32_t servedWell, int32_t customers) const;
};

}  // namespace salon
