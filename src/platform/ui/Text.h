// Text: a UI label.
#pragma once

#include "platform/base/EnumRange.h"

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Text : public Graphic {
  SALON_COMPONENT(Text)
 public:
  enum class Align { Left = 0, Center = 1, Right = 2 };
  // Names the first and last value, so an alignment added after Right has to move the end of the
  // range.
  SALON_ENUM_RANGE(Align, Left, Right)

  std::string text;
  float fontSize = 48;
  Align alignment = Align::Center;
  bool bold = false;
  Color outline{0, 0, 0, 0};  // an outline colour; transparent for none

  // The hit test passes over a label unless this flag is set again, so a press reaches what lies
  // behind it.
  Text() { raycastTarget = false; }

  template <class F>
  static void Declare(F& f) {
    Graphic::Declare(f);
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("bold", &Text::bold);
    f.Field("outline", &Text::outline);
  }

  void SetText(const std::string& value) { text = value; }
};

}  // namespace platform
