/*
 * Owns a run's objects, systems and routines and drives them through each frame. RefreshComponent
 * compares a component's flags with the state last announced and fires the callbacks for the
 * difference. Destruction has two phases: marking switches components off at once, and
 * FlushDestroyed later calls OnDestroy, drops the raw pointers kept in the work lists and then
 * frees the objects. Behaviours that go live wait in a joining list, so a pass in progress is not
 * disturbed.
 */
#include "engine/core/runtime.h"

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <algorithm>
#include <exception>

namespace engine
{
Runtime::Runtime(RuntimeConfig config) : scenes_(*this), templates_(*this)
{
    if (!config.services)
    {
        ownServices_ = std::make_unique<Services>();
        config.services = ownServices_.get();
    }
    services_ = config.services;
    // Runs nest: the destructor makes the earlier run current again, which relies on runs ending
    // in the reverse order of their creation.
    previous_ = current_;
    current_ = this;
    random_.seed(config.randomSeed);
}

Runtime::~Runtime()
{
    // Free the objects while the systems still exist, so colliders and
    // sources can leave their worlds; then the systems.
    for (auto& o : objects_)
    {
        // Marking a parent marks its children too, so later entries may already be done.
        if (!o->destroyed_)
        {
            MarkDestroyed(*o);
        }
    }
    FlushDestroyed();
    // Coroutine frames go before the systems, so destructors of their locals can still reach a
    // system.
    routines_.clear();
    // This table and the stepper lists hold raw pointers into systems_, so they are emptied before
    // it.
    foundSystems_.clear();
    for (std::vector<System*>& steppers : systemSteppers_)
    {
        steppers.clear();
    }
    systems_.clear();
    current_ = previous_;
}

long Time::frameCount()
{
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->frameCount() : 0;
}

size_t Runtime::NextSystemSlot()
{
    // One counter serves all runs: GetSystem keeps the number in a static for each type, so a type
    // has the same slot in every run.
    static size_t next = 0;
    return next++;
}

void Runtime::GuardFailed(const char* what, const char* reason)
{
    Log::Error(reason ? std::string(what) + " failed: " + reason : std::string(what) + " failed");
}

GameObject& Runtime::CreateObject(std::string name, GameObject* parent)
{
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.serial_ = nextObjectSerial_++;
    if (parent)
    {
        o.transform_.SetParent(&parent->transform_, false);
    }
    // During a build the object stays unbuilt, which keeps RefreshComponent from firing callbacks
    // on half-configured components.
    if (buildDepth_ > 0)
    {
        pendingBuild_.push_back(&o);
    }
    else
    {
        o.built_ = true;
    }
    return o;
}

void Runtime::BeginBuild()
{
    ++buildDepth_;
}

void Runtime::EndBuild()
{
    if (buildDepth_ == 0)
    {
        return;
    }
    // Only the outermost call releases the batch: at depth 2, the inner EndBuild lowers it to 1
    // and returns.
    if (--buildDepth_ > 0)
    {
        return;
    }
    // Everything built in this batch goes live in creation order. OnCreate
    // may itself instantiate templates; those are built as they come.
    std::vector<GameObject*> batch;
    // Swapped out so that builds started by the callbacks below fill a fresh list instead of the
    // one being walked.
    batch.swap(pendingBuild_);
    for (GameObject* o : batch)
    {
        // All flags are set before the first callback, so an early object's OnCreate can already
        // Find a later one of the batch.
        o->built_ = true;
    }
    for (GameObject* o : batch)
    {
        if (!o->destroyed_)
        {
            // Indexed, since a callback may attach a component and move the vector's storage.
            for (size_t i = 0; i < o->components_.size(); ++i)
            {
                RefreshComponent(*o->components_[i]);
            }
        }
    }
}

void Runtime::RegisterComponent(Component& c)
{
    if (auto* b = c.As<Behaviour>())
    {
        // Queued even if not live yet; StartPending passes over it until it is.
        unstarted_.push_back(b);
    }
    RefreshComponent(c);
}

// Calling this again without a change of flags does nothing. A disabled component on an active,
// built object gets OnCreate but no OnEnable until it is enabled.
void Runtime::RefreshComponent(Component& c)
{
    GameObject& o = *c.owner_;
    bool present = o.built_ && !o.destroyed_ && !c.destroyed_ && o.activeInHierarchy();
    if (present && !c.created_)
    {
        c.created_ = true;
        Guard("OnCreate", [&] { c.OnCreate(); });
    }
    // These flags are read after OnCreate, which may have changed them: a component that destroys
    // itself there gets no OnEnable.
    bool live = present && c.enabled_ && !c.destroyed_ && !o.destroyed_;
    if (live && !c.live_)
    {
        // Set before the callbacks, so a nested refresh from OnEnable finds the change already
        // made and does not announce it twice.
        c.live_ = true;
        startsDue_ = true;
        if (auto* b = c.As<Behaviour>(); b && !b->stepping_)
        {
            // Not cleared when the behaviour is disabled: it keeps its place in the lists while
            // off, and joining again on the next enable would step it twice a frame.
            b->stepping_ = true;
            physicsSteppers_.joining.push_back(b);
            updaters_.joining.push_back(b);
        }
        // Updates the live lists before the callback, so a FindAll inside OnEnable includes this
        // component and one inside OnDisable no longer does.
        LiveChanged(c);
        Guard("OnEnable", [&] { c.OnEnable(); });
    }
    else if (!live && c.live_)
    {
        c.live_ = false;
        LiveChanged(c);
        Guard("OnDisable", [&] { c.OnDisable(); });
    }
}

// Goes from parent to children, so a parent's callbacks run before those of the objects below it.
void Runtime::Refresh(GameObject& o)
{
    for (size_t i = 0; i < o.components_.size(); ++i)
    {
        RefreshComponent(*o.components_[i]);
    }
    // Copy: a step called above may re-parent children.
    std::vector<Transform*> children = o.transform_.children();
    for (Transform* child : children)
    {
        Refresh(child->gameObject());
    }
}

void Runtime::Destroy(GameObject* object)
{
    if (!object || object->destroyed_)
    {
        return;
    }
    MarkDestroyed(*object);
}

void Runtime::MarkDestroyed(GameObject& o)
{
    // Set before the refresh, which reads it to find the components no longer present and so sends
    // OnDisable to the live ones.
    o.destroyed_ = true;
    destructionPending_ = true;
    for (auto& c : o.components_)
    {
        RefreshComponent(*c);
    }
    for (Transform* child : o.transform_.children())
    {
        if (!child->gameObject().destroyed_)
        {
            MarkDestroyed(child->gameObject());
        }
    }
}

void Runtime::Destroy(Component* component)
{
    if (!component || component->destroyed_)
    {
        return;
    }
    component->destroyed_ = true;
    destructionPending_ = true;
    RefreshComponent(*component);
}

void Runtime::KeepAcrossScenes(GameObject& object)
{
    // Only a root object can be kept; a child goes with its root.
    GameObject* root = &object;
    while (root->parent())
    {
        root = root->parent();
    }
    // UnloadScene climbs to the root before it reads this flag, so a flag on a child would have no
    // effect.
    root->persistent_ = true;
}

// Scans in creation order, so of two matching objects with the same name the one made earlier is
// returned.
GameObject* Runtime::Find(std::string_view name) const
{
    for (const auto& o : objects_)
    {
        if (!o->destroyed_ && o->built_ && o->name_ == name && o->activeInHierarchy())
        {
            return o.get();
        }
    }
    return nullptr;
}

namespace
{
// Creation order: objects in the order they were made, then each object's components in the order they were
// attached (the order of a walk over the run's objects and their components).
bool MadeBefore(const Component* a, const Component* b)
{
    // The object's serial decides first: component 9 of object 3 comes before component 7 of
    // object 5.
    const uint64_t oa = a->gameObject().serial(), ob = b->gameObject().serial();
    return oa != ob ? oa < ob : a->serial() < b->serial();
}
} // namespace

// The first call for a type number fixes its predicate, so later calls must pass an equivalent
// one, as FindBehaviour and FindAll do. The returned list changes in place when components go live
// or stop, so a caller that triggers such changes while iterating needs a copy.
const std::vector<Component*>& Runtime::LiveOfType(TypeNumber type, bool (*isType)(Component*)) const
{
    if (type >= liveLists_.size())
    {
        liveLists_.resize(type + 1);
    }
    std::unique_ptr<LiveList>& list = liveLists_[type];
    if (!list)
    {
        list = std::make_unique<LiveList>();
        list->isType = isType;
        for (const auto& o : objects_)
        {
            for (const auto& c : o->components_)
            {
                if (c->live_ && isType(c.get()))
                {
                    list->found.push_back(c.get());
                }
            }
        }
        // The pointer stays valid when liveLists_ grows, because only the unique_ptr moves and not
        // the list it owns.
        keptLists_.push_back(list.get());
    }
    return list->found;
}

void Runtime::LiveChanged(Component& c)
{
    ++liveVersion_;
    for (LiveList* list : keptLists_)
    {
        if (!list->isType(&c))
        {
            continue;
        }
        std::vector<Component*>& found = list->found;
        if (c.live_)
        {
            // Mostly the newest component: it goes at the end.
            if (found.empty() || MadeBefore(found.back(), &c))
            {
                found.push_back(&c);
            }
            else
            {
                // A component enabled again goes back to its old place: with 1, 2 and 7 listed,
                // number 4 goes in before 7. The binary searches here depend on this order.
                found.insert(std::lower_bound(found.begin(), found.end(), &c, MadeBefore), &c);
            }
        }
        else if (auto at = std::lower_bound(found.begin(), found.end(), &c, MadeBefore); at != found.end() && *at == &c)
        {
            // The search yields a position even for an absent component, so the pointer was
            // compared before erasing.
            found.erase(at);
        }
    }
}

void Runtime::TakeChangedTransforms(std::vector<Transform*>& out)
{
    out.clear();
    // Trades storage with the caller: its emptied vector collects the next changes, so a caller
    // that reuses one vector keeps both capacities.
    out.swap(changedTransforms_);
    for (Transform* t : out)
    {
        // Lets the transform be listed again at its next change.
        t->listedChanged_ = false;
    }
}

std::vector<GameObject*> Runtime::Objects() const
{
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
    {
        if (!o->destroyed_)
        {
            out.push_back(o.get());
        }
    }
    return out;
}

// The order matters: callbacks first, while everything still exists, then the lists of raw
// pointers, then the components and objects themselves.
void Runtime::FlushDestroyed()
{
    if (!destructionPending_)
    {
        return;
    }
    destructionPending_ = false;
    // OnDestroy for every marked component, then free.
    for (auto& o : objects_)
    {
        for (auto& c : o->components_)
        {
            if ((o->destroyed_ || c->destroyed_) && c->created_)
            {
                // OnDestroy goes only to components whose OnCreate was called; clearing the flag
                // first keeps it to one call.
                c->created_ = false;
                Guard("OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    // This reads the behaviour and its owner, so the lists must be filtered before either is
    // freed.
    auto gone = [](const Behaviour* b) { return b->destroyed_ || b->owner_->destroyed_; };
    std::erase_if(unstarted_, gone);
    for (Steppers* steppers : {&physicsSteppers_, &updaters_})
    {
        std::erase_if(steppers->list, gone);
        std::erase_if(steppers->joining, gone);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& r) {
                                       // The token is tested first, so the owner is not read once
                                       // it has been freed.
                                       return r.alive.expired() || r.owner->destroyed_ || r.owner->owner_->destroyed_;
                                   }),
                    routines_.end());
    // Removes single components from objects that stay; those of a destroyed object are freed with
    // it below.
    for (auto& o : objects_)
    {
        if (!o->destroyed_)
        {
            auto& comps = o->components_;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [](const auto& c) { return c->destroyed_; }),
                        comps.end());
        }
    }
    std::erase_if(changedTransforms_, [](const Transform* t) { return t->gameObject().destroyed_; });
    // Detach every destroyed object from a parent that stays, then free.
    for (auto& o : objects_)
    {
        if (o->destroyed_)
        {
            o->transform_.DetachFromParent();
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                   objects_.end());
}

void Runtime::UnloadScene()
{
    for (auto& o : objects_)
    {
        if (o->destroyed_)
        {
            continue;
        }
        GameObject* root = o.get();
        while (root->parent())
        {
            root = root->parent();
        }
        // A child of a kept root survives without a flag of its own.
        if (!root->persistent_)
        {
            MarkDestroyed(*o);
        }
    }
    // Frees the old scene here, so systems hear SceneUnloaded after its objects are gone.
    FlushDestroyed();
    for (auto& s : systems_)
    {
        s->SceneUnloaded();
    }
}

void Runtime::BuildScene(const SceneManager::Builder& builder)
{
    BeginBuild();
    // An exception stops at the guard, so EndBuild still runs to match BeginBuild, and whatever
    // was built before the throw goes live.
    Guard("Scene builder", [&] { builder(*this); });
    EndBuild();
    for (size_t i = 0; i < systems_.size(); ++i)
    {
        systems_[i]->SceneLoaded();
    }
}

void Runtime::AddRoutine(Behaviour& owner, Routine routine)
{
    // The routine has already run to its first suspension, because its initial suspend does not
    // wait.
    routines_.push_back({&owner, owner.AliveToken(), std::move(routine)});
}

void Runtime::StopRoutines(Behaviour& owner)
{
    for (auto& r : routines_)
    {
        if (r.owner == &owner)
        {
            // Emptied and not erased, as RunFrame may be walking the slots by index; an empty
            // routine counts as done and is removed after that pass.
            r.routine = Routine{};
        }
    }
}

template <class F> void Runtime::ForEachStepper(Steppers& steppers, uint8_t idle, F&& fn)
{
    std::vector<Behaviour*>& list = steppers.list;
    if (!steppers.joining.empty())
    {
        // Into their places in creation order (their components' serials), leaving out those whose class has
        // already shown the step empty.
        std::vector<Behaviour*>& joining = steppers.joining;
        std::erase_if(joining,
                      [idle](const Behaviour* b) { return ((b->idleSteps_ | b->type_->idleSteps()) & idle) != 0; });
        auto bySerial = [](const Behaviour* a, const Behaviour* b) { return a->serial() < b->serial(); };
        if (!std::is_sorted(joining.begin(), joining.end(), bySerial))
        {
            std::sort(joining.begin(), joining.end(), bySerial);
        }
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), joining.begin(), joining.end());
        // Appending is enough when the joiners are all newer. With 2, 5 listed and 3, 8 joining, 3
        // comes before 5, so 2, 5, 3, 8 is merged into 2, 3, 5, 8.
        if (middle > 0 && !joining.empty() && bySerial(joining.front(), list[static_cast<size_t>(middle - 1)]))
        {
            std::inplace_merge(list.begin(), list.begin() + middle, list.end(), bySerial);
        }
        joining.clear();
    }
    // Indexed: steps may make behaviours go live (they join at the next pass); none is removed before step 7.
    // The list is compacted as the pass goes.
    const size_t count = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Behaviour* b = list[i];
        if (b->live_ && b->started_)
        {
            fn(*b);
        }
        // Its own empty step ran, or another object's of its class did (also for a behaviour not live yet).
        if (((b->idleSteps_ | b->type_->idleSteps()) & idle) == 0)
        {
            // kept never passes i, so an entry is overwritten only after it has been read.
            list[kept++] = b;
        }
    }
    // With 5 entries and 3 kept, this erases positions 3 and 4.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

