// The hair model: the style a piece shows comes from the level's catalogue, and the customer's
// side of the model switches between bad hair, the delivered style and the two effects.
#include <gtest/gtest.h>

#include <set>

#include "PlayerFixture.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"

using testsupport::GameRun;
using namespace playertest;

namespace {

std::vector<GameObject*> ActiveChildren(const GameObject& container) {
  std::vector<GameObject*> active;
  for (GameObject* child : container.Children())
    if (child->ActiveSelf()) active.push_back(child);
  return active;
}

}  // namespace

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
    EXPECT_EQ(ActiveChildren(*styles), std::vector<GameObject*>{collectable.notColoredHair.Get()});
    EXPECT_EQ(collectable.notColoredHair.Get(), styles->GetChild(model.hairIndex));
    EXPECT_EQ(model.colorIndex, 0);
    EXPECT_TRUE(model.isMoving);
    dealt.insert(model.hairIndex);
  }
  // One pass through the catalogue's five offered styles.
  EXPECT_EQ(dealt, (std::set<int32_t>{0, 1, 2, 3, 4}));
}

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
  hair.SwitchHair(3, &dye);
  GameObject& style = *hair.goodHairs->GetChild(3);
  EXPECT_FALSE(bad.ActiveSelf());
  EXPECT_EQ(ActiveChildren(*hair.goodHairs), std::vector<GameObject*>{&style});
  EXPECT_EQ(style.GetComponent<platform::MeshRenderer>()->SharedMaterial(), &dye);
  EXPECT_TRUE(good.ActiveSelf());
  EXPECT_FALSE(dust.ActiveSelf());
  EXPECT_TRUE(run.TimeOf("Particle Good Good"));
  EXPECT_TRUE(run.TimeOf("Particle bad Bad"));

  hair.Particle(salon::Hair::Particles::Good, false);
  EXPECT_FALSE(good.ActiveSelf());
  hair.Particle(salon::Hair::Particles::Good, true);
  EXPECT_TRUE(good.ActiveSelf());
  EXPECT_TRUE(good.GetComponent<platform::ParticleEffect>()->IsPlaying());
}
