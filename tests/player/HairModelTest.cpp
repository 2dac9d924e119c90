// The hair model: the style a piece shows comes from the level's catalogue, and the customer's
// side of the model switches between bad hair, the delivered style and the two effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "PlayerFixture.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/render/ShapeLibrary.h"
#include "platform/render/ShapeMeshes.h"

using testsupport::GameRun;
using namespace playertest;

namespace {

// Looks at each direct child's own switch, so the result does not depend on whether the container
// or its parents are active. Child order is kept, which lets callers compare against an exact
// list.
std::vector<GameObject*> ActiveChildren(const GameObject& container) {
  std::vector<GameObject*> active;
  for (GameObject* child : container.Children())
    if (child->ActiveSelf()) active.push_back(child);
  return active;
}

}  // namespace

// No time passes inside the loop, so the pieces are examined right after MoveTo, before any of
// them has travelled.
TEST(HairModel, APieceShowsTheStyleTheCatalogueDeals) {
  GameRun run(kYard);
  run.RunFor(0.1);
  GameObject& bin = salon::TrashController::Instance()->Owner();
  std::set<int32_t> dealt;
  for (int i = 0; i < 5; ++i) {
    GameObject* piece = NewPiece(run, Vec3(4, 1, 4 + i));
    salon::Collectable& collectable = CollectableOf(*piece);
    collectable.MoveTo(bin, 15);
    const salon::Hair& model = *collectable._hair;
    const GameObject* styles = model.Owner().Find("GoodHair");
    ASSERT_NE(styles, nullptr);
    // Comparing with a one-element list checks two things: the uncoloured hair is shown, and no
    // other style is.
    EXPECT_EQ(ActiveChildren(*styles), std::vector<GameObject*>{collectable.notColoredHair.Get()});
    EXPECT_EQ(collectable.notColoredHair.Get(), styles->GetChild(model.hairIndex));
    EXPECT_EQ(model.colorIndex, 0);
    EXPECT_TRUE(model.isMoving);
    // Five pieces filling a set of five indices means that no style was dealt twice.
    dealt.insert(model.hairIndex);
  }
  // One pass through the catalogue's five offered styles.
  EXPECT_EQ(dealt, (std::set<int32_t>{0, 1, 2, 3, 4}));
}

// Walks the model through its states in order: bad hair with the dust effect, then the delivered
// style with the good effect. The later checks rely on what the earlier calls switched on.
TEST(HairModel, ACustomersHeadGoesFromBadHairToTheDeliveredStyle) {
  GameRun run(kYard);
  run.RunFor(0.1);
  GameObject* head = run.Scene().Instantiate(*Template(run, "HairModel"));
  salon::Hair& hair = *head->GetComponent<salon::Hair>();
  GameObject& bad = *hair.badHairs->GetChild(0);
  GameObject& good = *hair.particles->GetChild(0);
  GameObject& dust = *hair.particles->GetChild(1);

  hair.OpenBadHair();
  EXPECT_TRUE(bad.ActiveSelf());
  EXPECT_TRUE(dust.ActiveSelf());
  EXPECT_TRUE(dust.GetComponent<platform::ParticleEffect>()->IsPlaying());
  EXPECT_TRUE(run.TimeOf("Particle Object Bad"));

  platform::Material dye("Dye");
  // One call does the whole change: it hides the bad hair, shows child 3 alone, gives it the dye
  // and swaps the effects. The renderer must hold this very material, as the check compares
  // addresses.
  hair.SwitchHair(3, &dye);
  GameObject& style = *hair.goodHairs->GetChild(3);
  EXPECT_FALSE(bad.ActiveSelf());
  EXPECT_EQ(ActiveChildren(*hair.goodHairs), std::vector<GameObject*>{&style});
  EXPECT_EQ(style.GetComponent<platform::MeshRenderer>()->SharedMaterial(), &dye);
  EXPECT_TRUE(good.ActiveSelf());
  EXPECT_FALSE(dust.ActiveSelf());
  EXPECT_TRUE(run.TimeOf("Particle Good Good"));
  EXPECT_TRUE(run.TimeOf("Particle bad Bad"));

  // Switched off first, because SwitchHair left the effect active and the check after switching it
  // on would otherwise prove nothing.
  hair.Particle(salon::Hair::Particles::Good, false);
  EXPECT_FALSE(good.ActiveSelf());
  hair.Particle(salon::Hair::Particles::Good, true);
  EXPECT_TRUE(good.ActiveSelf());
  EXPECT_TRUE(good.GetComponent<platform::ParticleEffect>()->IsPlaying());
}

