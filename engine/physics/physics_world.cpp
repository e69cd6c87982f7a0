#include "engine/physics/physics_world.h"

#include "engine/physics/body_slot.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/neighbours.h"
#include "engine/physics/shape_fit.h"
#include "engine/physics/trigger_pairs.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace engine
{
namespace
{
b2BodyType ToB2(Rigidbody::Type type)
{
    switch (type)
    {
    case Rigidbody::Type::KINEMATIC:
        return b2_kinematicBody;
    case Rigidbody::Type::STATIC:
        return b2_staticBody;
    case Rigidbody::Type::DYNAMIC:
        break;
    }
    return b2_dynamicBody;
}
} // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter
{
    explicit Impl(Vec2 gravity) : gravity(ToB2(gravity))
    {
        MakeWorld();
    }

    ~Impl() override
    {
        // Normally empty by now (the runtime frees objects before systems);
        // leave no component pointing into a freed world.
        for (auto& s : slots)
        {
            if (s->rigidbody)
            {
                s->rigidbody->slot_ = nullptr;
                s->rigidbody->body_ = nullptr;
            }
            for (Collider* c : s->colliders)
            {
                c->slot_ = nullptr;
                c->fixture_ = nullptr;
                c->neighbours_.clear();
                c->placed_ = false;
            }
        }
        slots.clear();
        world.reset();
    }

    void MakeWorld()
    {
        world = std::make_unique<b2World>(gravity);
        world->SetAllowSleeping(false);
        world->SetContactListener(this);
        world->SetContactFilter(this);
        matrixVersion = Physics::layerCollisionVersion();
        staticVersion = NextStaticVersion();
    }

    // b2ContactFilter: the layer collision matrix (Box2D's own 16 category
    // bits are too few for 32 layers).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        return TriggerPairs::Collides(*Slot::ColliderOf(a), *Slot::ColliderOf(b));
    }

    // b2ContactListener: called inside b2World::Step (and, for ends, when
    // bodies and fixtures go). Only records; nothing is delivered here.
    void BeginContact(b2Contact* contact) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = Slot::ColliderOf(fa);
        Collider* b = Slot::ColliderOf(fb);
        if (fa->IsSensor() || fb->IsSensor())
        {
            pairs.SensorBegan(*a, *b);
            return;
        }
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int count = contact->GetManifold()->pointCount;
        b2Vec2 point = count >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
        ContactEvents::Event e =
            ContactEvents::Make(ContactEvents::Event::Kind::CONTACT, TriggerPairs::Key(*a, *b), *a, *b);
        e.point = FromB2(point);
        e.normal = FromB2(wm.normal);
        events.QueueStepContact(e);
    }

    void EndContact(b2Contact* contact) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor())
        {
            pairs.SensorEnded(*Slot::ColliderOf(fa), *Slot::ColliderOf(fb));
        }
    }

    // Runs `change` now, or, while Box2D is inside its step (the world is locked: never the case for game code,
    // which only runs outside b2World::Step), right after the step. Every change the components ask for goes
    // through here.
    template <class F> void WhenUnlocked(F&& change)
    {
        if (world->IsLocked())
        {
            deferred.emplace_back(std::forward<F>(change));
            return;
        }
        change();
    }

    // Bodies.

    Slot& NewSlot(GameObject& owner, Rigidbody* rb)
    {
        auto slot = std::make_unique<Slot>();
        Slot& s = *slot;
        s.owner = &owner;
        s.rigidbody = rb;
        ShapeFit::Frame f = ShapeFit::FrameOf(owner.transform());
        b2BodyDef bd;
        bd.position = f.p;
        bd.angle = f.angle;
        bd.allowSleep = false;
        bd.userData.pointer = reinterpret_cast<uintptr_t>(&s);
        if (rb)
        {
            const Rigidbody::Def& d = rb->def_;
            bd.type = ToB2(d.type);
            bd.linearVelocity = ToB2(d.velocity);
            bd.angularVelocity = rb->angularVelocity_ * DEG;
            bd.linearDamping = d.linearDrag;
            bd.angularDamping = d.angularDrag;
            bd.gravityScale = d.gravityScale;
            bd.fixedRotation = d.freezeRotation;
            bd.bullet = d.continuous;
            bd.enabled = rb->enabled() && !rb->IsDestroyed() && ContactEvents::Live(owner);
        }
        else
        {
            bd.type = b2_staticBody;
        }
        s.body = world->CreateBody(&bd);
        s.serial = nextSlotSerial++;
        s.type = bd.type;
        s.enabled = bd.enabled;
        s.ownerLayer = owner.layer();
        s.version = owner.transform().version();
        s.position = f.p;
        s.angle = f.angle;
        s.m = f.m;
        slots.push_back(std::move(slot));
        bodiesChanged = true;
        // From the first body on, the run lists the transforms that change, and only those are synced.
        runtime = &owner.runtime();
        runtime->TrackChangedTransforms();
        AddPlacer(owner, s);
        if (rb)
        {
            rb->slot_ = &s;
            rb->body_ = s.body;
            ApplyMass(s);
        }
        else
        {
            staticSlots[&owner] = &s;
        }
        return s;
    }

    void DestroySlot(Slot& s)
    {
        if (!s.rigidbody)
        {
            staticSlots.erase(s.owner);
        }
        RemovePlacer(*s.owner, s);
        if (s.dirty)
        {
            // Marked by a write-back, to be synced by the next query or step.
            dirtySlots.erase(std::remove(dirtySlots.begin(), dirtySlots.end(), &s), dirtySlots.end());
        }
        world->DestroyBody(s.body);
        auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& p) { return p.get() == &s; });
        if (it != slots.end())
        {
            slots.erase(it);
        }
        bodiesChanged = true;
    }

    // The bodies of Rigidbodies, in the order they were made: the only ones
    // that move by simulation or can be kinematic.
    const std::vector<Slot*>& Bodies()
    {
        if (bodiesChanged)
        {
            bodiesChanged = false;
            bodies.clear();
            for (auto& sp : slots)
            {
                if (sp->rigidbody)
                {
                    bodies.push_back(sp.get());
                }
            }
        }
        return bodies;
    }

    static Rigidbody* NearestRigidbody(const GameObject& object)
    {
        for (const GameObject* o = &object; o != nullptr; o = o->parent())
        {
            if (Rigidbody* rb = o->GetComponent<Rigidbody>())
            {
                return rb;
            }
        }
        return nullptr;
    }

    Slot& SlotOf(Rigidbody& rb)
    {
        if (rb.slot_)
        {
            return *rb.slot_;
        }
        Slot& s = NewSlot(rb.gameObject(), &rb);
        // Colliders below that were placed on another body before this one
        // existed move over to it.
        for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        {
            if (c->fixture_ && c->slot_ != &s && NearestRigidbody(c->gameObject()) == &rb)
            {
                DetachCollider(*c);
                AttachCollider(*c, s);
            }
        }
        return s;
    }

    Slot& StaticSlotOf(GameObject& object)
    {
        auto it = staticSlots.find(&object);
        return it != staticSlots.end() ? *it->second : NewSlot(object, nullptr);
    }

    // Gives a dynamic body the mass its Rigidbody asks for, with its centre
    // and rotational inertia from its colliders.
    static void ApplyMass(Slot& s)
    {
        Rigidbody* rb = s.rigidbody;
        if (!rb || s.type != b2_dynamicBody)
        {
            return;
        }
        s.body->ResetMassData();
        b2MassData md;
        s.body->GetMassData(&md);
        float target = rb->def_.useAutoMass ? md.mass : rb->def_.mass;
        if (!(target > 0.0f))
        {
            target = 1.0f;
        }
        if (md.mass == target)
        {
            return;
        }
        float cc = b2Dot(md.center, md.center);
        float centralI = md.mass > 0.0f ? (md.I - md.mass * cc) * (target / md.mass) : 0.0f;
        b2MassData out;
        out.mass = target;
        out.center = md.center;
        out.I = centralI > 0.0f ? centralI + target * cc : 0.0f;
        s.body->SetMassData(&out);
    }

    // Colliders.

    void AttachCollider(Collider& c, Slot& s)
    {
        SyncSlot(s);
        c.serial_ = nextSerial++;
        c.layer_ = c.gameObject().layer();
        c.fit_ = ShapeFit::Of(c, s);
        c.version_ = c.transform().version();
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (c.shape_ == Collider::Shape::BOX)
        {
            ShapeFit::BuildBox(c.fit_, poly);
            fd.shape = &poly;
        }
        else
        {
            ShapeFit::BuildCircle(c.fit_, circle);
            fd.shape = &circle;
        }
        fd.friction = c.friction_;
        fd.density = c.density_;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = s.body->CreateFixture(&fd);
        c.slot_ = &s;
        s.colliders.push_back(&c);
        PlaceStatic(s);
        AddPlacer(c.gameObject(), s);
        s.hasChildColliders = s.hasChildColliders || &c.gameObject() != s.owner;
        ApplyMass(s);
    }

    // Takes the collider out of the world. Its trigger pairs end first (the
    // exits are queued; the caller flushes them once the fixture is gone).
    void DetachCollider(Collider& c)
    {
        if (!c.fixture_)
        {
            return;
        }
        pairs.EndPairsOf(c, events);
        Neighbours::Forget(c);
        Slot& s = *c.slot_;
        s.body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        c.slot_ = nullptr;
        RemovePlacer(c.gameObject(), s);
        s.colliders.erase(std::remove(s.colliders.begin(), s.colliders.end(), &c), s.colliders.end());
        s.hasChildColliders = std::any_of(s.colliders.begin(), s.colliders.end(),
                                          [&](const Collider* o) { return &o->gameObject() != s.owner; });
        if (!s.rigidbody && s.colliders.empty())
        {
            DestroySlot(s);
        }
        else
        {
            ApplyMass(s);
        }
    }

    // Fits the collider's fixture to its transform again, in place, so that
    // its contacts (and trigger pairs) carry on.
    bool Refit(Collider& c, Slot& s, bool force)
    {
        ShapeFit::Fit fit = ShapeFit::Of(c, s);
        c.version_ = c.transform().version();
        if (!force && ShapeFit::Same(fit, c.fit_))
        {
            return false;
        }
        c.fit_ = fit;
        b2Shape* shape = c.fixture_->GetShape();
        if (c.shape_ == Collider::Shape::BOX)
        {
            ShapeFit::BuildBox(fit, *static_cast<b2PolygonShape*>(shape));
        }
        else
        {
            ShapeFit::BuildCircle(fit, *static_cast<b2CircleShape*>(shape));
        }
        return true;
    }

    // After shapes changed in place: new broad-phase boxes and mass.
    void Reshaped(Slot& s)
    {
        s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
        PlaceStatic(s);
        ApplyMass(s);
    }

    // A static body's broad-phase boxes move only when the world puts them somewhere (made, placed, reshaped,
    // enabled, turned static): the own trigger test's neighbours are found again at once. Kinematic bodies are
    // looked at before each test instead.
    void PlaceStatic(const Slot& s)
    {
        if (s.type == b2_staticBody && s.enabled)
        {
            staticVersion = NextStaticVersion();
            Neighbours::PlaceAll(s, world->GetContactManager().m_broadPhase);
        }
    }

    // Static broad-phase boxes are only ever added or moved by PlaceStatic's callers: each time, the version of
    // the static colliders is one no world had before (probes' free boxes hold for one version).
    static uint64_t NextStaticVersion()
    {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }

    // Stepping.

    void SyncSlot(Slot& s)
    {
        const Transform& t = s.owner->transform();
        unsigned v = t.version();
        bool reshaped = false;
        if (v != s.version)
        {
            s.version = v;
            ShapeFit::Frame f = ShapeFit::FrameOf(t);
            if (!ShapeFit::Finite(f.p) || !std::isfinite(f.angle))
            {
                // Box2D cannot place a body there; it stays where it was until the object has a place again.
                f.p = s.position;
                f.angle = s.angle;
            }
            bool moved = !(f.p == s.position) || f.angle != s.angle;
            if (moved)
            {
                s.body->SetTransform(f.p, f.angle);
                s.position = f.p;
                s.angle = f.angle;
                PlaceStatic(s);
            }
            bool linear = f.m != s.m;
            s.m = f.m;
            if (linear || (moved && s.hasChildColliders))
            {
                for (Collider* c : s.colliders)
                {
                    reshaped = Refit(*c, s, false) || reshaped;
                }
            }
        }
        else if (s.hasChildColliders)
        {
            for (Collider* c : s.colliders)
            {
                if (&c->gameObject() != s.owner && c->transform().version() != c->version_)
                {
                    reshaped = Refit(*c, s, false) || reshaped;
                }
            }
        }
        if (reshaped)
        {
            Reshaped(s);
        }
        RefilterLayers(s);
    }

    // Colliders whose object changed layer are filtered again.
    static void RefilterLayers(Slot& s)
    {
        if (!s.hasChildColliders)
        {
            int layer = s.owner->layer();
            if (layer != s.ownerLayer)
            {
                s.ownerLayer = layer;
                for (Collider* c : s.colliders)
                {
                    c->layer_ = layer;
                    c->fixture_->Refilter();
                }
            }
            return;
        }
        for (Collider* c : s.colliders)
        {
            int layer = c->gameObject().layer();
            if (layer != c->layer_)
            {
                c->layer_ = layer;
                c->fixture_->Refilter();
            }
        }
        s.ownerLayer = s.owner->layer();
    }

    // The bodies whose place the object's transform sets: the body of its Rigidbody or of its colliders, and
    // the body each of its colliders is part of. Listed once for each (a body and a collider on one object:
    // twice); a transform that changed marks the bodies of its object and of every object below it.
    void AddPlacer(const GameObject& object, Slot& s)
    {
        placedBy[&object].push_back(&s);
        ++placements;
    }
    void RemovePlacer(const GameObject& object, Slot& s)
    {
        auto it = placedBy.find(&object);
        if (it == placedBy.end())
        {
            return;
        }
        ++placements;
        std::vector<Slot*>& list = it->second;
        if (auto at = std::find(list.begin(), list.end(), &s); at != list.end())
        {
            list.erase(at);
        }
        if (list.empty())
        {
            placedBy.erase(it);
        }
    }
    // Marks them; true when the object or one below it places a body.
    bool MarkPlacedBelow(const Transform& t)
    {
        bool places = false;
        if (auto it = placedBy.find(&t.gameObject()); it != placedBy.end())
        {
            places = true;
            for (Slot* s : it->second)
            {
                MarkDirty(*s);
            }
        }
        for (const Transform* child : t.children())
        {
            places = MarkPlacedBelow(*child) || places;
        }
        return places;
    }
    void MarkDirty(Slot& s)
    {
        if (!s.dirty)
        {
            s.dirty = true;
            dirtySlots.push_back(&s);
        }
    }
    // The transforms changed since they were last taken, their bodies marked to be synced. One that places a body
    // and has a parent may have just been put below a body's object (it is listed when it is re-parented): that
    // object may now place more than its own body.
    void MarkChanged()
    {
        runtime->TakeChangedTransforms(changed);
        for (const Transform* t : changed)
        {
            if (MarkPlacedBelow(*t) && t->parent())
            {
                ++placements;
            }
        }
    }

    // Whether the slot's object and every object below it place no body but this one, so that writing the body's
    // place back to the object leaves no other body to sync. Worked out again only after bodies and colliders were
    // placed on objects or taken off, or an object that places one was put below another.
    bool PlacesOnlyItself(Slot& s)
    {
        if (s.placementsSeen != placements)
        {
            s.placementsSeen = placements;
            s.placesOnlyItself = OnlyPlacedBy(s.owner->transform(), s);
        }
        return s.placesOnlyItself;
    }
    bool OnlyPlacedBy(const Transform& t, const Slot& s) const
    {
        if (auto it = placedBy.find(&t.gameObject()); it != placedBy.end())
        {
            for (const Slot* other : it->second)
            {
                if (other != &s)
                {
                    return false;
                }
            }
        }
        for (const Transform* child : t.children())
        {
            if (!OnlyPlacedBy(*child, s))
            {
                return false;
            }
        }
        return true;
    }

    // Brings every enabled body whose transform (or layer) changed since the last sync to it, in the order the
    // bodies were made; nothing at all when nothing changed.
    void SyncChanged()
    {
        unsigned matrix = Physics::layerCollisionVersion();
        if (matrix != matrixVersion)
        {
            matrixVersion = matrix;
            for (auto& s : slots)
            {
                for (Collider* c : s->colliders)
                {
                    c->fixture_->Refilter();
                }
            }
        }
        if (!runtime)
        {
            return;
        }
        MarkChanged();
        if (dirtySlots.empty())
        {
            return;
        }
        // Usually listed in that order already: objects move in the order they were made.
        auto made = [](const Slot* a, const Slot* b) { return a->serial < b->serial; };
        if (!std::is_sorted(dirtySlots.begin(), dirtySlots.end(), made))
        {
            std::sort(dirtySlots.begin(), dirtySlots.end(), made);
        }
        for (Slot* s : dirtySlots)
        {
            s->dirty = false;
            if (s->enabled)
            {
                SyncSlot(*s);
            }
        }
        dirtySlots.clear();
    }

    // Sets the transform of every body that moved to where it is now. Such a body needs no sync back: only what
    // its move carries along, the colliders on its children (fitted to it again) and other bodies placed below
    // it, is marked. What changed before (while the world was locked) is marked first, so that the transforms
    // listed next are the write-back's own, and taken: a later change lists one again.
    void WriteBack()
    {
        MarkChanged();
        for (Slot* sp : Bodies())
        {
            Slot& s = *sp;
            if (s.type == b2_staticBody || !s.enabled)
            {
                continue;
            }
            b2Vec2 p = s.body->GetPosition();
            float a = s.body->GetAngle();
            if (p == s.position && a == s.angle)
            {
                continue;
            }
            Transform& t = s.owner->transform();
            float z = t.parent() ? t.position().z : t.localPosition().z;
            t.SetPosition({p.x, p.y, z});
            if (a != s.angle)
            {
                Vec3 e = t.eulerAngles();
                float turn = (a - s.angle) / DEG;
                t.SetEulerAngles({e.x, e.y, ShapeFit::RotationMirrors(e) ? e.z - turn : e.z + turn});
            }
            s.position = p;
            s.angle = a;
            s.version = t.version();
            if (!PlacesOnlyItself(s))
            {
                MarkPlacedBelow(t);
            }
            else if (s.hasChildColliders)
            {
                MarkDirty(s);
            }
        }
        runtime->TakeChangedTransforms(changed);
    }

    void Step(float dt)
    {
        SyncChanged();
        pairs.TestOwnPairs(Bodies(), *world);
        world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        std::vector<std::function<void()>> late;
        late.swap(deferred);
        for (auto& fn : late)
        {
            fn();
        }
        WriteBack();
        pairs.Collect(events);
        events.EndStep();
        events.Flush(pairs);
    }

    // Queries.

    // Every fixture whose broad-phase box meets `box`, with that box (Neighbours::ForEachProxy).
    template <class F> void ForEachProxy(const b2AABB& box, F&& fn)
    {
        Neighbours::ForEachProxy(world->GetContactManager().m_broadPhase, box, std::forward<F>(fn));
    }
    // Those of them on a layer of the mask, triggers only when asked for.
    template <class F> void ForEachFixture(const b2AABB& box, uint32_t layerMask, bool includeTriggers, F&& fn)
    {
        ForEachProxy(box, [&](b2Fixture& f, const b2AABB&) {
            Collider* c = Slot::ColliderOf(&f);
            if (((layerMask >> c->layer_) & 1u) == 0 || (!includeTriggers && f.IsSensor()))
            {
                return true;
            }
            return fn(*c, f);
        });
    }

    // A probe's memo pays while few bodies move: with more, they cost more to look at than the search.
    static constexpr size_t MEMO_BODIES = 12;
    // How far around the probe's box its free box is looked for: a character running at 3.2 units a second
    // probes within it for about ten frames.
    static constexpr float MEMO_MARGIN = 0.5f;

    // The first collider whose broad-phase box meets `box` and that `counts`, found with the probe's memo: while
    // the static colliders are as they were when its free box was found and `box` lies inside that, only the
    // moving bodies need a look; otherwise the search covers a wider box, to find a free box for the next calls.
    template <class F> Collider* FindWithMemo(const b2AABB& box, const F& counts, CircleProbeMemo& memo)
    {
        const std::vector<Slot*>& bodies = Bodies();
        if (bodies.size() > MEMO_BODIES)
        {
            memo.staticVersion = 0;
            return FindFirst(box, counts);
        }
        const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
        if (memo.staticVersion == staticVersion && Inside(box, memo.freeBox))
        {
            for (const Slot* s : bodies)
            {
                if (s->type == b2_staticBody || !s->enabled)
                {
                    continue;
                }
                for (Collider* c : s->colliders)
                {
                    if (b2TestOverlap(Neighbours::BoxOf(*c, broadPhase), box) && counts(*c, *c->fixture_))
                    {
                        return c;
                    }
                }
            }
            return nullptr;
        }
        b2AABB free;
        free.lowerBound = box.lowerBound - b2Vec2(MEMO_MARGIN, MEMO_MARGIN);
        free.upperBound = box.upperBound + b2Vec2(MEMO_MARGIN, MEMO_MARGIN);
        bool clear = true;
        Collider* found = nullptr;
        ForEachProxy(b2AABB(free), [&](b2Fixture& f, const b2AABB& fat) {
            bool isStatic = f.GetBody()->GetType() == b2_staticBody;
            if (b2TestOverlap(fat, box))
            {
                Collider* c = Slot::ColliderOf(&f);
                found = counts(*c, f) ? c : nullptr;
                // A static collider this close is looked at every time.
                clear = clear && !isStatic;
                return found == nullptr;
            }
            if (isStatic)
            {
                Exclude(free, fat, box);
            }
            return true;
        });
        memo.staticVersion = found == nullptr && clear ? staticVersion : 0;
        memo.freeBox[0] = free.lowerBound.x;
        memo.freeBox[1] = free.lowerBound.y;
        memo.freeBox[2] = free.upperBound.x;
        memo.freeBox[3] = free.upperBound.y;
        return found;
    }
    template <class F> Collider* FindFirst(const b2AABB& box, const F& counts)
    {
        Collider* found = nullptr;
        ForEachProxy(box, [&](b2Fixture& f, const b2AABB&) {
            Collider* c = Slot::ColliderOf(&f);
            found = counts(*c, f) ? c : nullptr;
            return found == nullptr;
        });
        return found;
    }
    // Strictly inside: a box on the free box's edge touches the static box that bounds it there.
    static bool Inside(const b2AABB& box, const float (&free)[4])
    {
        return box.lowerBound.x > free[0] && box.lowerBound.y > free[1] && box.upperBound.x < free[2] &&
               box.upperBound.y < free[3];
    }
    // Narrows `free` to leave out `other`, a box apart from `box`, on a side where the two are apart (so that
    // `box` stays inside): the side that keeps the most of it.
    static void Exclude(b2AABB& free, const b2AABB& other, const b2AABB& box)
    {
        b2AABB best = free;
        float bestArea = -1.0f;
        auto consider = [&](const b2AABB& cut) {
            float area = (cut.upperBound.x - cut.lowerBound.x) * (cut.upperBound.y - cut.lowerBound.y);
            if (area > bestArea)
            {
                bestArea = area;
                best = cut;
            }
        };
        for (int axis = 0; axis < 2; ++axis)
        {
            if (other.upperBound(axis) < box.lowerBound(axis))
            {
                b2AABB cut = free;
                cut.lowerBound(axis) = std::max(free.lowerBound(axis), other.upperBound(axis));
                consider(cut);
            }
            if (other.lowerBound(axis) > box.upperBound(axis))
            {
                b2AABB cut = free;
                cut.upperBound(axis) = std::min(free.upperBound(axis), other.lowerBound(axis));
                consider(cut);
            }
        }
        free = best;
    }

    b2Vec2 gravity;
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> bodies;
    bool bodiesChanged = false;
    std::unordered_map<const GameObject*, Slot*> staticSlots;
    std::unordered_map<const GameObject*, std::vector<Slot*>> placedBy;
    // The run of the bodies (set with the first), whose changed transforms are synced.
    Runtime* runtime = nullptr;
    uint64_t nextSlotSerial = 1;
    std::vector<Transform*> changed;
    std::vector<Slot*> dirtySlots;
    // Bumped whenever what objects place may have changed (see PlacesOnlyItself).
    uint64_t placements = 0;
    TriggerPairs pairs;
    ContactEvents events;
    uint32_t nextSerial = 1;
    unsigned matrixVersion = 0;
    // The version of the static colliders' broad-phase boxes (see NextStaticVersion).
    uint64_t staticVersion = 0;
    std::vector<std::function<void()>> deferred;

    void Flush()
    {
        events.Flush(pairs);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(Physics::GRAVITY))
{
}

