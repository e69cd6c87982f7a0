#include "engine/physics/physics_world.h"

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
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <unordered_map>

namespace engine
{
namespace
{
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
// Shapes never shrink below these, so that Box2D always gets a valid polygon
// with a positive area (a zero scale would otherwise break its mass maths).
constexpr float MIN_HALF_EXTENT = 0.001f;
constexpr float MIN_RADIUS = 0.001f;
// Nor grow beyond these: Box2D's contact and time-of-impact maths lose all precision on larger shapes (and
// assert), and no level needs anything near them (a screen is 13 units wide).
constexpr float MAX_HALF_EXTENT = 1000.0f;
constexpr float MAX_OFFSET = 10000.0f;

b2Vec2 ToB2(Vec2 v)
{
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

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

// Where a transform puts a body: its position, its turn, and what is left of
// the object's linear map in body space (scale and mirroring), so that
// world = p + R(angle) · m · local. A pure turn about z changes only the
// angle, so a turning trap keeps its shapes.
struct Frame
{
    b2Vec2 p{0.0f, 0.0f};
    float angle = 0.0f;
    std::array<float, 4> m{1.0f, 0.0f, 0.0f, 1.0f}; // row-major 2×2
};

float Snap(float v)
{
    return std::fabs(v) < 1e-6f ? 0.0f : v;
}

Frame FrameOf(const Transform& t)
{
    Frame f;
    Vec3 e = t.localEulerAngles();
    // Most objects are roots turned only about z, perhaps mirrored by y = 180.
    if (t.parent() == nullptr && e.x == 0.0f && (e.y == 0.0f || e.y == 180.0f))
    {
        Vec3 p = t.localPosition();
        Vec3 s = t.localScale();
        bool mirrored = e.y != 0.0f;
        f.p.Set(p.x, p.y);
        f.angle = mirrored ? -e.z * DEG : e.z * DEG;
        f.m = {mirrored ? -s.x : s.x, 0.0f, 0.0f, s.y};
        return f;
    }
    Affine w = t.localToWorld();
    float l00 = w.m[0][0], l01 = w.m[0][1], l10 = w.m[1][0], l11 = w.m[1][1];
    float det = l00 * l11 - l01 * l10;
    f.angle = det >= 0.0f ? std::atan2(l10, l00) : std::atan2(-l10, -l00);
    float c = std::cos(f.angle), s = std::sin(f.angle);
    f.m = {Snap(c * l00 + s * l10), Snap(c * l01 + s * l11), Snap(-s * l00 + c * l10), Snap(-s * l01 + c * l11)};
    f.p.Set(w.t.x, w.t.y);
    return f;
}

// Whether the 2D part of a rotation is a reflection (a turn of 180 about x or
// y): turning such an object on screen turns its z angle the other way.
bool RotationMirrors(Vec3 euler)
{
    Affine r = Affine::Rotation(euler);
    return r.m[0][0] * r.m[1][1] - r.m[0][1] * r.m[1][0] < 0.0f;
}

b2Vec2 Mul(const std::array<float, 4>& m, b2Vec2 v)
{
    return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y};
}

// Shape fits are compared with a little slack: a child collider's fit is
// recomputed from world matrices whenever its body moves.
bool SameFit(const std::array<float, 7>& a, const std::array<float, 7>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::fabs(a[i] - b[i]) > 1e-5f * (1.0f + std::fabs(a[i])))
        {
            return false;
        }
    }
    return true;
}