// What the player sees of the styles: each one a shape of its own, big enough on the belt
// to tell at a glance.
namespace {

// The cells of a coarse grid over the model's space that the style's surface passes through.
std::set<int> Occupied(const platform::MeshData& mesh) {
  std::set<int> cells;
  constexpr int kCells = 10;
  const Vec3 low(-0.7f, -1.2f, -0.7f), high(0.7f, 0.8f, 0.7f);
  for (const platform::MeshVertex& v : mesh.vertices) {
    // The upper clamp keeps the highest index at 9; a value of 1 would give 10 and run into the
    // next row's numbers. Points outside the box count in its border cells.
    const Vec3 f = glm::clamp((v.position - low) / (high - low), Vec3(0), Vec3(0.999f));
    const glm::ivec3 c(f * static_cast<float>(kCells));
    cells.insert((c.x * kCells + c.y) * kCells + c.z);
  }
  return cells;
}

// Built on first use and kept until the process ends, so the tests share one load and may hold on
// to the shapes it returns.
platform::ShapeLibrary& GameShapes() {
  static platform::ShapeLibrary shapes(std::string(SALON_SOURCE_DIR) + "/assets");
  return shapes;
}

// Gathers the vertices of all slots into one mesh for measuring. Indices are not copied, so the
// result suits bounds and grid cells but not drawing. A missing renderer, a mesh name without the
// leading @ or an unknown shape gives an empty mesh, which the caller must check for.
platform::MeshData StyleMesh(const GameObject& variant) {
  platform::MeshData all;
  const auto* renderer = variant.GetComponent<platform::MeshRenderer>();
  if (!renderer || renderer->mesh.empty() || renderer->mesh.front() != '@') return all;
  const platform::MeshShape* shape = GameShapes().Find(renderer->mesh.substr(1));
  if (!shape) return all;
  for (int32_t slot = 0; slot < shape->SlotCount(); ++slot) {
    const platform::MeshData part = platform::BuildShape(*shape, slot);
    all.vertices.insert(all.vertices.end(), part.vertices.begin(), part.vertices.end());
  }
  all.ComputeBounds();
  return all;
}

}  // namespace

TEST(HairModel, EveryStyleIsAShapeOfItsOwnLargeEnoughOnTheBelt) {
  GameRun run(kYard);
  const GameObject* piece = Template(run, "HairPiece");
  ASSERT_NE(piece, nullptr);
  const GameObject* model = piece->Find("Model");
  ASSERT_NE(model, nullptr);
  const float onTheBelt = model->LocalScale().x;
  const GameObject* styles = model->Find("GoodHair");
  ASSERT_NE(styles, nullptr);
  std::vector<std::set<int>> shapes;
  for (const GameObject* style : styles->Children()) {
    const platform::MeshData mesh = StyleMesh(*style);
    ASSERT_GT(mesh.vertices.size(), 0u) << style->Name() << " draws nothing";
    // Bounds are in the model's own space, so the template's scale turns them into belt units; its
    // x stands for all axes.
    const Vec3 size = (mesh.boundsMax - mesh.boundsMin) * onTheBelt;
    // The belt is 3.6 wide: a piece spans a good quarter of it either way.
    EXPECT_GE(std::min(size.x, size.z), 0.9f) << style->Name();
    shapes.push_back(Occupied(mesh));
  }
  ASSERT_EQ(shapes.size(), 5u);
  for (size_t a = 0; a < shapes.size(); ++a)
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      std::vector<int> shared;
      // The intersection needs sorted input, which std::set provides by its iteration order.
      std::set_intersection(shapes[a].begin(), shapes[a].end(), shapes[b].begin(), shapes[b].end(),
                            std::back_inserter(shared));
      // Cells filled by either style, with the shared ones counted once: 60 and 50 cells with 30
      // shared give 80, a ratio of 0.375. It cannot be zero, as each mesh was found to have
      // vertices.
      const size_t either = shapes[a].size() + shapes[b].size() - shared.size();
      // Two styles share well under three quarters of the space they fill.
      EXPECT_LT(static_cast<double>(shared.size()) / static_cast<double>(either), 0.75)
          << styles->GetChild(a)->Name() << " and " << styles->GetChild(b)->Name() << " look alike";
    }
}

// Covers the whole library and not just the hair styles, building every slot of each named shape.
TEST(HairModel, EveryMeshShapeOfTheGameBuildsInEverySlot) {
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(GameShapes().Problems().empty()) << GameShapes().Problems().front();
  const std::vector<std::string> names = GameShapes().Names();
  EXPECT_GE(names.size(), 7u);
  for (const std::string& name : names) {
    const platform::MeshShape* shape = GameShapes().Find(name);
    for (int32_t slot = 0; slot < shape->SlotCount(); ++slot) {
      // A fresh list per slot keeps one slot's problems from being reported against the next.
      std::vector<std::string> problems;
      EXPECT_GT(platform::BuildShape(*shape, slot, &problems).indices.size(), 0u)
          << shape->Name() << " slot " << slot;
      EXPECT_TRUE(problems.empty()) << problems.front();
    }
  }
}