namespace
{
// The world of the run last asked for, so that the queries asked many times a frame need no lookup.
struct CurrentWorld
{
    const Runtime* runtime = nullptr;
    PhysicsWorld* world = nullptr;
};
CurrentWorld& Remembered()
{
    static CurrentWorld current;
    return current;
}
} // namespace

PhysicsWorld::~PhysicsWorld()
{
    if (Remembered().world == this)
    {
        Remembered() = {};
    }
}

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime)
{
    return runtime.GetOrAddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current()
{
    const Runtime* rt = Runtime::CurrentOrNull();
    CurrentWorld& remembered = Remembered();
    if (rt && remembered.runtime == rt)
    {
        return remembered.world;
    }
    PhysicsWorld* world = rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
    // Only a world found is remembered (one may be added later); it forgets itself when it goes.
    if (world)
    {
        remembered = {rt, world};
    }
    return world;
}

void PhysicsWorld::PhysicsStep(float dt)
{
    if (impl_->slots.empty())
    {
        // Nothing to sync: the list of changes starts afresh.
        impl_->SyncChanged();
        return;
    }
    impl_->Step(dt);
}

void PhysicsWorld::SceneUnloaded()
{
    Impl& w = *impl_;
    if (!w.slots.empty())
    {
        return;
    }
    w.pairs.Clear();
    w.events.ClearStep();
    w.nextSerial = 1;
    w.MakeWorld();
}

void PhysicsWorld::SyncTransforms()
{
    impl_->SyncChanged();
}

namespace
{
// A circle query: the shape and the box around it; false when the circle is not finite.
bool CircleOf(Vec2 center, float radius, b2CircleShape& circle, b2AABB& box)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius))
    {
        return false;
    }
    circle.m_p = ToB2(center);
    circle.m_radius = std::clamp(radius, 0.0f, Physics::MAX_RAY_DISTANCE);
    box.lowerBound.Set(center.x - circle.m_radius, center.y - circle.m_radius);
    box.upperBound.Set(center.x + circle.m_radius, center.y + circle.m_radius);
    return true;
}