template <class F> void Runtime::ForEachSystem(size_t index, uint8_t idle, F&& fn)
{
    std::vector<System*>& steppers = systemSteppers_[index];
    // Indexed, as a step may add a system (which then takes this step too).
    bool shownEmpty = false;
    for (size_t i = 0; i < steppers.size(); ++i)
    {
        // Refers to the system itself and not to the vector's element, so it stays valid if the
        // step adds a system and the vector reallocates.
        System& s = *steppers[i];
        if ((s.idleSteps_ & idle) == 0)
        {
            fn(s);
            // Read again, because the step just run may have set the bit.
            if ((s.idleSteps_ & idle) == 0)
            {
                continue;
            }
        }
        shownEmpty = true;
    }
    if (shownEmpty)
    {
        // Removed after the loop, so that no index shifts and no system is skipped during the
        // pass.
        std::erase_if(steppers, [idle](const System* s) { return (s->idleSteps_ & idle) != 0; });
    }
}

void Runtime::StartPending()
{
    // Only when a component went live since the last pass: the others wait for that.
    if (!startsDue_)
    {
        return;
    }
    // Cleared before the loop, so a Start step that makes something live asks for another pass. If
    // the behaviour at index 2 enables the one at index 0, the loop is already past it, and it
    // starts in the next frame.
    startsDue_ = false;
    // Also the behaviours that earlier start steps created (appended as they come).
    bool startedAny = false;
    for (size_t i = 0; i < unstarted_.size(); ++i)
    {
        Behaviour* b = unstarted_[i];
        if (b->live_ && !b->started_)
        {
            // Set before the call, so a Start that throws is not repeated.
            b->started_ = true;
            startedAny = true;
            Guard("Start", [&] { b->Start(); });
        }
    }
    if (startedAny)
    {
        std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
    }
}

