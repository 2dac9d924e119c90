/*
 * Opens a dropdown by building its list as child objects, a backdrop and then one button row per
 * option, and closes it by destroying them. A press on a row goes through Close and then SetValue,
 * which updates the caption and raises onValueChanged. Changing the options or the value through
 * the methods here while the list is open rebuilds it, so the rows match the data.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
constexpr float kFallbackRowHeight = 80;  // a dropdown without a rectangle still gets usable rows
constexpr Color kBackdropColour{0.15f, 0.15f, 0.18f, 0.92f};
constexpr Color kRowColour{1, 1, 1, 1};
constexpr Color kSelectedRowColour{0.82f, 0.9f, 1, 1};
constexpr Color kLabelColour{0.12f, 0.12f, 0.14f, 1};

// Stretches rect across the dropdown's width, hanging from its bottom edge by `drop`.
void HangBelow(RectTransform& rect, float drop, float height) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 0});
  // With the pivot on the top edge, a drop of 0 touches the dropdown's bottom edge and larger
  // drops go further down.
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, height});
  rect.SetAnchoredPosition({0, -drop});
}
}  // namespace

void Dropdown::Start() {
  ShowCaption();
}

void Dropdown::OnDisable() {
  Close();
}

// value stays as it is: at 2, the caption goes blank here and shows options[2] once AddOptions
// brings three texts, without onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  if (open_) BuildOptionRows();
  ShowCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  if (open_) BuildOptionRows();
  ShowCaption();
}

void Dropdown::SetValue(int32_t index) {
  // An empty list gives 0 here, so the clamp's bounds stay in order and index becomes 0.
  const auto last = std::max<int32_t>(0, static_cast<int32_t>(options.size()) - 1);
  index = std::clamp(index, 0, last);
  if (index == value) return;
  value = index;
  ShowCaption();
  if (open_) BuildOptionRows();  // the highlight moves
  // Raised last, so handlers find the value, caption and rows already updated.
  onValueChanged.Invoke();
}

const std::string& Dropdown::SelectedText() const {
  static const std::string none;
  // value is a public field and can lie outside options, notably after ClearOptions.
  return value >= 0 && static_cast<size_t>(value) < options.size()
             ? options[static_cast<size_t>(value)]
             : none;
}

void Dropdown::Open() {
  if (open_ || !interactable || !IsActiveAndEnabled()) return;
  const World* world = Owner().GetWorld();
  if (!world || world->IsPrototypeWorld()) return;
  open_ = true;
  BuildOptionRows();
}

void Dropdown::Close() {
  if (!open_) return;
  open_ = false;
  RemoveOptionRows();
}

void Dropdown::OnPointerClick() {
  if (open_)
    Close();
  else
    Open();
}

void Dropdown::ShowCaption() {
  if (Text* caption = captionText.Get()) caption->SetText(SelectedText());
}

void Dropdown::RemoveOptionRows() {
  World* world = Owner().GetWorld();
  // The backdrop joins the rows so that one loop removes both; a reference that is unset or whose
  // object has gone is skipped.
  rows_.push_back(list_);
  for (const Ref<GameObject>& ref : rows_) {
    GameObject* row = ref.Get();
    if (!row || row->IsDestroyRequested() || !world) continue;
    // Out of sight and out of reach now; gone at the end of the frame.
    row->SetActive(false);
    world->Destroy(*row);
  }
  rows_.clear();
  list_.Reset();
}

void Dropdown::BuildOptionRows() {
  RemoveOptionRows();
  GameObject& self = Owner();
  World& world = *self.GetWorld();
  const auto* ownRect = self.GetComponent<RectTransform>();
  const float ownHeight = ownRect ? ownRect->Size().y : 0;
  const float rowHeight = ownHeight > 0 ? ownHeight : kFallbackRowHeight;

  // A backdrop first, so the rows draw over it and presses between rows stop there.
  GameObject* backdrop = world.Create("Option List", &self);
  HangBelow(*backdrop->AddComponent<RectTransform>(), 0,
            rowHeight * static_cast<float>(options.size()));
  backdrop->AddComponent<Image>()->color = kBackdropColour;
  list_ = backdrop;

  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* row = world.Create("Option: " + options[i], &self);
    // With rows 60 high, three options hang at 0, 60 and 120, filling the backdrop's 180.
    HangBelow(*row->AddComponent<RectTransform>(), rowHeight * static_cast<float>(i), rowHeight);
    const bool selected = static_cast<int32_t>(i) == value;
    row->AddComponent<Image>()->color = selected ? kSelectedRowColour : kRowColour;
    auto* label = row->AddComponent<Text>();
    label->text = options[i];
    label->color = kLabelColour;
    label->fontSize = std::min(label->fontSize, rowHeight * 0.6f);
    auto* button = row->AddComponent<Button>();
    // The list closes first, so the selection's handlers see the dropdown settled.
    button->onClick.listeners.Add(
        [dropdown = Ref<Dropdown>(this), index = static_cast<int32_t>(i)] {
          // The row holds a Ref instead of a bare pointer, so a press that finds the dropdown gone
          // does nothing.
          if (Dropdown* d = dropdown.Get()) {
            d->Close();
            d->SetValue(index);
          }
        });
    rows_.emplace_back(row);
  }
}

}  // namespace platform