// Box2D's overlap test (a distance found by iteration) is the answer; a circle whose centre lies well inside a
// polygon, or well away from it, gives the same answer without the iteration.
bool CircleOverlaps(const b2CircleShape& circle, const b2Fixture& f)
{
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    // Far beyond the iteration's rounding (about a millionth at a level's sizes); far out, where floats are
    // coarser than that, the iteration alone answers.
    constexpr float SURE = 1e-3f;
    constexpr float NEAR = 1000.0f;
    if (shape->GetType() == b2Shape::e_polygon && std::fabs(circle.m_p.x) < NEAR && std::fabs(circle.m_p.y) < NEAR &&
        std::fabs(xf.p.x) < NEAR && std::fabs(xf.p.y) < NEAR && circle.m_radius < NEAR)
    {
        const auto& polygon = *static_cast<const b2PolygonShape*>(shape);
        const b2Vec2 c = b2MulT(xf, circle.m_p);
        // The largest separation of the centre from a side: a lower bound of its distance to the polygon.
        float separation = -b2_maxFloat;
        for (int i = 0; i < polygon.m_count; ++i)
        {
            separation = std::max(separation, b2Dot(polygon.m_normals[i], c - polygon.m_vertices[i]));
        }
        if (separation < -SURE)
        {
            return true;
        }
        if (separation > circle.m_radius + polygon.m_radius + SURE)
        {
            return false;
        }
    }
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&circle, 0, shape, 0, identity, xf);
}

