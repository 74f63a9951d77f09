/*
 * Owns the trees of game objects, moves their components through the lifecycle phases and runs the
 * frame. Step fixes the order: starts, fixed steps, updates, routines, late updates, drawing, then
 * queued destructions. Component code can add, switch off or destroy things in the middle of a
 * walk, so activation works from ids it looks up again, per-frame lists blank their entries
 * instead of erasing them, and Destroy only queues. BringUp, TakeDown and Retire are where a
 * component's phase, hooks and routines are kept in agreement.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/StepGuard.h"

namespace rs {

namespace {

uint32_t FreeWorldSlot(const std::array<Engine*, kMaxEngines>& alive) {
  for (uint32_t slot = 0; slot < kMaxEngines; ++slot)
    if (!alive[slot]) return slot;
  // Thrown while the constructor is still initialising members, before alive_ and aliveCount_
  // change, so a refused engine leaves the others as they were.
  throw std::length_error("Engine: " + std::to_string(kMaxEngines) +
                          " engines are alive already; destroy one before making another");
}

}  // namespace

Engine::Engine() : world_(FreeWorldSlot(alive_)), scheduler_(clock_, &Component::LogRoutineError) {
  alive_[world_] = this;
  // Set only while exactly one engine lives: the first makes the count 1 and is stored, a second
  // makes it 2 and clears the pointer.
  sole_ = ++aliveCount_ == 1 ? this : nullptr;
}

Engine* Engine::CurrentFor(const char* call) {
  Engine* engine = Current();
  // Only the ambiguous case is logged; with no engine alive the caller just gets null.
  if (!engine && aliveCount_ > 1)
    Log::Error(std::string(call) + ": " + std::to_string(aliveCount_) +
               " engines are alive and none is running; call it from a component's step, or "
               "inside an Engine::Scope of the engine meant");
  return engine;
}

Engine::~Engine() {
  const Scope scope(*this);
  // Routines first: their frames may hold handles into the scene being torn down. With none
  // alive there is nothing to stop, and no need to visit every component of a large scene.
  if (scheduler_.Count() > 0)
    for (auto* list : {&roots_, &templates_})
      for (auto& root : *list) {
        std::vector<Component*> all;
        root->GetComponentsInChildren(all, true);
        for (Component* c : all) scheduler_.StopAll(*c);
      }
  roots_.clear();
  templates_.clear();
  // Extensions go last: the objects' components unregister from them as they are destroyed.
  extensions_.clear();
  // Objects their creators still hold read as gone from now on.
  ObjectTable::ForgetWorld(world_);
  alive_[world_] = nullptr;
  --aliveCount_;
  sole_ = nullptr;
  // Going from two engines to one makes the survivor the sole engine again, so calls outside a
  // Scope can find it.
  if (aliveCount_ == 1)
    for (Engine* engine : alive_)
      if (engine) sole_ = engine;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  return AddToScene(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> Engine::CreateDetached(std::string name) {
  return std::make_unique<GameObject>(*this, std::move(name));
}

namespace {

void SetInScene(GameObject& object, bool inScene, auto& setter) {
  setter(object, inScene);
  for (auto& child : object.Children()) SetInScene(*child, inScene, setter);
}

}  // namespace

GameObject& Engine::AddToScene(std::unique_ptr<GameObject> tree, Transform* parent) {
  const Scope scope(*this);
  GameObject& object = *tree;
  // A parent outside the scene, such as a template, passes that on: the added tree is marked as
  // outside too and no hooks run.
  const bool inScene = parent ? parent->GetGameObject().inScene_ : true;
  auto mark = [](GameObject& o, bool v) { o.inScene_ = v; };
  SetInScene(object, inScene, mark);
  if (parent) {
    object.parent_ = &parent->GetGameObject();
    parent->GetGameObject().children_.push_back(std::move(tree));
  } else {
    roots_.push_back(std::move(tree));
  }
  object.transform_->worldDirty_ = false;
  object.transform_->MarkChanged();
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  // Awake and OnEnable run inside this call, so the caller gets back an object its own hooks may
  // already have changed. Start waits for the next FlushStarts.
  if (inScene && parentActive && object.activeSelf_) Activate(object);
  return object;
}

// Takes ownership without marking the tree as in the scene or activating it, so its components run
// no hooks from here.
GameObject& Engine::AddTemplate(std::unique_ptr<GameObject> tree) {
  templates_.push_back(std::move(tree));
  return *templates_.back();
}

// Takes the object out of its parent's children, or out of the roots, and hands its ownership to
// the caller. Null means it was in neither place, as with the top object of a template.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  // From the back: what goes soonest (a shot, an effect) was mostly added last.
  auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it == siblings.rend()) return nullptr;
  auto owned = std::move(*it);
  // A reverse iterator's base() is one element further on, hence the next. With A, B, C and a
  // match on B, next(it) refers to A and its base() to B, the one to erase.
  siblings.erase(std::next(it).base());
  object.parent_ = nullptr;
  return owned;
}

namespace {

// Why `object` cannot move below `parent`, with the fix, or empty when it can.
std::string ParentingRefusal(const GameObject& object, const GameObject* parent) {
  if (parent == &object)
    return "Can't set the parent of \"" + object.Path() +
           "\" to itself; pass another transform, or null for a root (nothing was moved)";
  // Walks up from the new parent; meeting the object on the way means the parent lies below it.
  for (const GameObject* p = parent; p; p = p->Parent())
    if (p == &object)
      return "Can't set the parent of \"" + object.Path() + "\" to its own descendant \"" +
             parent->Path() + "\", which would make a loop; move \"" + parent->Path() +
             "\" out from below it first (nothing was moved)";
  if (!object.Parent() && !object.InScene())
    return "Can't set the parent of \"" + object.Path() +
           "\": it is a detached tree, owned by its creator; add it with Engine::AddToScene "
           "(nothing was moved)";
  return {};
}

}  // namespace

void Engine::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
  if (object.parent_ == parent) return;
  if (const std::string refusal = ParentingRefusal(object, parent); !refusal.empty()) {
    Log::Error(refusal);
    return;
  }
  Transform& t = object.GetTransform();
  // Read before the move, because the world pose depends on the parent the object still has here.
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  const Vector3 scale = t.LossyScale();
  const bool wasActive = object.activeInHierarchy_;

  std::unique_ptr<GameObject> owned = Detach(object);
  RS_ASSERT(owned, "an object in the scene was missing from its parent's children");
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  t.worldDirty_ = false;
  t.MarkChanged();
  if (worldPositionStays) {
    t.SetPositionAndRotation(position, rotation);
    const Vector3 parentScale = parent ? parent->GetTransform().LossyScale() : Vector3(1);
    // Local scale is world scale over the parent's: 6 under a parent of 2 becomes 3. An axis on
    // which the parent's scale is 0 keeps the world value, which avoids dividing by zero.
    t.SetLocalScale(Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }
  // Hooks run only when the effective state flips, and after the move, so they see the new parent.
  // Moving between two active parents runs none.
  const bool nowActive = object.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  if (wasActive && !nowActive) Deactivate(object);
  if (!wasActive && nowActive) Activate(object);
}

// Lends the list at the current depth, so a walk started by a hook inside another walk gets its
// own and buffers are reused between walks. Callers keep the reference while nested walks may add
// lists, so scratch_ must not move its elements when it grows.
std::vector<ObjectId>& Engine::AcquireScratch() {
  RS_ASSERT(scratchDepth_ <= scratch_.size(), "scratch depth beyond the scratch lists");
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  auto& s = scratch_[scratchDepth_++];
  s.clear();
  return s;
}

void Engine::ReleaseScratch() {
  RS_ASSERT(scratchDepth_ > 0, "scratch list released more often than acquired");
  --scratchDepth_;
}

void Engine::CallHook(Component& component, uint16_t bit, void (Component::*hook)(),
                      const char* what) {
  // A hook its type leaves as the base's empty one has nothing to run.
  if (!(component.hooks_ & bit)) return;
  RunGuarded(component, what, [&] { (component.*hook)(); });
}

// Takes a component as far up as its switches allow: Awake once, then OnEnable, then a queued
// Start. The phase changes before each hook runs, so a hook that leads back here does not repeat
// itself. If Awake calls SetEnabled(false), TakeDown finds nothing to undo, the check after Awake
// returns, and the component stays Awakened without an OnEnable.
void Engine::BringUp(Component& c) {
  if (c.phase_ == LifecyclePhase::Destroyed) return;
  if (c.phase_ == LifecyclePhase::Created) {
    c.EnterPhase(LifecyclePhase::Awakened);
    CallHook(c, kHookAwake, &Component::Awake, "Awake");
  }
  // Awake may have switched the component or its object off, or destroyed it.
  if (!c.enabled_ || c.InEnabledPhase() || c.phase_ == LifecyclePhase::Destroyed ||
      !c.gameObject_->activeInHierarchy_)
    return;
  c.EnterPhase(c.HasStarted() ? LifecyclePhase::Started : LifecyclePhase::Enabled);
  CallHook(c, kHookOnEnable, &Component::OnEnable, "OnEnable");
  // If OnEnable switched the component off again its id is still queued; RunStart then drops it
  // because the phase is no longer Enabled.
  QueueStart(c);
}

void Engine::TakeDown(Component& c) {
  if (!c.InEnabledPhase()) return;
  // Falling back to Awakened keeps Start owed for a component switched off before its first frame;
  // one that has started goes to Disabled and never runs Start again.
  c.EnterPhase(c.HasStarted() ? LifecyclePhase::Disabled : LifecyclePhase::Awakened);
  CallHook(c, kHookOnDisable, &Component::OnDisable, "OnDisable");
}

// Ends a component's life without freeing it: routines stop, OnDisable runs if it was enabled,
// then OnDestroy if it was ever awakened. A second call returns at once, so overlapping
// destructions run the hooks once.
void Engine::Retire(Component& c) {
  if (c.phase_ == LifecyclePhase::Destroyed) return;
  scheduler_.StopAll(c);
  TakeDown(c);
  if (c.Awakened()) CallHook(c, kHookOnDestroy, &Component::OnDestroy, "OnDestroy");
  c.EnterPhase(LifecyclePhase::Destroyed);
  // Routines its own last hooks started would outlive it.
  scheduler_.StopAll(c);
  Unregister(c);
}

void Engine::RunStart(Component& c) {
  // Cleared before the check, so a component that is off at this moment can be queued again when
  // it is next enabled.
  c.startQueued_ = false;
  if (c.phase_ != LifecyclePhase::Enabled || !c.IsActiveAndEnabled()) return;
  c.EnterPhase(LifecyclePhase::Started);
  CallHook(c, kHookStart, &Component::Start, "Start");
  Register(c);
}

namespace {

// Lists a parent's components before its children's, which sets the order of the hooks. A child
// whose own switch is off is left out with everything below it.
void CollectActivation(GameObject& object, std::vector<ObjectId>& out, auto& setActive) {
  setActive(object);
  for (auto& c : object.Components()) out.push_back(c->Id());
  for (auto& child : object.Children())
    if (child->ActiveSelf()) CollectActivation(*child, out, setActive);
}

// Unlike the two activation walks, this one takes inactive objects as well.
void CollectComponents(const GameObject& object, std::vector<ObjectId>& out) {
  for (auto& c : object.Components()) out.push_back(c->Id());
  for (auto& child : object.Children()) CollectComponents(*child, out);
}

void CollectDeactivation(GameObject& object, std::vector<ObjectId>& out, auto& setInactive) {
  // A part that is already inactive was taken down earlier, so the walk stops there.
  if (!object.ActiveInHierarchy()) return;
  setInactive(object);
  for (auto& c : object.Components()) out.push_back(c->Id());
  for (auto& child : object.Children()) CollectDeactivation(*child, out, setInactive);
}

}  // namespace

// Releases a scratch list however the walk that holds it ends.
struct Engine::ScratchScope {
  explicit ScratchScope(Engine& engine) : engine(engine), ids(engine.AcquireScratch()) {}
  ~ScratchScope() { engine.ReleaseScratch(); }
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;
  Engine& engine;
  std::vector<ObjectId>& ids;
};

void Engine::Activate(GameObject& root) {
  // Flags first for the whole subtree, hooks after: a hook sees its whole subtree active, and
  // a hook that switches something off makes the later hooks of that part skip.
  ScratchScope batch(*this);
  auto setActive = [](GameObject& o) { o.activeInHierarchy_ = true; };
  CollectActivation(root, batch.ids, setActive);
  for (size_t i = 0; i < batch.ids.size(); ++i) {
    // An earlier hook in this batch may have destroyed the component, and the lookup then gives
    // null where a stored pointer would dangle.
    auto* c = static_cast<Component*>(ObjectTable::Find(batch.ids[i]));
    if (c && c->gameObject_->activeInHierarchy_) BringUp(*c);
  }
}

void Engine::Deactivate(GameObject& root) {
  ScratchScope batch(*this);
  auto setInactive = [](GameObject& o) { o.activeInHierarchy_ = false; };
  // The root's flag may already read false for its own switch; collect from its children then.
  root.activeInHierarchy_ = true;
  CollectDeactivation(root, batch.ids, setInactive);
  for (size_t i = 0; i < batch.ids.size(); ++i) {
    auto* c = static_cast<Component*>(ObjectTable::Find(batch.ids[i]));
    if (!c) continue;
    // Deactivating an object stops its components' routines, even those of a disabled component;
    // disabling a component alone leaves them running.
    scheduler_.StopAll(*c);
    TakeDown(*c);
  }
}

// BringUp runs Awake without first looking at the object's state, so this must be called only for
// an object active in the hierarchy.
void Engine::OnAttached(Component& component) {
  RS_ASSERT(component.phase_ == LifecyclePhase::Created, "a component was attached twice");
  BringUp(component);
}

void Engine::SetComponentEnabled(Component& component, bool enabled) {
  component.enabled_ = enabled;
  // On an inactive object only the flag changes; the next Activate acts on it through BringUp.
  if (!component.gameObject_->activeInHierarchy_) return;
  if (enabled)
    BringUp(component);
  else
    TakeDown(component);
}

void Engine::QueueStart(Component& component) {
  // Switching a component off and on before the flush would otherwise queue it twice.
  if (component.HasStarted() || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStarts_.push_back(component.Id());
}

void Engine::FlushStarts() {
  const Scope scope(*this);
  // Starts queued by a Start run in the same flush, in order.
  while (!pendingStarts_.empty()) {
    // startBatch_ is empty here, so the swap leaves pendingStarts_ empty to collect what these
    // Starts queue, and both buffers keep their memory. A flush must not begin inside a Start, as
    // it would swap the batch being walked.
    startBatch_.swap(pendingStarts_);
    for (ObjectId id : startBatch_)
      if (auto* c = static_cast<Component*>(ObjectTable::Find(id))) RunStart(*c);
    startBatch_.clear();
  }
}

void Engine::Register(Component& component) {
  // Listed once Start ran, even when Start switched it off again: a listed component that is
  // not enabled is skipped by the walks.
  RS_ASSERT(component.HasStarted(), "a component was listed before its Start ran");
  // The order must match the List values, because RunList picks its list by them.
  const uint8_t bits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
  for (int l = 0; l < 3; ++l) {
    if (!(component.hooks_ & bits[l]) || component.listIndex_[l] != UINT32_MAX) continue;
    component.listIndex_[l] = static_cast<uint32_t>(lists_[l].size());
    lists_[l].push_back(&component);
  }
}

void Engine::Unregister(Component& component) {
  for (int l = 0; l < 3; ++l) {
    if (component.listIndex_[l] == UINT32_MAX) continue;
    RS_ASSERT(component.listIndex_[l] < lists_[l].size() &&
                  lists_[l][component.listIndex_[l]] == &component,
              "a component's index in a per-frame list is stale");
    // Left as a gap until CompactLists, so the indices stored in other components stay right.
    lists_[l][component.listIndex_[l]] = nullptr;
    component.listIndex_[l] = UINT32_MAX;
    listsDirty_ = true;
  }
}

// Closes the gaps and renumbers: A, null, C becomes A, C, and C's stored index goes from 2 to 1.
// It must run outside RunList, which counts on the lists not shrinking.
void Engine::CompactLists() {
  if (!listsDirty_) return;
  for (int l = 0; l < 3; ++l) {
    auto& list = lists_[l];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[l] = static_cast<uint32_t>(i);
  }
  listsDirty_ = false;
}

template <class Call>
void Engine::RunList(List list, const char* what, Call call) {
  // Components registered during the walk wait for the next one.
  auto& entries = lists_[list];
  const size_t count = entries.size();
  // Indexed because a call may register a component, and the append can move the list's storage.
  for (size_t i = 0; i < count; ++i) {
    // Entries are cleared during a walk, never removed: the walk's indices stay valid.
    RS_ASSERT(entries.size() >= count, "a per-frame list shrank while it was walked");
    Component* c = entries[i];
    if (!c || !c->InEnabledPhase()) continue;
    RunGuarded(*c, what, [&] { call(*c); });
  }
}

// Runs one frame. The fixed part repeats as often as the clock asks, possibly not at all, and the
// rest runs once.
void Engine::Step(float realDelta) {
  RS_ASSERT(scratchDepth_ == 0, "a frame began inside a walk of the scene");
  const Scope scope(*this);
  clock_.BeginFrame(realDelta);
  scheduler_.BeginFrame();
  if (onFrameBegin) onFrameBegin();
  FlushStarts();
  while (clock_.NextFixedStep()) {
    clock_.SetInFixedStep(true);
    RunList(kFixedList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (size_t i = 0; i < extensions_.size(); ++i)
      extensions_[i].second->PhysicsStep(clock_.FixedDeltaTime());
    if (onPhysicsStep) onPhysicsStep(clock_.FixedDeltaTime());
    scheduler_.ResumeFixedStep();
    clock_.SetInFixedStep(false);
    // Components created in this fixed step get their Start before the next fixed step or Update.
    FlushStarts();
  }
  RunList(kUpdateList, "Update", [](Component& c) { c.Update(); });
  scheduler_.ResumeFrame();
  // Starts queued during Update or by routines run now, so those components are listed in time for
  // this frame's LateUpdate.
  FlushStarts();
  RunList(kLateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  if (onDraw) onDraw();
  scheduler_.ResumeEndOfFrame();
  // Comes after drawing and the end-of-frame routines, so an object passed to Destroy during the
  // frame is still there for both. No per-frame list is being walked, so compaction can follow.
  ProcessDestroys();
  CompactLists();
  for (size_t i = 0; i < extensions_.size(); ++i) extensions_[i].second->FrameEnd();
}

void Engine::Destroy(GameObject& object, float delay) {
  if (delay > 0) {
    // The object is not marked as queued, so a plain Destroy can still take it sooner; its id then
    // finds nothing when the time comes.
    delayedDestroys_.push_back({clock_.Time() + delay, object.Id()});
    return;
  }
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(object.Id());
}

void Engine::Destroy(Component& component) {
  if (&component == component.gameObject_->transform_) {
    // An object cannot be without its transform, so destroying that destroys the whole object.
    Destroy(component.GetGameObject());
    return;
  }
  // Queuing the same component twice does no harm: the second lookup finds it gone.
  componentDestroyQueue_.push_back(component.Id());
}

void Engine::ProcessDestroys() {
  if (!delayedDestroys_.empty()) {
    const double now = clock_.Time();
    for (size_t i = 0; i < delayedDestroys_.size();) {
      if (delayedDestroys_[i].time <= now) {
        if (auto* o = static_cast<GameObject*>(ObjectTable::Find(delayedDestroys_[i].object)))
          Destroy(*o);
        // The last entry fills the gap and i stays put, so that entry is tested next. With A due,
        // B not due and C due, C replaces A and is removed in turn, then B moves to the front and
        // stays.
        delayedDestroys_[i] = delayedDestroys_.back();
        delayedDestroys_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // Taken from the back, so the component queued last goes first, and one queued by a hook in this
  // loop is handled before it ends.
  while (!componentDestroyQueue_.empty()) {
    const ObjectId id = componentDestroyQueue_.back();
    componentDestroyQueue_.pop_back();
    auto* c = static_cast<Component*>(ObjectTable::Find(id));
    if (!c) continue;
    Retire(*c);
    auto& comps = c->gameObject_->components_;
    std::erase_if(comps, [c](const auto& p) { return p.get() == c; });
  }
  // Destroy hooks may queue further destructions; those run in this same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i)
    if (auto* o = static_cast<GameObject*>(ObjectTable::Find(destroyQueue_[i]))) {
      RS_ASSERT(o->destroyQueued_, "an object in the destroy queue was not marked as queued");
      DestroyNow(*o);
    }
  destroyQueue_.clear();
}

// Retire frees nothing, so an OnDestroy can still reach the other objects of the subtree being
// destroyed.
void Engine::RunDestroyHooks(GameObject& object) {
  for (auto& c : object.components_) Retire(*c);
  for (auto& child : object.children_) RunDestroyHooks(*child);
}

void Engine::DestroyNow(GameObject& object) {
  // Deactivating the whole subtree first lets its OnDisable hooks run before the first OnDestroy.
  if (object.activeInHierarchy_) Deactivate(object);
  RunDestroyHooks(object);
  // Hooks may have re-activated or moved things; stop whatever restarted.
  {
    ScratchScope batch(*this);
    CollectComponents(object, batch.ids);
    for (ObjectId id : batch.ids)
      if (auto* c = static_cast<Component*>(ObjectTable::Find(id))) {
        scheduler_.StopAll(*c);
        Unregister(*c);
      }
  }
  auto owned = Detach(object);
  // Detach does not look among the templates, so a template's top object is searched for here. A
  // detached tree is in neither place: owned stays null and its creator still holds it.
  if (!owned) {
    auto it = std::find_if(templates_.begin(), templates_.end(),
                           [&](const auto& p) { return p.get() == &object; });
    if (it != templates_.end()) {
      owned = std::move(*it);
      templates_.erase(it);
    }
  }
  // Freed last, once the per-frame lists no longer hold raw pointers to its components.
  owned.reset();
}

void Engine::DestroyImmediate(GameObject& object) {
  const Scope scope(*this);
  DestroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root because ClearScene looks only at roots; keeping one child therefore
  // keeps its whole tree.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

void Engine::ClearScene() {
  const Scope scope(*this);
  // Collected first because DestroyNow removes entries from roots_. Templates are left alone.
  std::vector<GameObject*> doomed;
  for (auto& root : roots_)
    if (!root->persistent_) doomed.push_back(root.get());
  for (GameObject* o : doomed) DestroyNow(*o);
  CompactLists();
}

// Splits off the first name and leaves the rest to FindPath: "A/B/C" looks for a root "A", then
// "B/C" below it. Roots may share a name, so a miss below one goes on to the next. Inactive
// objects are found too.
GameObject* Engine::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->FindPath(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {

// Depth first, a parent before its children; an inactive object hides everything below it.
GameObject* FindTagged(GameObject& object, std::string_view tag) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (auto& child : object.Children())
    if (GameObject* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& root : roots_)
    if (GameObject* found = FindTagged(*root, tag)) return found;
  return nullptr;
}

void Engine::CloneInto(const GameObject& source, GameObject& copy, CloneMap& map,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  if (copy.tag_ != source.tag_) GameObject::AssignText(copy.tag_, source.tag_);
  copy.SetLayer(source.layer_);
  copy.activeSelf_ = source.activeSelf_;
  // Notes which copy stands for which original; CloneDetached passes the map to CopyFields once
  // the whole tree is in it.
  map.Add(source.Id(), &copy);
  const Transform& st = *source.transform_;
  if (st.Type() != &TypeOf<Transform>() && st.Type() && st.Type()->make) {
    // A subclass transform (a rectangular element): make the same kind.
    auto made = st.Type()->make();
    copy.ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())),
                          st.Type());
  }
  // Taken only now, since ReplaceTransform may have given the copy another transform.
  Transform& ct = *copy.transform_;
  ct.localPosition_ = st.localPosition_;
  ct.localRotation_ = st.localRotation_;
  ct.localScale_ = st.localScale_;
  map.Add(st.Id(), &ct);
  pairs.push_back({&st, &ct});
  copy.components_.reserve(source.components_.size());
  copy.children_.reserve(source.children_.size());
  // Starts at 1 because the first component is the transform, handled above.
  for (size_t i = 1; i < source.components_.size(); ++i) {
    const Component& sc = *source.components_[i];
    // A component whose type has no way to add it is left out of the copy.
    if (!sc.Type() || !sc.Type()->add) continue;
    // Added to a detached object: no hooks run until the copy joins the scene.
    Component* cc = sc.Type()->add(copy);
    cc->enabled_ = sc.enabled_;
    map.Add(sc.Id(), cc);
    pairs.push_back({&sc, cc});
  }
  for (auto& child : source.children_) {
    auto childCopy = CreateDetached({});
    GameObject::AssignText(childCopy->name_, child->name_);
    childCopy->parent_ = &copy;
    // Taken before the move empties childCopy; the object itself stays where it is.
    GameObject& ref = *childCopy;
    copy.children_.push_back(std::move(childCopy));
    CloneInto(*child, ref, map, pairs);
  }
}

// Lends a copy its scratch lists, emptied, for as long as it is being made.
struct Engine::CloneScope {
  explicit CloneScope(Engine& engine) : engine(engine) {
    if (engine.cloneDepth_ == engine.cloneScratch_.size()) engine.cloneScratch_.emplace_back();
    // Chosen by depth, so a copy made while another is being made gets its own map and pairs.
    CloneScratch& s = engine.cloneScratch_[engine.cloneDepth_++];
    s.map.Clear();
    s.pairs.clear();
    scratch = &s;
  }
  ~CloneScope() { --engine.cloneDepth_; }
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;
  Engine& engine;
  CloneScratch* scratch;
};

std::unique_ptr<GameObject> Engine::CloneDetached(const GameObject& original,
                                                  std::string_view suffix) {
  const Scope scope(*this);
  auto copy = CreateDetached({});
  GameObject::AssignText(copy->name_, original.name_, suffix);
  const CloneScope clone(*this);
  CloneMap& map = clone.scratch->map;
  CloneInto(original, *copy, map, clone.scratch->pairs);
  // Fields are copied in a second pass, when every copied component is in the map, so a reference
  // to a part later in the tree can be matched to its copy.
  for (auto& [from, to] : clone.scratch->pairs) {
    const ComponentType* type = from->Type();
    CopyFields(type->self(*to), type->constSelf(*from), *type->fields, map);
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent,
                                bool worldPositionStays) {
  const Scope scope(*this);
  auto copy = CloneDetached(original);
  if (worldPositionStays && parent) {
    // Keep the original's world pose under the new parent.
    const Transform& ot = original.GetTransform();
    GameObject& added = AddToScene(std::move(copy), parent);
    added.GetTransform().SetPositionAndRotation(ot.Position(), ot.Rotation());
    return added;
  }
  // The copied local pose stands as it is, now measured from the new parent or from the world.
  return AddToScene(std::move(copy), parent);
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  const Scope scope(*this);
  auto copy = CloneDetached(original);
  // The pose is set before the copy's Awake sees it.
  if (parent) {
    // Turns the world position into one local to the parent; the 1 makes the matrix apply its
    // translation. Under an unturned, unscaled parent at (10, 0, 0), a position of (12, 0, 0)
    // becomes (2, 0, 0).
    position = Vector3(parent->WorldToLocalMatrix() * Vector4(position, 1));
    // Takes the parent's turn out of the wanted one: 120 degrees under a parent turned 90 about
    // the same axis leaves 30.
    rotation = Normalize(Inverse(parent->Rotation()) * rotation);
  }
  copy->GetTransform().SetLocalPositionAndRotation(position, rotation);
  return AddToScene(std::move(copy), parent);
}

}  // namespace rs