void Runtime::RunFrame()
{
    current_ = this;

    // 1. Input.
    ForEachSystem(0, System::IDLE_FRAME_BEGIN, [](System& s) { s.FrameBegin(); });

    // 2. Start steps, also of behaviours that earlier start steps created.
    StartPending();

    // 3. One physics step: behaviours' physics steps, then the world's.
    ForEachStepper(physicsSteppers_, Behaviour::IDLE_PHYSICS_STEP,
                   [](Behaviour& b) { Guard("PhysicsStep", [&] { b.PhysicsStep(); }); });
    ForEachSystem(1, System::IDLE_PHYSICS_STEP, [](System& s) { s.PhysicsStep(Time::PHYSICS_STEP); });

    // 4. Per-frame steps.
    ForEachStepper(updaters_, Behaviour::IDLE_UPDATE, [](Behaviour& b) { Guard("Update", [&] { b.Update(); }); });

    // 5. Routines of live behaviours, then network replies.
    for (size_t i = 0; i < routines_.size(); ++i)
    {
        // The size is read on each turn, so a routine started during this pass is checked in it
        // too.
        RoutineSlot& r = routines_[i];
        if (r.alive.expired() || !r.owner->live_ || r.routine.Done())
        {
            // A disabled behaviour's routine is skipped but keeps its slot, and goes on once its
            // owner is live again.
            continue;
        }
        // Moved out for the call: Step reads its handle again after resuming, and a routine
        // started meanwhile may reallocate the slots.
        Routine current = std::move(r.routine);
        Guard("Routine", [&] { current.Step(); });
        // The slot may have moved if the step started another routine.
        routines_[i].routine = std::move(current);
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& r) { return r.routine.Done(); }),
        routines_.end());
    ForEachSystem(2, System::IDLE_POLL, [](System& s) { s.Poll(); });

    // 6. Animators.
    ForEachSystem(3, System::IDLE_ANIMATE, [](System& s) { s.Animate(Time::FRAME); });

    // 7. Deferred destruction, then a pending scene change.
    FlushDestroyed();
    // No pass is walking the lists at this point. A scene built here is rendered in this frame,
    // but its Start steps wait for the next one.
    scenes_.ApplyPending();

    // Counted before rendering, so the first frame's Render reads a count of 1.
    ++frameCount_;

    // 8. Render.
    ForEachSystem(4, System::IDLE_RENDER, [](System& s) { s.Render(); });
}

// This and the shorthands below need a run in progress, as Current dereferences the pointer
// without testing it.
GameObject* Instantiate(std::string_view path)
{
    return Runtime::Current().templates().Instantiate(path);
}
GameObject* Instantiate(std::string_view path, Vec3 position, Vec3 eulerAngles)
{
    return Runtime::Current().templates().Instantiate(path, position, eulerAngles);
}
GameObject* Instantiate(std::string_view path, GameObject& parent)
{
    return Runtime::Current().templates().Instantiate(path, parent);
}
void Destroy(GameObject* object)
{
    Runtime::Current().Destroy(object);
}
void Destroy(Component* component)
{
    Runtime::Current().Destroy(component);
}
GameObject* FindObject(std::string_view name)
{
    return Runtime::Current().Find(name);
}

} // namespace engine