// A ray query: its unit direction and length; false when there is no ray to cast.
bool RayOf(Vec2 origin, Vec2 direction, float& distance, Vec2& dir)
{
    float length = direction.Length();
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !(distance >= 0.0f))
    {
        return false;
    }
    dir = direction / length;
    distance = std::min(distance, Physics::MAX_RAY_DISTANCE);
    return true;
}

// The segment Box2D casts for a ray of `distance` (> 0); false when it rounds to no length at all, as a short
// ray far from the origin does, which Box2D cannot cast.
bool SegmentOf(Vec2 origin, Vec2 dir, float distance, b2Vec2& p1, b2Vec2& p2)
{
    p1 = ToB2(origin);
    p2 = ToB2(origin + dir * distance);
    return p2.IsValid() && (p2 - p1).LengthSquared() > 0.0f;
}

b2AABB PointBox(Vec2 point)
{
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    return box;
}
} // namespace

void PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out)
{
    out.clear();
    b2CircleShape circle;
    b2AABB box;
    if (!CircleOf(center, radius, circle, box))
    {
        return;
    }
    Impl& w = *impl_;
    w.SyncChanged();
    w.ForEachFixture(box, layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
        if (CircleOverlaps(circle, f))
        {
            out.push_back(&c);
        }
        return true;
    });
}