bool Finite(b2Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A fitted vector Box2D can work with: finite, and no longer than `limit`.
b2Vec2 Bounded(b2Vec2 v, float limit)
{
    if (!Finite(v))
    {
        return {0.0f, 0.0f};
    }
    float length = v.Length();
    return length > limit ? (limit / length) * v : v;
}

// Box fit: centre (0, 1), half axes u (2, 3) and v (4, 5), edge radius (6).
void BuildBox(const std::array<float, 7>& fit, b2PolygonShape& poly)
{
    b2Vec2 c = Bounded({fit[0], fit[1]}, MAX_OFFSET);
    b2Vec2 u = Bounded({fit[2], fit[3]}, MAX_HALF_EXTENT), v = Bounded({fit[4], fit[5]}, MAX_HALF_EXTENT);
    float lu = u.Length(), lv = v.Length();
    float area = std::fabs(b2Cross(u, v));
    // Box2D welds corners closer than half its slop and refuses (asserts on) a polygon left with less than
    // three, or a sliver without area; such a shear gets the box around it instead.
    bool sliver = 2.0f * std::min(lu, lv) < b2_linearSlop || 4.0f * area < b2_linearSlop * 2.0f * std::max(lu, lv);
    if (lu < MIN_HALF_EXTENT || lv < MIN_HALF_EXTENT || area < MIN_HALF_EXTENT * MIN_HALF_EXTENT)
    {
        // Collapsed by a zero scale or size: the smallest box around it.
        float hx = std::max(std::fabs(u.x) + std::fabs(v.x), MIN_HALF_EXTENT);
        float hy = std::max(std::fabs(u.y) + std::fabs(v.y), MIN_HALF_EXTENT);
        poly.SetAsBox(hx, hy, c, 0.0f);
    }
    else if (u.y == 0.0f && v.x == 0.0f)
    {
        poly.SetAsBox(std::fabs(u.x), std::fabs(v.y), c, 0.0f);
    }
    else if (std::fabs(b2Dot(u, v)) <= 1e-6f * lu * lv)
    {
        poly.SetAsBox(lu, lv, c, std::atan2(u.y, u.x));
    }
    else if (sliver)
    {
        poly.SetAsBox(std::fabs(u.x) + std::fabs(v.x), std::fabs(u.y) + std::fabs(v.y), c, 0.0f);
    }
    else
    {
        // Sheared by a non-uniform scale under a turned parent.
        b2Vec2 points[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
        poly.Set(points, 4);
    }
    poly.m_radius = b2_polygonRadius + std::clamp(std::isfinite(fit[6]) ? fit[6] : 0.0f, 0.0f, MAX_HALF_EXTENT);
}

// Circle fit: centre (0, 1), radius (2).
void BuildCircle(const std::array<float, 7>& fit, b2CircleShape& circle)
{
    circle.m_p = Bounded({fit[0], fit[1]}, MAX_OFFSET);
    circle.m_radius = std::isfinite(fit[2]) ? std::clamp(fit[2], MIN_RADIUS, MAX_HALF_EXTENT) : MIN_RADIUS;
}

// Active in the hierarchy and neither it nor a parent marked for destruction.
bool ObjectLive(const GameObject& object)
{
    if (!object.activeInHierarchy())
    {
        return false;
    }
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
    {
        if (o->IsDestroyed())
        {
            return false;
        }
    }
    return true;
}

template <class F> void SendToObject(GameObject& object, const char* what, F&& call)
{
    if (!ObjectLive(object))
    {
        return;
    }
    // Copied first: a handler may add components.
    std::vector<Behaviour*> receivers;
    for (const auto& c : object.components())
    {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->isActiveAndEnabled())
        {
            receivers.push_back(b);
        }
    }
    for (Behaviour* b : receivers)
    {
        if (b->isActiveAndEnabled() && ObjectLive(object))
        {
            Runtime::Guard(what, [&] { call(*b); });
        }
    }
}
} // namespace

struct PhysicsWorld::Slot
{
    // What every step looks at first, together: the step scans all bodies.
    // The object whose transform places the body.
    GameObject* owner = nullptr;
    // The owner's transform version and layer when last synced.
    unsigned version = 0;
    int ownerLayer = 0;
    // The Box2D body's type and enabled flag, kept here so the scan need not
    // touch the body.
    b2BodyType type = b2_staticBody;
    bool enabled = true;
    bool hasChildColliders = false;
    // Steps left in which the world tests this body's trigger pairs itself
    // after a switch between kinematic and dynamic.
    int switchSteps = 0;
    b2Body* body = nullptr;
    // nullptr: the static body of an object's colliders without a Rigidbody.
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    // Where the body was last put or found.
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    std::array<float, 4> m{1.0f, 0.0f, 0.0f, 1.0f};

