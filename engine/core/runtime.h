#pragma once
// One application run: the scene objects, the registered scenes and
// templates, the installed systems, and the deterministic frame loop.
//
// Frame order (RunFrame):
//   1. systems' FrameBegin (platform events to input state)
//   2. start steps of behaviours that have not started
//   3. one physics step of 1/60 s: behaviours' PhysicsStep, then the
//      systems' PhysicsStep
//   4. behaviours' per-frame steps
//   5. routines, then the systems' Poll (network replies)
//   6. systems' Animate
//   7. deferred destruction, then a pending scene change
//   8. systems' Render
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/system.h"
#include "engine/core/template_registry.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine
{

class Behaviour;

struct RuntimeConfig
{
    uint32_t randomSeed = 1;
    // The application's service registry (not owned); null: the runtime keeps an empty one of its own (engine
    // tests that set only what they use).
    Services* services = nullptr;
};

class Runtime
{
  public:
    explicit Runtime(RuntimeConfig config = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The run in progress: the one ambient pointer. Static helpers (Input, Physics, the game's Attributes and
    // Scenes) reach their system or service through it (CurrentSystem, CurrentService); a component uses
    // gameObject().runtime(), a system runtime().
    static Runtime& Current()
    {
        return *current_;
    }
    static Runtime* CurrentOrNull()
    {
        return current_;
    }
    // Makes `runtime` the run in progress (nullptr: none). A host that plays a
    // second run between its own frames (the editor's check of a level) turns
    // to it and back; RunFrame makes its own run current as well.
    static void SetCurrent(Runtime* runtime)
    {
        current_ = runtime;
    }

    // Frames run so far (Time::frameCount of this run).
    long frameCount() const
    {
        return frameCount_;
    }
    // The run's own random numbers (engine::Random draws from the current run's).
    std::mt19937& random()
    {
        return random_;
    }

    void RunFrame();

    SceneManager& scenes()
    {
        return scenes_;
    }
    TemplateRegistry& templates()
    {
        return templates_;
    }
    // The run's services (engine/core/services.h).
    Services& services() const
    {
        return *services_;
    }

    // A new object at the scene root, or under `parent` (local place kept).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks an object (with its children) or a component for destruction at
    // the end of the frame. It gets no further steps or events from now on.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object and its children across scene changes.
    void KeepAcrossScenes(GameObject& object);

    // The first active object with that name, or nullptr.
    GameObject* Find(std::string_view name) const;
    // The first component of type T (or derived) that is active and enabled.
    template <class T> T* FindBehaviour() const
    {
        const std::vector<Component*>& all = LiveOfType(ComponentTypeId<T>(), &IsA<T>);
        return all.empty() ? nullptr : all.front()->template As<T>();
    }
    // Every active and enabled component of type T (or derived), in creation order.
    template <class T> std::vector<T*> FindAll() const
    {
        std::vector<T*> out;
        FindAll(out);
        return out;
    }
    // The same into `out`, whose storage is kept (a pass that asks every frame allocates nothing).
    template <class T> void FindAll(std::vector<T*>& out) const
    {
        const std::vector<Component*>& all = LiveOfType(ComponentTypeId<T>(), &IsA<T>);
        out.clear();
        out.reserve(all.size());
        for (Component* c : all)
        {
            out.push_back(c->template As<T>());
        }
    }
    // Every live object, in creation order.
    std::vector<GameObject*> Objects() const;
    // Changes whenever a component goes live or stops being live: what FindAll found stays right while this
    // stays the same.
    uint64_t liveVersion() const
    {
        return liveVersion_;
    }

    // Objects created between BeginBuild and the matching EndBuild get
    // their OnCreate/OnEnable only at EndBuild, after the builder has
    // configured them. Templates and scenes are built this way.
    void BeginBuild();
    void EndBuild();

    // Systems, owned by the runtime, stepped in the order they were added. A system found is remembered in
    // its type's slot (asked many times a frame; systems are never removed before the run ends).
    template <class S> S* GetSystem() const
    {
        static const size_t slot = NextSystemSlot();
        if (slot < foundSystems_.size() && foundSystems_[slot])
        {
            return static_cast<S*>(foundSystems_[slot]);
        }
        return FindSystem<S>(slot);
    }
    template <class S, class... Args> S& AddSystem(Args&&... args)
    {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        ref.runtime_ = this;
        for (std::vector<System*>& steppers : systemSteppers_)
        {
            steppers.push_back(&ref);
        }
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S> S& GetOrAddSystem()
    {
        if (S* s = GetSystem<S>())
        {
            return *s;
        }
        return AddSystem<S>();
    }

    // The transforms changed since the last call (moved, turned, scaled or re-parented, themselves or
    // through a parent, or their object's layer changed), each once, in the order they first changed; the
    // list starts empty again. Kept only once TrackChangedTransforms was called (the physics world does,
    // with its first body): then a frame where nothing moved lists nothing.
    void TrackChangedTransforms()
    {
        trackChanges_ = true;
    }
    void TakeChangedTransforms(std::vector<Transform*>& out);

    void AddRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(Behaviour& owner);

    void RequestQuit()
    {
        quitRequested_ = true;
    }
    bool quitRequested() const
    {
        return quitRequested_;
    }

    // Runs `fn`, turning an exception into an error line, so that nothing
    // thrown by one behaviour stops the frame. A template: every step of
    // every behaviour goes through it, and wrapping each call in a
    // std::function cost more than most steps.
    template <class F> static void Guard(const char* what, F&& fn)
    {
        try
        {
            fn();
        }
        catch (const std::exception& e)
        {
            GuardFailed(what, e.what());
        }
        catch (...)
        {
            GuardFailed(what, nullptr);
        }
    }

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // The error line of a step that threw (`reason`: the exception's text, or nullptr).
    static void GuardFailed(const char* what, const char* reason);
    void UnloadScene();
    void BuildScene(const SceneManager::Builder& builder);
    void Refresh(GameObject& object);
    void RefreshComponent(Component& component);
    void RegisterComponent(Component& component);
    void MarkDestroyed(GameObject& object);
    void FlushDestroyed();
    // The behaviours of one of the two behaviour passes, in creation order: every behaviour that has been
    // live, until it shows the pass's step empty. One that goes live for the first time waits in `joining`
    // until the next pass begins (it has not started yet, so no pass could have stepped it before).
    struct Steppers
    {
        std::vector<Behaviour*> list;
        std::vector<Behaviour*> joining;
    };
    // Calls `fn` on every live, started behaviour of the pass that was there when the pass began, in creation
    // order, and drops from the list those that showed `idle` (their base step ran, which does nothing, or
    // that of another object of their class).
    template <class F> void ForEachStepper(Steppers& steppers, uint8_t idle, F&& fn);
    // Runs one step (`index` 0-4 in frame order, `idle` its bit) of every system that has not shown it empty.
    template <class F> void ForEachSystem(size_t index, uint8_t idle, F&& fn);
    // The number of a system type's slot among the systems found.
    static size_t NextSystemSlot();
    // GetSystem's first look for a type, out of line so that the look-up every caller inlines stays short.
    template <class S> [[gnu::noinline]] S* FindSystem(size_t slot) const
    {
        for (const auto& s : systems_)
        {
            if (S* t = dynamic_cast<S*>(s.get()))
            {
                if (slot >= foundSystems_.size())
                {
                    foundSystems_.resize(slot + 1);
                }
                foundSystems_[slot] = t;
                return t;
            }
        }
        return nullptr;
    }
    // The run in progress.
    static inline Runtime* current_ = nullptr;
    void StartPending();
    // The live components of a type, in creation order: made by one scan the first time the type is asked,
    // then kept up to date as each component goes live or stops being live (queries run every frame).
    struct LiveList
    {
        bool (*isType)(Component*) = nullptr;
        std::vector<Component*> found;
    };
    template <class T> static bool IsA(Component* c)
    {
        return c->As<T>() != nullptr;
    }
    const std::vector<Component*>& LiveOfType(TypeNumber type, bool (*isType)(Component*)) const;
    void LiveChanged(Component& component);

    std::unique_ptr<Services> ownServices_;
    Services* services_ = nullptr;
    SceneManager scenes_;
    TemplateRegistry templates_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Behaviours in creation order: those not started yet, and those whose physics and per-frame steps may do
    // something (each from the first time it went live until its base step has run once).
    std::vector<Behaviour*> unstarted_;
    Steppers physicsSteppers_;
    Steppers updaters_;
    // A component went live since the last start pass (so a behaviour may be due to start).
    bool startsDue_ = false;
    std::vector<GameObject*> pendingBuild_;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<System>> systems_;
    // For each of the five system steps, in frame order: the systems that have not shown it empty, in the
    // order they were added.
    std::vector<System*> systemSteppers_[5];
    // By system type slot; null for types not found yet.
    mutable std::vector<System*> foundSystems_;
    struct RoutineSlot
    {
        Behaviour* owner;
        std::weak_ptr<const bool> alive;
        Routine routine;
    };
    std::vector<RoutineSlot> routines_;
    bool trackChanges_ = false;
    std::vector<Transform*> changedTransforms_;
    bool destructionPending_ = false;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
    long frameCount_ = 0;
    std::mt19937 random_;
    // By type number; null for types never asked.
    mutable std::vector<std::unique_ptr<LiveList>> liveLists_;
    // The lists made, in the order they were: each is told of every change.
    mutable std::vector<LiveList*> keptLists_;
    uint64_t nextObjectSerial_ = 0;
    uint64_t liveVersion_ = 0;
};

// The system S, or the service T, of the run in progress; nullptr without a run or without one.
template <class S> S* CurrentSystem()
{
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<S>() : nullptr;
}
template <class T> T* CurrentService()
{
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->services().Find<T>() : nullptr;
}
// The service T of the run a component belongs to; nullptr without one.
template <class T> T* ServiceOf(const Component& component)
{
    return component.gameObject().runtime().services().Find<T>();
}

// Shorthands for the run in progress.
GameObject* Instantiate(std::string_view path);
GameObject* Instantiate(std::string_view path, Vec3 position, Vec3 eulerAngles);
GameObject* Instantiate(std::string_view path, GameObject& parent);
void Destroy(GameObject* object);
void Destroy(Component* component);
GameObject* FindObject(std::string_view name);

} // namespace engine