bool PhysicsWorld::OverlapCircleAny(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers,
                                    const GameObject* besides, CircleProbeMemo* memo)
{
    b2CircleShape circle;
    b2AABB box;
    if (!CircleOf(center, radius, circle, box))
    {
        if (memo)
        {
            memo->last = nullptr;
        }
        return false;
    }
    Impl& w = *impl_;
    w.SyncChanged();
    auto counts = [&](const Collider& c, const b2Fixture& f) {
        return ((layerMask >> c.layer_) & 1u) != 0 && (includeTriggers || !f.IsSensor()) &&
               &c.gameObject() != besides && CircleOverlaps(circle, f);
    };
    if (!memo)
    {
        return w.FindFirst(box, counts) != nullptr;
    }
    // The one found last time, if the search would still find it: in the world (its body enabled, so its
    // fixture is in the tree), and counting.
    if (Collider* c = memo->last.get())
    {
        const b2Fixture* f = c->fixture_;
        if (f && f->GetBody()->IsEnabled() && counts(*c, *f))
        {
            return true;
        }
    }
    Collider* found = w.FindWithMemo(box, counts, *memo);
    memo->last = found;
    return found != nullptr;
}

void PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers, std::vector<Collider*>& out)
{
    out.clear();
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
    {
        return;
    }
    Impl& w = *impl_;
    w.SyncChanged();
    w.ForEachFixture(PointBox(point), layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
        if (f.TestPoint(ToB2(point)))
        {
            out.push_back(&c);
        }
        return true;
    });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                bool includeTriggers)
{
    Vec2 dir;
    if (!RayOf(origin, direction, distance, dir))
    {
        return std::nullopt;
    }
    Impl& w = *impl_;
    w.SyncChanged();

    // A ray that starts inside a collider hits it where it starts.
    std::optional<RaycastHit> hit;
    w.ForEachFixture(PointBox(origin), layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
        if (!f.TestPoint(ToB2(origin)))
        {
            return true;
        }
        hit = RaycastHit{&c, origin, -dir, 0.0f, 0.0f};
        return false;
    });
    if (hit || distance == 0.0f)
    {
        return hit;
    }

    struct Ray final : b2RayCastCallback
    {
        uint32_t mask;
        bool triggers;
        Collider* best = nullptr;
        b2Vec2 point{0.0f, 0.0f};
        b2Vec2 normal{0.0f, 0.0f};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override
        {
            Collider* c = Slot::ColliderOf(f);
            if (((mask >> c->layer_) & 1u) == 0 || (!triggers && f->IsSensor()))
            {
                return -1.0f; // pass through
            }
            if (!best || frac < fraction)
            {
                best = c;
                point = p;
                normal = n;
                fraction = frac;
            }
            return frac;
        }
    } ray;
    ray.mask = layerMask;
    ray.triggers = includeTriggers;
    b2Vec2 p1, p2;
    if (!SegmentOf(origin, dir, distance, p1, p2))
    {
        return std::nullopt;
    }
    w.world->RayCast(&ray, p1, p2);
    if (!ray.best)
    {
        return std::nullopt;
    }
    return RaycastHit{ray.best, FromB2(ray.point), FromB2(ray.normal), ray.fraction * distance, ray.fraction};
}