    void SetEnabled(bool on)
    {
        enabled = on;
        body->SetEnabled(on);
    }
    void SetType(b2BodyType t)
    {
        type = t;
        body->SetType(t);
    }
};

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter
{
    struct Pair
    {
        Collider* a = nullptr; // the one made first
        Collider* b = nullptr;
    };
    struct Touch
    {
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Which sides have been told of the enter (and so are owed an exit).
        bool toldA = false;
        bool toldB = false;
    };
    struct Event
    {
        enum class Kind
        {
            ENTER,
            EXIT,
            CONTACT
        };
        Kind kind = Kind::ENTER;
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        // The Rigidbody each collider moved with when the event was made.
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool toA = true; // EXIT: sides owed an exit
        bool toB = true;
        Vec2 point;  // CONTACT
        Vec2 normal; // CONTACT: from a towards b
    };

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
    }

    static Collider* ColliderOf(b2Fixture* f)
    {
        return reinterpret_cast<Collider*>(f->GetUserData().pointer);
    }

    static uint64_t Key(const Collider& a, const Collider& b)
    {
        uint32_t lo = std::min(a.serial_, b.serial_), hi = std::max(a.serial_, b.serial_);
        return (static_cast<uint64_t>(lo) << 32) | hi;
    }

    static Pair Ordered(Collider* a, Collider* b)
    {
        return a->serial_ < b->serial_ ? Pair{a, b} : Pair{b, a};
    }

    static bool InWorld(const Collider& c)
    {
        return c.fixture_ != nullptr && c.fixture_->GetBody()->IsEnabled();
    }

    static Rigidbody* BodyOf(const Collider& c)
    {
        return c.slot_ ? c.slot_->rigidbody : nullptr;
    }

    static bool Collides(const Collider& a, const Collider& b)
    {
        return ((Physics::GetLayerCollisionMask(a.layer_) >> b.layer_) & 1u) != 0;
    }

    // b2ContactFilter: the layer collision matrix (Box2D's own 16 category
    // bits are too few for 32 layers).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        return Collides(*ColliderOf(a), *ColliderOf(b));
    }

    // b2ContactListener: called inside b2World::Step (and, for ends, when
    // bodies and fixtures go). Only records; nothing is delivered here.
    void BeginContact(b2Contact* contact) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (fa->IsSensor() || fb->IsSensor())
        {
            boxPairs[Key(*a, *b)] = Ordered(a, b);
            pairsChanged = true;
            return;
        }
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int count = contact->GetManifold()->pointCount;
        b2Vec2 point = count >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
        Event e = MakeEvent(Event::Kind::CONTACT, Key(*a, *b), *a, *b);
        e.point = FromB2(point);
        e.normal = FromB2(wm.normal);
        stepContacts.push_back(e);
    }

    void EndContact(b2Contact* contact) override
    {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor())
        {
            boxPairs.erase(Key(*ColliderOf(fa), *ColliderOf(fb)));
            pairsChanged = true;
        }
    }

    Event MakeEvent(Event::Kind kind, uint64_t key, Collider& a, Collider& b) const
    {
        Event e;
        e.kind = kind;
        e.key = key;
        e.a = &a;
        e.b = &b;
        e.bodyA = BodyOf(a);
        e.bodyB = BodyOf(b);
        return e;
    }

    // Runs `fn` after the step when the world is locked (never the case for
    // game code, which only runs outside b2World::Step).
    bool DeferWhileLocked(std::function<void()> fn)
    {
        if (!world->IsLocked())
        {
            return false;
        }
        deferred.push_back(std::move(fn));
        return true;
    }

    // Bodies.

    Slot& NewSlot(GameObject& owner, Rigidbody* rb)
    {
        auto slot = std::make_unique<Slot>();
        Slot& s = *slot;
        s.owner = &owner;
        s.rigidbody = rb;
        Frame f = FrameOf(owner.transform());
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
            bd.enabled = rb->enabled() && !rb->IsDestroyed() && ObjectLive(owner);
        }
        else
        {
            bd.type = b2_staticBody;
        }
        s.body = world->CreateBody(&bd);
        s.type = bd.type;
        s.enabled = bd.enabled;
        s.ownerLayer = owner.layer();
        s.version = owner.transform().version();
        s.position = f.p;
        s.angle = f.angle;
        s.m = f.m;
        slots.push_back(std::move(slot));
        bodiesChanged = true;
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

    // The collider's shape in its body's space.
    static std::array<float, 7> Fit(const Collider& c, const Slot& s)
    {
        std::array<float, 4> m = s.m;
        b2Vec2 t(0.0f, 0.0f);
        if (&c.gameObject() != s.owner)
        {
            // On a child of the body's object: its map relative to the body.
            Affine w = c.transform().localToWorld();
            float ca = std::cos(s.angle), sa = std::sin(s.angle);
            std::array<float, 4> l{w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1]};
            m = {ca * l[0] + sa * l[2], ca * l[1] + sa * l[3], -sa * l[0] + ca * l[2], -sa * l[1] + ca * l[3]};
            b2Vec2 d(w.t.x - s.position.x, w.t.y - s.position.y);
            t.Set(ca * d.x + sa * d.y, -sa * d.x + ca * d.y);
        }
        b2Vec2 centre = Mul(m, ToB2(c.offset_)) + t;
        if (c.shape_ == Collider::Shape::BOX)
        {
            const auto& box = static_cast<const BoxCollider&>(c);
            float hx = 0.5f * box.size().x, hy = 0.5f * box.size().y;
            return {centre.x, centre.y, m[0] * hx, m[2] * hx, m[1] * hy, m[3] * hy, box.edgeRadius()};
        }
        const auto& circle = static_cast<const CircleCollider&>(c);
        float scale = std::max(std::hypot(m[0], m[2]), std::hypot(m[1], m[3]));
        return {centre.x, centre.y, circle.radius() * scale, 0.0f, 0.0f, 0.0f, 0.0f};
    }

    void AttachCollider(Collider& c, Slot& s)
    {
        SyncSlot(s);
        c.serial_ = nextSerial++;
        c.layer_ = c.gameObject().layer();
        c.fit_ = Fit(c, s);
        c.version_ = c.transform().version();
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (c.shape_ == Collider::Shape::BOX)
        {
            BuildBox(c.fit_, poly);
            fd.shape = &poly;
        }
        else
        {
            BuildCircle(c.fit_, circle);
            fd.shape = &circle;
        }
        fd.friction = c.friction_;
        fd.density = c.density_;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = s.body->CreateFixture(&fd);
        c.slot_ = &s;
        s.colliders.push_back(&c);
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
        EndPairsOf(c);
        Slot& s = *c.slot_;
        s.body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        c.slot_ = nullptr;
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
        std::array<float, 7> fit = Fit(c, s);
        c.version_ = c.transform().version();
        if (!force && SameFit(fit, c.fit_))
        {
            return false;
        }
        c.fit_ = fit;
        b2Shape* shape = c.fixture_->GetShape();
        if (c.shape_ == Collider::Shape::BOX)
        {
            BuildBox(fit, *static_cast<b2PolygonShape*>(shape));
        }
        else
        {
            BuildCircle(fit, *static_cast<b2CircleShape*>(shape));
        }
        return true;
    }

    // After shapes changed in place: new broad-phase boxes and mass.
    static void Reshaped(Slot& s)
    {
        s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
        ApplyMass(s);
    }

    // Trigger pairs.

    // Ends every trigger pair of a collider that leaves the simulation: the
    // sides that were told of the enter get an exit.
    void EndPairsOf(Collider& c)
    {
        for (auto it = touching.begin(); it != touching.end();)
        {
            Touch& t = it->second;
            if (t.a == &c || t.b == &c)
            {
                if (t.toldA || t.toldB)
                {
                    Event e = MakeEvent(Event::Kind::EXIT, it->first, *t.a, *t.b);
                    e.toA = t.toldA;
                    e.toB = t.toldB;
                    events.push_back(e);
                }
                it = touching.erase(it);
            }
            else
            {
                ++it;
            }
        }
        auto drop = [&](std::map<uint64_t, Pair>& pairs) {
            std::erase_if(pairs, [&](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
        };
        drop(boxPairs);
        drop(ownPairs);
    }

    // The trigger pairs Box2D does not make: a kinematic body's colliders
    // against static and kinematic bodies, and every pair of a body that has
    // just switched type. Tested on the places the step starts from, as
    // Box2D tests its own pairs.
    void TestOwnPairs()
    {
        std::map<uint64_t, Pair> found;
        for (Slot* sp : Bodies())
        {
            Slot& s = *sp;
            bool kinematic = s.type == b2_kinematicBody;
            if ((kinematic || s.switchSteps > 0) && s.enabled)
            {
                for (Collider* c : s.colliders)
                {
                    TestOwnPairs(s, *c, found);
                }
            }
            if (s.switchSteps > 0)
            {
                --s.switchSteps;
            }
        }
        bool same = found.size() == ownPairs.size() &&
                    std::equal(found.begin(), found.end(), ownPairs.begin(),
                               [](const auto& x, const auto& y) { return x.first == y.first; });
        if (!same)
        {
            ownPairs.swap(found);
            pairsChanged = true;
        }
    }

    void TestOwnPairs(Slot& s, Collider& c, std::map<uint64_t, Pair>& found)
    {
        struct Query final : b2QueryCallback
        {
            Slot* slot;
            Collider* collider;
            std::map<uint64_t, Pair>* found;
            bool ReportFixture(b2Fixture* f) override
            {
                b2Body* other = f->GetBody();
                b2Fixture* own = collider->fixture_;
                if (other == slot->body || (!own->IsSensor() && !f->IsSensor()))
                {
                    return true;
                }
                // Box2D makes the pairs with dynamic bodies itself, except
                // while this body's contacts are being remade.
                if (other->GetType() == b2_dynamicBody && slot->switchSteps == 0)
                {
                    return true;
                }
                Collider* d = ColliderOf(f);
                if (!Collides(*collider, *d))
                {
                    return true;
                }
                if (b2TestOverlap(own->GetShape(), 0, f->GetShape(), 0, slot->body->GetTransform(),
                                  other->GetTransform()))
                {
                    found->emplace(Key(*collider, *d), Ordered(collider, d));
                }
                return true;
            }
        } query;
        query.slot = &s;
        query.collider = &c;
        query.found = &found;
        b2AABB box;
        c.fixture_->GetShape()->ComputeAABB(&box, s.body->GetTransform(), 0);
        world->QueryAABB(&query, box);
    }

    // Turns the pairs touching now into exits and enters.
    void CollectTriggerEvents()
    {
        if (!pairsChanged)
        {
            return;
        }
        pairsChanged = false;
        const std::map<uint64_t, Pair>* now = &boxPairs;
        std::map<uint64_t, Pair> merged;
        if (!ownPairs.empty())
        {
            merged = boxPairs;
            merged.insert(ownPairs.begin(), ownPairs.end());
            now = &merged;
        }
        for (auto it = touching.begin(); it != touching.end();)
        {
            if (now->find(it->first) == now->end())
            {
                const Touch& t = it->second;
                if (t.toldA || t.toldB)
                {
                    Event e = MakeEvent(Event::Kind::EXIT, it->first, *t.a, *t.b);
                    e.toA = t.toldA;
                    e.toB = t.toldB;
                    events.push_back(e);
                }
                it = touching.erase(it);
            }
            else
            {
                ++it;
            }
        }
        for (const auto& [key, pair] : *now)
        {
            if (touching.find(key) == touching.end())
            {
                touching.emplace(key, Touch{pair.a, pair.b, false, false});
                events.push_back(MakeEvent(Event::Kind::ENTER, key, *pair.a, *pair.b));
            }
        }
    }

    // Delivery.

    static void SendTrigger(Collider& self, Collider& other, Rigidbody* body, bool enter)
    {
        auto call = [&](Behaviour& b) {
            if (enter)
            {
                b.OnTriggerEnter(other);
            }
            else
            {
                b.OnTriggerExit(other);
            }
        };
        const char* what = enter ? "OnTriggerEnter" : "OnTriggerExit";
        SendToObject(self.gameObject(), what, call);
        if (body && &body->gameObject() != &self.gameObject())
        {
            SendToObject(body->gameObject(), what, call);
        }
    }

    static void SendContact(const Contact& contact, Rigidbody* body)
    {
        auto call = [&](Behaviour& b) { b.OnContact(contact); };
        GameObject& self = contact.collider->gameObject();
        SendToObject(self, "OnContact", call);
        if (body && &body->gameObject() != &self)
        {
            SendToObject(body->gameObject(), "OnContact", call);
        }
    }

    void Deliver(const Event& e)
    {
        switch (e.kind)
        {
        case Event::Kind::ENTER: {
            // Each side is told only while both colliders are still in the
            // world; a side told is owed an exit later.
            for (int side = 0; side < 2; ++side)
            {
                auto it = touching.find(e.key);
                if (it == touching.end() || !InWorld(*e.a) || !InWorld(*e.b))
                {
                    return;
                }
                if (side == 0)
                {
                    it->second.toldA = true;
                    SendTrigger(*e.a, *e.b, e.bodyA, true);
                }
                else
                {
                    it->second.toldB = true;
                    SendTrigger(*e.b, *e.a, e.bodyB, true);
                }
            }
            return;
        }
        case Event::Kind::EXIT:
            if (e.toA)
            {
                SendTrigger(*e.a, *e.b, e.bodyA, false);
            }
            if (e.toB)
            {
                SendTrigger(*e.b, *e.a, e.bodyB, false);
            }
            return;
        case Event::Kind::CONTACT: {
            if (!InWorld(*e.a) || !InWorld(*e.b))
            {
                return;
            }
            Contact ca{e.a, e.b, e.bodyB, e.point, -e.normal};
            SendContact(ca, e.bodyA);
            if (!InWorld(*e.a) || !InWorld(*e.b))
            {
                return;
            }
            Contact cb{e.b, e.a, e.bodyA, e.point, e.normal};
            SendContact(cb, e.bodyB);
            return;
        }
        }
    }

    // Delivers every queued event, also those that handlers cause. Nested
    // calls (a handler deactivating an object) leave the work to the loop
    // already running.
    void Flush()
    {
        if (delivering)
        {
            return;
        }
        delivering = true;
        for (size_t i = 0; i < events.size(); ++i)
        {
            Event e = events[i]; // copied: handlers may queue more
            Deliver(e);
        }
        events.clear();
        delivering = false;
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
            Frame f = FrameOf(t);
            if (!Finite(f.p) || !std::isfinite(f.angle))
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

    void SyncAll()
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
        for (auto& s : slots)
        {
            if (s->enabled)
            {
                SyncSlot(*s);
            }
        }
    }

    void WriteBack()
    {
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
                t.SetEulerAngles({e.x, e.y, RotationMirrors(e) ? e.z - turn : e.z + turn});
            }
            s.position = p;
            s.angle = a;
            s.version = t.version();
        }
    }

    void Step(float dt)
    {
        SyncAll();
        TestOwnPairs();
        world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        std::vector<std::function<void()>> late;
        late.swap(deferred);
        for (auto& fn : late)
        {
            fn();
        }
        WriteBack();
        CollectTriggerEvents();
        events.insert(events.end(), stepContacts.begin(), stepContacts.end());
        stepContacts.clear();
        Flush();
    }

    // Queries.

    template <class F> void ForEachFixture(const b2AABB& box, uint32_t layerMask, bool includeTriggers, F&& fn)
    {
        struct Query final : b2QueryCallback
        {
            F* fn;
            uint32_t mask;
            bool triggers;
            bool ReportFixture(b2Fixture* f) override
            {
                Collider* c = ColliderOf(f);
                if (((mask >> c->layer_) & 1u) == 0 || (!triggers && f->IsSensor()))
                {
                    return true;
                }
                return (*fn)(*c, *f);
            }
        } query;
        query.fn = &fn;
        query.mask = layerMask;
        query.triggers = includeTriggers;
        world->QueryAABB(&query, box);
    }

    b2Vec2 gravity;
    std::unique_ptr<b2World> world;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> bodies;
    bool bodiesChanged = false;
    std::unordered_map<const GameObject*, Slot*> staticSlots;
    // Trigger pairs touching by Box2D's contacts, and by the world's own test.
    std::map<uint64_t, Pair> boxPairs;
    std::map<uint64_t, Pair> ownPairs;
    // Trigger pairs as last reported to behaviours.
    std::map<uint64_t, Touch> touching;
    bool pairsChanged = false;
    std::vector<Event> stepContacts;
    std::vector<Event> events;
    bool delivering = false;
    uint32_t nextSerial = 1;
    unsigned matrixVersion = 0;
    std::vector<std::function<void()>> deferred;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(Physics::GRAVITY))
{
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime)
{
    return runtime.GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float dt)
{
    if (impl_->slots.empty())
    {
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
    w.boxPairs.clear();
    w.ownPairs.clear();
    w.touching.clear();
    w.stepContacts.clear();
    w.pairsChanged = false;
    w.nextSerial = 1;
    w.MakeWorld();
}

void PhysicsWorld::SyncTransforms()
{
    impl_->SyncAll();
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, bool includeTriggers)
{
    std::vector<Collider*> out;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius))
    {
        return out;
    }
    Impl& w = *impl_;
    w.SyncAll();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = std::clamp(radius, 0.0f, Physics::MAX_RAY_DISTANCE);
    b2AABB box;
    box.lowerBound.Set(center.x - circle.m_radius, center.y - circle.m_radius);
    box.upperBound.Set(center.x + circle.m_radius, center.y + circle.m_radius);
    b2Transform identity;
    identity.SetIdentity();
    w.ForEachFixture(box, layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
        if (b2TestOverlap(&circle, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform()))
        {
            out.push_back(&c);
        }
        return true;
    });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask, bool includeTriggers)
{
    std::vector<Collider*> out;
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
    {
        return out;
    }
    Impl& w = *impl_;
    w.SyncAll();
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    w.ForEachFixture(box, layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
        if (f.TestPoint(ToB2(point)))
        {
            out.push_back(&c);
        }
        return true;
    });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                bool includeTriggers)
{
    float length = direction.Length();
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !(distance >= 0.0f))
    {
        return std::nullopt;
    }
    Vec2 dir = direction / length;
    distance = std::min(distance, Physics::MAX_RAY_DISTANCE);
    Impl& w = *impl_;
    w.SyncAll();

    // A ray that starts inside a collider hits it where it starts.
    std::optional<RaycastHit> hit;
    b2AABB box;
    box.lowerBound = ToB2(origin);
    box.upperBound = ToB2(origin);
    w.ForEachFixture(box, layerMask, includeTriggers, [&](Collider& c, b2Fixture& f) {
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
            Collider* c = Impl::ColliderOf(f);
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
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 p2 = ToB2(origin + dir * distance);
    if (!Finite(p2) || !((p2 - p1).LengthSquared() > 0.0f))
    {
        // Far from the origin a short ray rounds to no length at all, which Box2D cannot cast.
        return std::nullopt;
    }
    w.world->RayCast(&ray, p1, p2);
    if (!ray.best)
    {
        return std::nullopt;
    }
    return RaycastHit{ray.best, FromB2(ray.point), FromB2(ray.normal), ray.fraction * distance, ray.fraction};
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

int PhysicsWorld::triggerPairCount() const
{
    return static_cast<int>(impl_->touching.size());
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody& rb)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &rb] { RigidbodyEnabled(rb); }))
    {
        return;
    }
    Slot& s = w.SlotOf(rb);
    if (!s.enabled)
    {
        // The object may have moved while it was inactive.
        w.SyncSlot(s);
        s.SetEnabled(true);
    }
    w.Flush();
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody& rb)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &rb] { RigidbodyDisabled(rb); }))
    {
        return;
    }
    if (!rb.slot_ || !rb.slot_->enabled)
    {
        return;
    }
    for (Collider* c : rb.slot_->colliders)
    {
        w.EndPairsOf(*c);
    }
    rb.slot_->SetEnabled(false);
    w.Flush();
}

