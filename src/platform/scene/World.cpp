/*
 * Keeps a scene's objects and takes their components through Awake, OnEnable, Start, the frame
 * steps, OnDisable and OnDestroy. The objects are owned by objects_, while roots_ and the children
 * lists link them with plain pointers. Destroy marks and queues, and FlushDestroyed frees later,
 * so pointers stay good while a frame's steps run. Touch moves the revisions that searches by
 * component type depend on, and StepsChanged makes the frame steps' remembered lists stale. A
 * prototype World holds objects without waking them.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/TypeRegistry.h"

namespace platform {

namespace {
World* currentWorld = nullptr;

// Leads from each original object or component to its copy. A pointer with no entry comes back
// unchanged, so references out of the copied tree stay on what they pointed at.
class RemapCopier : public FieldCopier {
 public:
  std::unordered_map<Object*, Object*> map;
  Object* Remap(Object* original) override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};
}  // namespace

// --- searches by type

namespace {
using Matcher = bool (*)(Component&);

// Slots past the last bit of a mask share that bit: a change to any of them moves them all.
constexpr size_t kSharedBit = 63;

struct SearchTypes {
  std::vector<Matcher> matchers;  // by slot
  // Per component type number: the slots it matches, among the first `known` slots.
  struct Mask {
    uint64_t bits = 0;
    // Slots below this are settled for the type; SlotBits tests just the later ones.
    size_t known = 0;
  };
  std::vector<Mask> masks;
};
SearchTypes& Searches() {
  static SearchTypes types;
  return types;
}

// Tests slots from up to, but not including, to. If slots 5 and 70 match, bits 5 and 63 are set.
uint64_t MatchBits(Matcher const* matchers, size_t from, size_t to, Component& component) {
  uint64_t bits = 0;
  for (size_t slot = from; slot < to; ++slot)
    if (matchers[slot](component)) bits |= uint64_t{1} << std::min(slot, kSharedBit);
  return bits;
}
}  // namespace

// The slots are shared by all Worlds and not given back, so a slot number stays a valid index.
size_t World::AddSearchSlot(Matcher matcher) {
  SearchTypes& types = Searches();
  types.matchers.push_back(matcher);
  return types.matchers.size() - 1;
}

// Makes slot the last entry, so it must lie past the present end: a smaller one would cut off
// later caches. Growing may move the list, which ends references to earlier entries.
World::SearchCache& World::NewCache(std::vector<SearchCache>& caches, size_t slot) {
  caches.resize(slot + 1);
  return caches[slot];
}

// A result list that someone still holds is left as it is and a new one takes its place, so a new
// search doesn't change a list being walked. An unshared list is cleared and its storage reused.
std::vector<void*>& World::Refill(SearchCache& cache) {
  if (!cache.found || cache.found.use_count() > 1)
    cache.found = std::make_shared<std::vector<void*>>();
  else
    cache.found->clear();
  return *cache.found;
}

uint64_t World::SlotBit(size_t slot) {
  return uint64_t{1} << std::min(slot, kSharedBit);
}

uint64_t World::SlotBits(Component& component) {
  SearchTypes& types = Searches();
  const size_t slots = types.matchers.size();
  if (slots == 0) return 0;
  // Type number 0 has no mask of its own to remember, so the matchers run each time.
  if (component.typeId_ == 0) return MatchBits(types.matchers.data(), 0, slots, component);
  if (component.typeId_ >= types.masks.size()) types.masks.resize(component.typeId_ + 1);
  SearchTypes::Mask& mask = types.masks[component.typeId_];
  // With 3 slots known and 5 registered, only slots 3 and 4 are tested, and the result is added to
  // the remembered bits.
  if (mask.known < slots) {
    mask.bits |= MatchBits(types.matchers.data(), mask.known, slots, component);
    mask.known = slots;
  }
  return mask.bits;
}

// Adds bits and takes none away, so a mask may still hold a type whose last component has gone;
// MaskAll works the masks out exactly. A null object, as for a copy that becomes a root, does
// nothing.
void World::MarkSlots(GameObject* object, uint64_t bits) {
  // An object's mask holds its children's, so the first one holding them all ends the climb.
  for (; object && (object->slotMask_ & bits) != bits; object = object->parent_)
    object->slotMask_ |= bits;
}

void World::MaskAll() const {
  // Parents before their children; then each mask from the children's, last to first.
  std::vector<GameObject*> objects(roots_.begin(), roots_.end());
  // The list grows while it is walked, hence the index. Root A with children B and C gives A, B,
  // C; read backwards, B and C have their masks before A needs them.
  for (size_t i = 0; i < objects.size(); ++i)
    objects.insert(objects.end(), objects[i]->children_.begin(), objects[i]->children_.end());
  for (auto at = objects.rbegin(); at != objects.rend(); ++at) {
    GameObject& object = **at;
    uint64_t bits = 0;
    for (const auto& component : object.components_) bits |= SlotBits(*component);
    for (const GameObject* child : object.children_) bits |= child->slotMask_;
    object.slotMask_ = bits;
  }
  maskedSlots_ = Searches().matchers.size();
}

// Moves the revision of every slot the component matches and returns the bits, which
// OnComponentAdded passes on to MarkSlots.
uint64_t World::Touch(Component& component) {
  const uint64_t slotBits = SlotBits(component);
  if (slotBits == 0) return 0;
  const size_t slots = Searches().matchers.size();
  if (slotRevisions_.size() < slots) slotRevisions_.resize(slots, 0);
  // Each turn drops the lowest set bit: binary 1010 gives slot 1, then 1000 gives slot 3.
  for (uint64_t bits = slotBits; bits != 0; bits &= bits - 1) {
    const size_t bit = static_cast<size_t>(__builtin_ctzll(bits));
    if (bit < kSharedBit) {
      ++slotRevisions_[bit];
    } else {
      // The shared bit can't tell which of its slots matched, so all of them move.
      for (size_t slot = kSharedBit; slot < slots; ++slot) ++slotRevisions_[slot];
    }
  }
  return slotBits;
}

void World::Touch(GameObject& object) {
  for (const auto& component : object.components_) Touch(*component);
}

void World::TouchSubtree(GameObject& object) {
  Touch(object);
  for (GameObject* child : object.children_) TouchSubtree(*child);
}

World* World::Current() {
  return currentWorld;
}
void World::SetCurrent(World* world) {
  currentWorld = world;
}

World::World(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {
  static uint64_t worlds = 0;
  // Serials start at 1 and aren't reused, while a new World may get the address of an old one.
  serial_ = ++worlds;
  routines_.SetTweens(&tweens_);
}

World::~World() {
  // Scene unload: every object goes, with its OnDisable and OnDestroy steps.
  tearingDown_ = true;
  routines_.StopAll();
  // A copy, since DestroyNow takes each root out of roots_.
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) DestroyNow(*root);
  // During teardown DestroyNow runs the steps but frees nothing, so an OnDestroy step can still
  // reach objects whose turn has passed. The memory goes here, after the last step.
  objects_.clear();
  if (currentWorld == this) currentWorld = nullptr;
}

GameObject* World::Create(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
  GameObject* created = object.get();
  Adopt(std::move(object), parent);
  // Comes after linking, because whether the object is active in the hierarchy depends on its
  // parent.
  created->UpdateActiveInHierarchy();
  return created;
}

// Ownership goes to objects_; the parent or roots_ gets a plain pointer. New objects go last among
// their siblings.
void World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  GameObject* adopted = object.get();
  Changed();
  adopted->parent_ = parent;
  if (parent)
    parent->children_.push_back(adopted);
  else
    roots_.push_back(adopted);
  objects_.push_back(std::move(object));
}

// Fields wait until the whole tree has been built: a reference from an early object to a later one
// can be remapped only once the later one has its entry in the map.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  RemapCopier copier;
  std::vector<std::pair<const Component*, Component*>> componentPairs;

  // 1. The tree of objects, linked but not yet attached, so no lifecycle step runs early.
  struct Builder {
    World& world;
    RemapCopier& copier;
    std::vector<std::pair<const Component*, Component*>>& pairs;
    GameObject* Clone(const GameObject& source, GameObject* parent) {
      auto object = std::unique_ptr<GameObject>(new GameObject(&world, source.name_));
      GameObject* copy = object.get();
      copy->activeSelf_ = source.activeSelf_;
      copy->localPosition_ = source.localPosition_;
      copy->localRotation_ = source.localRotation_;
      copy->localScale_ = source.localScale_;
      copy->parent_ = parent;
      if (parent) parent->children_.push_back(copy);
      world.objects_.push_back(std::move(object));
      copier.map[const_cast<GameObject*>(&source)] = copy;
      for (const auto& component : source.components_) {
        if (component->IsDestroyRequested()) continue;
        const TypeInfo* type = TypeRegistry::Get().Of(*component);
        // The rest of the copy goes on without this component. It gets no map entry, so copied
        // references to it stay on the original.
        if (!type) {
          Log::EngineError(std::string("cannot copy unregistered component ") +
                           component->TypeName() + " on " + source.Path());
          continue;
        }
        std::unique_ptr<Component> made = type->create();
        // Set before the component joins the object, so that adding it can't enable one that is
        // disabled in the source.
        made->enabled_ = component->enabled_;
        Component* added = copy->AddComponent(std::move(made));
        copier.map[component.get()] = added;
        pairs.emplace_back(component.get(), added);
      }
      for (const GameObject* child : source.children_) Clone(*child, copy);
      return copy;
    }
  } builder{*this, copier, componentPairs};
  GameObject* root = builder.Clone(original, nullptr);

  // 2. Fields, with references into the copied tree pointing at the copies.
  for (auto& [from, to] : componentPairs) {
    const TypeInfo* type = TypeRegistry::Get().Of(*from);
    // The type can't be null here: only components whose type was found in step 1 are in the
    // pairs.
    CopyFields(type->fields, type->constCast(from), type->cast(to), copier);
  }

  // 3. Attach, then wake the active part of the copy.
  Changed();
  root->parent_ = parent;
  if (parent)
    parent->children_.push_back(root);
  else
    roots_.push_back(root);
  // The copy's root had no parent while it was built, so its new ancestors still lack its bits.
  MarkSlots(parent, root->slotMask_);
  // The copies can be reached from the roots only now, so a search result from before this point
  // has to count as stale.
  TouchSubtree(*root);
  root->UpdateActiveInHierarchy();
  return root;
}

GameObject* World::Instantiate(const GameObject& original, const Vec3& position,
                               const Quat& rotation, GameObject* parent) {
  // Placed before it wakes, so Awake already sees the final pose.
  GameObject* copy = nullptr;
  {
    // While loading_ is set, OnActivationChanged returns early and nothing wakes. The former value
    // is put back rather than false, so a copy made during a scene load goes on waiting for
    // EndLoading.
    const bool wasLoading = loading_;
    loading_ = true;
    copy = Instantiate(original, parent);
    loading_ = wasLoading;
  }
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  if (!loading_ && !IsPrototypeWorld()) {
    // Collected before the first step runs, since Awake or OnEnable may change the children lists
    // being walked.
    std::vector<GameObject*> active;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
      if (!o.ActiveInHierarchy()) return;
      active.push_back(&o);
      for (GameObject* child : o.Children()) collect(*child);
    };
    collect(*copy);
    for (GameObject* object : active) OnActivationChanged(*object, true);
  }
  return copy;
}

void World::Destroy(GameObject& object, float delay) {
  if (delay > 0) {
    // Nothing is marked yet. A call at time 10 with delay 2.5 is due at 12.5, and FlushDestroyed
    // then makes it an ordinary Destroy.
    delayed_.push_back({Time::NowPrecise() + delay, &object, nullptr});
    return;
  }
  // A second request in the same frame would queue the object twice.
  if (object.destroyRequested_) return;
  Changed();
  object.destroyRequested_ = true;
  // Still found until it goes, but what is worked out from its components (the physics
  // step's colliders) leaves it out from now on.
  TouchSubtree(object);
  // The children are not marked until DestroyNow collects them, and the components' own marks stay
  // clear, so their frame steps go on until the flush.
  destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component, float delay) {
  if (delay > 0) {
    delayed_.push_back({Time::NowPrecise() + delay, nullptr, &component});
    return;
  }
  if (component.destroyRequested_) return;
  Changed();
  // RunStep looks at the component's own mark, so it gets no more frame steps from here on, before
  // the flush frees it.
  StepsChanged();
  component.destroyRequested_ = true;
  ++component.owner_->componentChanges_;
  Touch(component);
  destroyComponents_.emplace_back(&component);
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& object) {
    visit(object);
    for (GameObject* child : object.Children()) walk(*child);
  };
  // A copy, so visit may add or remove roots; roots added meanwhile are not visited.
  const std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) walk(*root);
}

// Goes depth first, each object before its children, and returns the first match or null. An
// inactive object hides its whole subtree.
GameObject* World::FindByName(const std::string& name) const {
  GameObject* found = nullptr;
  std::function<bool(GameObject&)> walk = [&](GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    if (object.Name() == name) {
      found = &object;
      return true;
    }
    for (GameObject* child : object.Children())
      if (walk(*child)) return true;
    return false;
  };
  for (GameObject* root : roots_)
    if (walk(*root)) break;
  return found;
}

// For "A/B/C" it takes a root named A and asks it for "B/C". Roots may share a name, so a miss
// under one goes on to the next. Without a slash the root itself is the answer, active or not.
GameObject* World::FindByPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string top = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->Name() != top) continue;
    if (slash == std::string::npos) return root;
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::EndLoading() {
  loading_ = false;
  if (IsPrototypeWorld()) return;
  std::vector<GameObject*> active;
  ForEachObject([&](GameObject& object) {
    if (object.ActiveInHierarchy()) active.push_back(&object);
  });
  // The state is read again, because an Awake earlier in this loop may have turned the object off.
  for (GameObject* object : active) OnActivationChanged(*object, object->ActiveInHierarchy());
}

// --- lifecycle bookkeeping

void World::OnComponentAdded(Component& component) {
  Changed();
  MarkSlots(component.owner_, Touch(component));
  if (IsPrototypeWorld()) return;
  StepsChanged();
  // Disabled components join the lists as well; RunStep picks the ones that are due. The order of
  // adding is the order of running.
  if (component.steps_.update) updateList_.push_back(&component);
  if (component.steps_.lateUpdate) lateUpdateList_.push_back(&component);
  if (component.steps_.fixedUpdate) fixedUpdateList_.push_back(&component);
  // During loading the component waits for EndLoading or for the Instantiate that places its copy.
  if (!loading_ && component.owner_->ActiveInHierarchy()) {
    Wake(component);
    Enable(component);
  }
}

void World::OnActivationChanged(GameObject& object, bool active) {
  if (IsPrototypeWorld() || loading_) return;
  // A copy: a step may add components to the object.
  std::vector<Component*> components;
  for (const auto& c : object.components_) components.push_back(c.get());
  if (active) {
    for (Component* component : components) {
      // A step of an earlier component may have turned the object off; the rest then wait for the
      // next activation.
      if (!object.ActiveInHierarchy()) break;
      Wake(*component);
      Enable(*component);
    }
  } else {
    for (Component* component : components) Disable(*component);
    // Routines stop when their object goes inactive, but disabling a single component doesn't stop
    // them.
    routines_.StopOwnedBy(object);
  }
}

void World::OnEnabledChanged(Component& component) {
  Changed();
  if (IsPrototypeWorld() || loading_) return;
  if (component.enabled_) {
    if (!component.owner_->ActiveInHierarchy()) return;
    Wake(component);
    Enable(component);
  } else {
    Disable(component);
  }
}

// Runs Awake at most once, on disabled components of an active object too. The mark is set before
// the call, so an activation from inside Awake doesn't run it again.
void World::Wake(Component& component) {
  if (component.awoken_ || component.destroyRequested_) return;
  component.awoken_ = true;
  component.Awake();
}

// Checks everything afresh, since the Awake just before may have disabled the component or its
// object. enabledCalled_ pairs the calls: no second OnEnable comes without an OnDisable between.
void World::Enable(Component& component) {
  if (!component.enabled_ || component.enabledCalled_ || component.destroyRequested_) return;
  if (!component.owner_->ActiveInHierarchy()) return;
  component.enabledCalled_ = true;
  StepsChanged();
  component.OnEnable();
  QueueStart(component);
}

void World::Disable(Component& component) {
  if (!component.enabledCalled_) return;
  component.enabledCalled_ = false;
  StepsChanged();
  component.OnDisable();
}

void World::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.emplace_back(&component);
}

// --- frame stages

void World::RunStarts() {
  // Components enabled by a Start step start in the same pass.
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> queue;
    // Swapped out, so that a Start step can queue more components without disturbing this walk.
    queue.swap(startQueue_);
    for (const Ref<Component>& ref : queue) {
      Component* component = ref.Get();
      if (!component) continue;
      // Cleared even when Start is skipped below, so that a later Enable can queue the component
      // again.
      component->startQueued_ = false;
      if (component->started_ || !component->enabledCalled_ || component->destroyRequested_)
        continue;
      component->started_ = true;
      // started_ is one of the conditions in RunStep, so its remembered list is out of date.
      StepsChanged();
      component->Start();
    }
  }
}

template <class Step>
void World::RunStep(std::vector<Component*>& list, DueList& due, Step step) {
  // Components added during the pass wait for the next frame.
  const size_t count = list.size();
  // The null check is for the holes that destroyed components leave in the lists.
  auto runs = [](const Component* c) {
    return c && c->started_ && c->enabledCalled_ && !c->destroyRequested_ && !c->sleeping_;
  };
  const uint64_t revision = stepsRevision_;
  if (due.revision != revision) {
    due.entries.clear();
    for (size_t i = 0; i < count; ++i)
      if (runs(list[i])) due.entries.push_back(static_cast<uint32_t>(i));
    due.revision = revision;
  }
  // While nothing changes, the remembered entries are the ones due (and neither list has
  // moved); once a step changes something, the rest of the list is looked at entry by entry.
  const uint32_t* const entries = due.entries.data();
  const size_t dueCount = due.entries.size();
  // These raw pointers hold only while the revision stands: adding a component moves it, and may
  // move the list's storage too.
  Component* const* const components = list.data();
  size_t next = 0;
  // Say entries 0, 2 and 5 are due and the step of 2 changes something: next is 3, and the loop
  // below tests 3, 4 and 5 afresh. One that became due at 4 still runs in this pass; one at 1
  // waits for the next.
  for (size_t k = 0; k < dueCount && stepsRevision_ == revision; ++k) {
    const size_t i = entries[k];
    next = i + 1;
    step(*components[i]);
  }
  if (stepsRevision_ == revision) return;
  for (size_t i = next; i < count; ++i)
    if (runs(list[i])) step(*list[i]);
}

void World::RunFixedUpdate() {
  RunStep(fixedUpdateList_, dueFixedUpdates_, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
  RunStep(updateList_, dueUpdates_, [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
  RunStep(lateUpdateList_, dueLateUpdates_, [](Component& c) { c.LateUpdate(); });
}

void World::FlushDestroyed(double now) {
  // Delayed destructions that are due join this frame's.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    // The small margin keeps rounding from costing a frame: due at 2.0, a now of 1.9999995 is
    // enough.
    if (now + 1e-6 >= it->due) {
      // The target may have gone in the meantime; then the entry is simply dropped.
      if (GameObject* object = it->object.Get()) Destroy(*object);
      if (Component* component = it->component.Get()) Destroy(*component);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  // OnDestroy steps may destroy more; go on until nothing is left.
  const bool destroying = !destroyObjects_.empty() || !destroyComponents_.empty();
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(destroyComponents_);
    for (const Ref<Component>& ref : components)
      if (Component* component = ref.Get()) DestroyComponentNow(*component);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyObjects_);
    // An object that went with its parent earlier in this batch gives null here.
    for (const Ref<GameObject>& ref : objects)
      if (GameObject* object = ref.Get()) DestroyNow(*object);
  }
  // Only what went leaves holes in the frame steps' lists.
  if (!destroying) return;
  auto isNull = [](Component* c) { return c == nullptr; };
  for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_})
    list->erase(std::remove_if(list->begin(), list->end(), isNull), list->end());
  // Closing the holes shifts the entries, so remembered indices no longer fit.
  StepsChanged();
}

void World::DestroyNow(GameObject& object) {
  Changed();
  StepsChanged();
  std::vector<GameObject*> subtree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    subtree.push_back(&o);
    o.destroyRequested_ = true;
    for (GameObject* child : o.children_) collect(*child);
  };
  collect(object);
  // The whole subtree gets its OnDisable steps before the first OnDestroy, so no OnDestroy meets a
  // part that is still enabled.
  for (GameObject* o : subtree)
    for (const auto& c : o->components_) Disable(*c);
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      c->destroyRequested_ = true;
      // A component that never woke gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
    }
    routines_.StopOwnedBy(*o);
  }
  // Unlink from the hierarchy.
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
    object.MarkMoved();
  } else {
    RemoveFromRoots(object);
  }
  // Comes after the unlinking and the steps: a search made by one of those steps may have
  // remembered these components.
  for (GameObject* o : subtree) Touch(*o);
  if (tearingDown_) return;  // the World frees everything at once
  const std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
  // Entries become null instead of being erased, so the other indices hold until FlushDestroyed
  // closes the gaps. This must come before the objects are freed.
  for (GameObject* o : subtree)
    for (const auto& c : o->components_)
      for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_})
        std::replace(list->begin(), list->end(), c.get(), static_cast<Component*>(nullptr));
  // Frees the objects with their components; the reference passed in is dead afterwards.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const auto& o) { return doomed.count(o.get()) > 0; }),
                 objects_.end());
}

void World::DestroyComponentNow(Component& component) {
  Changed();
  StepsChanged();
  Disable(component);
  component.destroyRequested_ = true;
  Touch(component);
  if (component.awoken_) component.OnDestroy();
  routines_.StopStartedBy(component);
  for (auto* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_})
    std::replace(list->begin(), list->end(), &component, static_cast<Component*>(nullptr));
  // Fetched before the erase below, which frees the component.
  GameObject& owner = *component.owner_;
  ++owner.componentChanges_;
  auto& components = owner.components_;
  components.erase(std::remove_if(components.begin(), components.end(),
                                  [&](const auto& c) { return c.get() == &component; }),
                   components.end());
}

// The object stays in objects_, so this frees nothing.
void World::RemoveFromRoots(GameObject& object) {
  Changed();
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

// There is no check for duplicates, so the object must not be a root already; a second entry would
// have it visited twice.
void World::AddRoot(GameObject& object) {
  Changed();
  roots_.push_back(&object);
}

}  // namespace platform