bool PhysicsWorld::RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool includeTriggers)
{
    Vec2 dir;
    if (!RayOf(origin, direction, distance, dir))
    {
        return false;
    }
    Impl& w = *impl_;
    w.SyncChanged();
    b2Vec2 p1, p2;
    if (distance == 0.0f || !SegmentOf(origin, dir, distance, p1, p2))
    {
        // No segment to cast: only a collider the ray starts in.
        bool inside = false;
        w.ForEachFixture(PointBox(origin), layerMask, includeTriggers, [&](Collider&, b2Fixture& f) {
            inside = f.TestPoint(ToB2(origin));
            return !inside;
        });
        return inside;
    }
    // One walk of the tree over the segment's box: a collider the ray starts in, or one it meets within its
    // length, as Raycast finds them.
    b2AABB box;
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    bool found = false;
    w.ForEachFixture(box, layerMask, includeTriggers, [&](Collider&, b2Fixture& f) {
        b2RayCastOutput output;
        found = f.TestPoint(p1) || f.RayCast(&output, input, 0);
        return !found;
    });
    return found;
}

Vec2 PhysicsWorld::gravity() const
{
    return FromB2(impl_->gravity);
}

void PhysicsWorld::SetGravity(Vec2 gravity)
{
    impl_->gravity = ToB2(gravity);
    impl_->world->SetGravity(impl_->gravity);
}

