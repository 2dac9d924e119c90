// Which rectangles a layout pass looks at: those marked since the last pass (a setter, a
// move of the object, enabling, a change of the UI components around them, a layout that
// changed something), every one after a change of the screen, and, within the pass, the
// children of each one whose size or pivot changed.
#include <algorithm>
#include <vector>

#include "platform/base/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
struct LayoutBook {
  // Every awake rectangle, of every world; each leaves the list when it goes.
  std::vector<RectTransform*> enlisted;
  // Marked for the next pass; the list taken up by the last one is kept for its room.
  std::vector<Ref<RectTransform>> marked, taken;
  // What the pass under way has taken up, by the number of objects above each: the pass
  // goes down the hierarchy, so parents come before their children.
  std::vector<std::vector<RectTransform*>> byDepth;
  size_t shallowest = 0;
  // What the last pass saw, for the one world it laid out.
  uint64_t worldSerial = 0;
  Vec2 canvasSize{-1, -1};
  uint64_t canvasModes = 0;
  uint64_t linksKey = 0;
};
LayoutBook& Book() {
  // Never destroyed: the rectangles of a world that outlives it still leave it as they go.
  static LayoutBook* const book = new LayoutBook();
  return *book;
}

size_t DepthOf(const GameObject& object) {
  size_t depth = 0;
  for (const GameObject* above = object.Parent(); above; above = above->Parent()) ++depth;
  return depth;
}

bool InActiveHierarchyOf(const RectTransform& rect, const World& world) {
  const GameObject& object = rect.Owner();
  return object.GetWorld() == &world && object.ActiveInHierarchy() && !rect.IsDestroyRequested();
}
}  // namespace

void RectTransform::Enlist() {
  if (enlistedAt_ != ~size_t{0}) return;
  std::vector<RectTransform*>& enlisted = Book().enlisted;
  enlistedAt_ = enlisted.size();
  enlisted.push_back(this);
}

void RectTransform::Discharge() {
  if (enlistedAt_ == ~size_t{0}) return;
  std::vector<RectTransform*>& enlisted = Book().enlisted;
  RectTransform* last = enlisted.back();
  enlisted[enlistedAt_] = last;
  last->enlistedAt_ = enlistedAt_;
  enlisted.pop_back();
  enlistedAt_ = ~size_t{0};
}

void RectTransform::MarkForLayout() const {
  if (marked_) return;
  const World* world = Owner().GetWorld();
  if (!world || world->IsPrototypeWorld()) return;
  marked_ = true;
  Book().marked.emplace_back(this);
}

void RectTransform::MarkChildrenForLayout() const {
  const bool inPass = passWorld_ == Owner().GetWorld();
  for (const GameObject* child : Owner().Children())
    for (const auto& component : child->Components())
      if (const RectTransform* rect = component->As<RectTransform>()) {
        if (inPass)
          rect->Schedule();
        else
          rect->MarkForLayout();
      }
}

void RectTransform::Schedule() const {
  if (scheduledPass_ == activePass_) return;
  scheduledPass_ = activePass_;
  LayoutBook& book = Book();
  const size_t depth = DepthOf(Owner());
  if (depth >= book.byDepth.size()) book.byDepth.resize(depth + 1);
  book.byDepth[depth].push_back(const_cast<RectTransform*>(this));
  book.shallowest = std::min(book.shallowest, depth);
}

void RectTransform::LayOutInPass() {
  // An element outside the pass is marked again when it is enabled or activated.
  if (IsDestroyRequested() || !Owner().ActiveInHierarchy()) return;
  // One that is not laid out itself still passes a change of its size on.
  if (!Enabled()) {
    MarkChildrenForLayout();
    return;
  }
  SyncWith(CurrentLinks());
}

void RectTransform::SyncAll(World& world) {
  LayoutBook& book = Book();
  activePass_ = ++passCount_;
  // A new screen size or canvas mode (or another world) lays everything out again; a change
  // of the scene's canvases or rectangles has each element look at its links again, and
  // those whose links changed mark themselves.
  const Vec2 canvasSize = Screen::CanvasSize();
  const uint64_t modes = Canvas::ModeChanges();
  const uint64_t linksKey = LinksKeyOf(world);
  passWorld_ = &world;
  passLinksKey_ = linksKey;
  const bool everything = book.worldSerial != world.Serial() || canvasSize != book.canvasSize ||
                          modes != book.canvasModes;
  if (everything || linksKey != book.linksKey) {
    for (RectTransform* rect : book.enlisted) {
      if (!InActiveHierarchyOf(*rect, world)) continue;
      if (everything)
        rect->Schedule();
      else
        rect->CurrentLinks();
    }
  }
  book.worldSerial = world.Serial();
  book.canvasSize = canvasSize;
  book.canvasModes = modes;
  book.linksKey = linksKey;
  world.TakeWatchedMoves([](const GameObject& object) {
    for (const auto& component : object.Components())
      if (const RectTransform* rect = component->As<RectTransform>();
          rect && rect->MovedSinceLayout())
        rect->Schedule();
  });

  // The marks of this world are taken up; others wait for their own world's pass.
  book.taken.swap(book.marked);
  for (const Ref<RectTransform>& ref : book.taken) {
    RectTransform* rect = ref.Get();
    if (!rect) continue;
    if (rect->Owner().GetWorld() != &world) {
      book.marked.push_back(ref);
      continue;
    }
    rect->marked_ = false;
    rect->Schedule();
  }
  book.taken.clear();
  // A rectangle only ever takes up ones deeper than itself.
  for (size_t depth = book.shallowest; depth < book.byDepth.size(); ++depth) {
    // Taking up children may add levels below, so the level is looked up afresh each time.
    for (size_t i = 0; i < book.byDepth[depth].size(); ++i) book.byDepth[depth][i]->LayOutInPass();
    book.byDepth[depth].clear();
  }
  book.shallowest = book.byDepth.size();
  passWorld_ = nullptr;
  activePass_ = 0;
}

}  // namespace platform