void PhysicsWorld::RigidbodyDestroyed(Rigidbody& rb)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &rb] { RigidbodyDestroyed(rb); }))
    {
        return;
    }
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
}

void PhysicsWorld::RigidbodyTypeChanged(Rigidbody& rb)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &rb] { RigidbodyTypeChanged(rb); }))
    {
        return;
    }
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
    // the world's own test holds its trigger pairs meanwhile.
    s.SetType(type);
    s.switchSteps = TYPE_SWITCH_STEPS;
    w.pairsChanged = true;
    Impl::ApplyMass(s);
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
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &c] {
            if (c.isActiveAndEnabled())
            {
                ColliderEnabled(c);
            }
        }))
    {
        return;
    }
    if (c.fixture_)
    {
        return;
    }
    Rigidbody* rb = Impl::NearestRigidbody(c.gameObject());
    Slot& s = rb ? w.SlotOf(*rb) : w.StaticSlotOf(c.gameObject());
    w.AttachCollider(c, s);
    w.Flush();
}

void PhysicsWorld::ColliderDisabled(Collider& c)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &c] { ColliderDisabled(c); }))
    {
        return;
    }
    w.DetachCollider(c);
    w.Flush();
}

void PhysicsWorld::ColliderShapeChanged(Collider& c)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &c] { ColliderShapeChanged(c); }))
    {
        return;
    }
    if (c.fixture_)
    {
        w.SyncSlot(*c.slot_);
        w.Refit(c, *c.slot_, true);
        Impl::Reshaped(*c.slot_);
    }
}

void PhysicsWorld::ColliderMaterialChanged(Collider& c)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &c] { ColliderMaterialChanged(c); }))
    {
        return;
    }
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
}

void PhysicsWorld::ColliderTriggerChanged(Collider& c)
{
    Impl& w = *impl_;
    if (w.DeferWhileLocked([this, &c] { ColliderTriggerChanged(c); }))
    {
        return;
    }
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