int PhysicsWorld::bodyCount() const
{
    return impl_->world->GetBodyCount();
}

const b2World& PhysicsWorld::box2dWorld() const
{
    return *impl_->world;
}

int PhysicsWorld::triggerPairCount() const
{
    return static_cast<int>(impl_->pairs.touching.size());
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody& rb)
{
    impl_->WhenUnlocked([this, &rb] {
        Impl& w = *impl_;
        Slot& s = w.SlotOf(rb);
        if (!s.enabled)
        {
            // The object may have moved while it was inactive.
            w.SyncSlot(s);
            s.SetEnabled(true);
            w.PlaceStatic(s);
        }
        w.Flush();
    });
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody& rb)
{
    impl_->WhenUnlocked([this, &rb] {
        Impl& w = *impl_;
        if (!rb.slot_ || !rb.slot_->enabled)
        {
            return;
        }
        for (Collider* c : rb.slot_->colliders)
        {
            w.pairs.EndPairsOf(*c, w.events);
        }
        // Its boxes leave the broad phase.
        Neighbours::ForgetAll(*rb.slot_);
        rb.slot_->SetEnabled(false);
        w.Flush();
    });
}

void PhysicsWorld::RigidbodyDestroyed(Rigidbody& rb)
{
    impl_->WhenUnlocked([this, &rb] {
        Impl& w = *impl_;
        if (!rb.slot_)
        {
            return;
        }
        Slot& s = *rb.slot_;
        std::vector<Collider*> colliders = s.colliders;
        for (Collider* c : colliders)
        {
            w.DetachCollider(*c);
        }
        rb.slot_ = nullptr;
        rb.body_ = nullptr;
        w.DestroySlot(s);
        // Colliders that stay find their next body: a Rigidbody above, or a static one.
        for (Collider* c : colliders)
        {
            if (c->isActiveAndEnabled())
            {
                ColliderEnabled(*c);
            }
        }
        w.Flush();
    });
}

void PhysicsWorld::RigidbodyTypeChanged(Rigidbody& rb)
{
    impl_->WhenUnlocked([this, &rb] {
        Impl& w = *impl_;
        if (!rb.slot_)
        {
            return;
        }
        Slot& s = *rb.slot_;
        b2BodyType type = ToB2(rb.def_.type);
        if (s.type == type)
        {
            return;
        }
        // Box2D drops the body's contacts and remakes them over the next steps;
        // the world's own test holds its trigger pairs meanwhile. Its neighbours are those of its new type.
        Neighbours::ForgetAll(s);
        s.SetType(type);
        w.PlaceStatic(s);
        s.switchSteps = TYPE_SWITCH_STEPS;
        w.pairs.changed = true;
        Impl::ApplyMass(s);
    });
}

void PhysicsWorld::RigidbodyMassChanged(Rigidbody& rb)
{
    if (rb.slot_ && !impl_->world->IsLocked())
    {
        Impl::ApplyMass(*rb.slot_);
    }
}

void PhysicsWorld::ColliderEnabled(Collider& c)
{
    impl_->WhenUnlocked([this, &c] {
        // Deferred over a step, it may have gone again meanwhile.
        if (c.fixture_ || !c.isActiveAndEnabled())
        {
            return;
        }
        Impl& w = *impl_;
        Rigidbody* rb = Impl::NearestRigidbody(c.gameObject());
        Slot& s = rb ? w.SlotOf(*rb) : w.StaticSlotOf(c.gameObject());
        w.AttachCollider(c, s);
        w.Flush();
    });
}

void PhysicsWorld::ColliderDisabled(Collider& c)
{
    impl_->WhenUnlocked([this, &c] {
        Impl& w = *impl_;
        w.DetachCollider(c);
        w.Flush();
    });
}

void PhysicsWorld::ColliderShapeChanged(Collider& c)
{
    impl_->WhenUnlocked([this, &c] {
        Impl& w = *impl_;
        if (c.fixture_)
        {
            w.SyncSlot(*c.slot_);
            w.Refit(c, *c.slot_, true);
            w.Reshaped(*c.slot_);
        }
    });
}

void PhysicsWorld::ColliderMaterialChanged(Collider& c)
{
    impl_->WhenUnlocked([&c] {
        if (!c.fixture_)
        {
            return;
        }
        c.fixture_->SetFriction(c.friction_);
        c.fixture_->SetDensity(c.density_);
        for (b2ContactEdge* ce = c.slot_->body->GetContactList(); ce; ce = ce->next)
        {
            if (ce->contact->GetFixtureA() == c.fixture_ || ce->contact->GetFixtureB() == c.fixture_)
            {
                ce->contact->ResetFriction();
            }
        }
        Impl::ApplyMass(*c.slot_);
    });
}

void PhysicsWorld::ColliderTriggerChanged(Collider& c)
{
    impl_->WhenUnlocked([this, &c] {
        Impl& w = *impl_;
        if (!c.fixture_)
        {
            return;
        }
        // A collider that becomes a trigger (or stops being one) starts afresh.
        w.DetachCollider(c);
        w.Flush();
        if (c.isActiveAndEnabled() && !c.fixture_)
        {
            ColliderEnabled(c);
        }
    });
}

Rigidbody* PhysicsWorld::RigidbodyOf(const Slot& slot)
{
    return slot.rigidbody;
}

bool PhysicsWorld::ColliderContains(const Collider& c, Vec2 point)
{
    if (!c.fixture_ || !c.fixture_->GetBody()->IsEnabled())
    {
        return false;
    }
    impl_->SyncSlot(*c.slot_);
    return c.fixture_->TestPoint(ToB2(point));
}

} // namespace engine
