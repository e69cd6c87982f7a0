// Trigger enters and exits, solid contact starts, and what handlers may do.
#include "tests/engine/physics/physics_fixture.h"

#include "engine/core/ref.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace physics_test
{
namespace
{

// Moves bodies and triggers into and out of one another and checks who is told, in what order and
// how often. Record hooks an object up so that what it is told lands in a shared list as text such
// as "trap enter ball", and TakeEvents hands the list over and empties it, so a check sees what
// came since the previous one. Some behaviours defined here act inside their handlers, destroying,
// deactivating or creating objects while events are being delivered. The last test compares the
// world's reports at each step with overlaps worked out from plain geometry.
class ContactsTest : public PhysicsTest
{
  protected:
    // A ball flying right at 5 units a second, without gravity.
    GameObject& Ball(const std::string& name, Vec2 at, Vec2 velocity = {5, 0})
    {
        GameObject& o = Object(name, at, PLAYER);
        o.AddComponent<Rigidbody>(Rigidbody::Def{.gravityScale = 0.0f, .velocity = velocity});
        o.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f});
        Record(o);
        return o;
    }
};

TEST_F(ContactsTest, ABodyPassingThroughATriggerEntersAndExitsOnceOnBothSides)
{
    GameObject& trap = Brick("trap", {0, 0}, {1, 1}, true);
    Record(trap);
    GameObject& ball = Ball("ball", {-3, 0});
    std::vector<std::pair<std::string, float>> seen;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        for (const std::string& e : TakeEvents())
        {
            seen.emplace_back(e, ball.transform().position().x);
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    // The trap entered the world first, so its side is told first, on the way out as on the way
    // in.
    EXPECT_EQ(seen[0].first, "trap enter ball");
    EXPECT_EQ(seen[1].first, "ball enter trap");
    EXPECT_EQ(seen[2].first, "trap exit ball");
    EXPECT_EQ(seen[3].first, "ball exit trap");
    // The shapes meet at x = -0.75 and part at x = 0.75; each event comes
    // within one step (0.1) of that, and Box2D reports on the step's start.
    EXPECT_GE(seen[0].second, -0.75f);
    EXPECT_LE(seen[0].second, -0.75f + 0.25f);
    EXPECT_GE(seen[2].second, 0.75f);
    EXPECT_LE(seen[2].second, 0.75f + 0.25f);
    EXPECT_EQ(world().triggerPairCount(), 0);
}

// A side that is inactive or destroyed gets no exit, so those rows expect one event. Disabling
// just a collider or a body leaves its object active, and both sides are told.
struct LeaveCase
{
    const char* name;
    std::function<void(engine::Runtime&, GameObject& trap, GameObject& ball)> leave;
    std::vector<std::string> atOnce; // events delivered within the call
    // Undoes leave; null for a destroyed object, which cannot return, and the loop then takes its
    // clean-up branch.
    std::function<void(engine::Runtime&, GameObject& trap, GameObject& ball)> back;
};

TEST_F(ContactsTest, TheOtherSideGetsAnExitWhenAnObjectLeavesTheSimulation)
{
    const LeaveCase cases[] = {
        {"ball deactivated",
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.SetActive(false); },
         {"trap exit ball"},
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.SetActive(true); }},
        {"trap deactivated",
         [](engine::Runtime&, GameObject& trap, GameObject&) { trap.SetActive(false); },
         {"ball exit trap"},
         [](engine::Runtime&, GameObject& trap, GameObject&) { trap.SetActive(true); }},
        {"ball's parent deactivated",
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.parent()->SetActive(false); },
         {"trap exit ball"},
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.parent()->SetActive(true); }},
        {"ball's collider disabled",
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Collider>()->SetEnabled(false); },
         {"trap exit ball", "ball exit trap"},
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Collider>()->SetEnabled(true); }},
        {"ball's body disabled",
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Rigidbody>()->SetEnabled(false); },
         {"trap exit ball", "ball exit trap"},
         [](engine::Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Rigidbody>()->SetEnabled(true); }},
        {"ball destroyed",
         [](engine::Runtime& rt, GameObject&, GameObject& ball) { rt.Destroy(&ball); },
         {"trap exit ball"},
         nullptr},
        {"trap destroyed",
         [](engine::Runtime& rt, GameObject& trap, GameObject&) { rt.Destroy(&trap); },
         {"ball exit trap"},
         nullptr},
    };
    float y = 0.0f;
    for (const LeaveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& trap = Brick("trap", {0, y}, {1, 1}, true);
        Record(trap);
        // The ball hangs below a holder so that one row can switch it off through its parent. With
        // no velocity and no gravity it stays in the middle of the trap.
        GameObject& holder = Object("holder", {0, y});
        GameObject& ball = rt.CreateObject("ball", &holder);
        ball.SetLayer(PLAYER);
        ball.AddComponent<Rigidbody>(Rigidbody::Def{.gravityScale = 0.0f});
        ball.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.25f});
        Record(ball);
        Steps(2);
        ASSERT_EQ(TakeEvents(), (std::vector<std::string>{"trap enter ball", "ball enter trap"}));

        c.leave(rt, trap, ball);
        // No step runs between leaving and this check: the exits have to arrive within the call
        // itself.
        EXPECT_EQ(TakeEvents(), c.atOnce);
        EXPECT_EQ(world().triggerPairCount(), 0);
        Steps(3);
        EXPECT_TRUE(TakeEvents().empty());
        if (c.back)
        {
            // Back in the simulation, still overlapping: a fresh enter (the
            // order of the sides follows the order they entered the world).
            c.back(rt, trap, ball);
            Steps(2);
            std::vector<std::string> again = TakeEvents();
            std::sort(again.begin(), again.end());
            EXPECT_EQ(again, (std::vector<std::string>{"ball enter trap", "trap enter ball"}));
            rt.Destroy(&trap);
            rt.Destroy(&holder);
            // Destroying overlapping objects delivers exits too; they are thrown away so that they
            // do not mix with later checks.
            TakeEvents();
        }
        else
        {
            rt.Destroy(rt.Find("trap"));
            rt.Destroy(&holder);
        }
        rt.RunFrame();
        TakeEvents();
        y += 10.0f;
    }
}

// Destroys whatever enters its object's trigger.
struct Killer : engine::Behaviour
{
    void OnTriggerEnter(Collider& other) override
    {
        gameObject().runtime().Destroy(&other.gameObject());
    }
};

TEST_F(ContactsTest, AHandlerMayDestroyWhatEntered)
{
    GameObject& killer = Brick("killer", {0, 0}, {1, 4}, true);
    Record(killer);
    killer.AddComponent<Killer>();
    engine::Ref<GameObject> a = &Ball("a", {-1, 1});
    engine::Ref<GameObject> b = &Ball("b", {-1, -1});
    Steps(10);
    // Both balls arrive in the same step. The exits caused by destroying them wait until the
    // enters of that step are delivered, or "exit a" would come before "enter b". The balls record
    // no enter themselves: the killer's side is told first, and by then they are destroyed.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"killer enter a", "killer enter b", "killer exit a", "killer exit b"}));
    EXPECT_FALSE(a) << "freed at the end of its frame";
    EXPECT_FALSE(b);
    Steps(5);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(world().bodyCount(), 1);
}

// Deactivates its own object when it enters a trigger, as a bullet does.
struct SelfDeactivator : engine::Behaviour
{
    void OnTriggerEnter(Collider&) override
    {
        gameObject().SetActive(false);
    }
};

TEST_F(ContactsTest, AHandlerMayDeactivateItsOwnObject)
{
    Record(Brick("character", {0, 0}, {1, 1}, true, PLAYER));
    GameObject& bullet = Ball("bullet", {-1, 0});
    bullet.AddComponent<SelfDeactivator>();
    Steps(10);
    // The bullet is told that it entered and then switches itself off, so the exit goes to the
    // character alone: an inactive object is not told that it left.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"character enter bullet", "bullet enter character", "character exit bullet"}));
    EXPECT_FALSE(bullet.activeSelf());
}

TEST_F(ContactsTest, AHandlerMayAddBodiesAndChangeVelocities)
{
    struct Spawner : engine::Behaviour
    {
        GameObject* made = nullptr;
        void OnTriggerEnter(Collider& other) override
        {
            other.attachedRigidbody()->SetVelocity({0, 5});
            made = &gameObject().runtime().CreateObject("made");
            made->transform().SetPosition({10, 10, 0});
            made->AddComponent<Rigidbody>();
            made->AddComponent<BoxCollider>();
        }
    };
    GameObject& gate = Brick("gate", {0, 0}, {1, 1}, true);
    auto& spawner = gate.AddComponent<Spawner>();
    GameObject& ball = Ball("ball", {-1, 0});
    // At 0.1 a step the ball gets from -1 past the touching place at -0.75 in the third step,
    // which leaves time within five for both the new velocity and the new body's fall to show.
    Steps(5);
    ASSERT_NE(spawner.made, nullptr);
    EXPECT_EQ(ball.GetComponent<Rigidbody>()->velocity(), Vec2(0, 5));
    EXPECT_LT(spawner.made->transform().position().y, 10.0f) << "the new body falls";
    EXPECT_GT(ball.transform().position().y, 0.0f);
}

TEST_F(ContactsTest, AColliderOnAChildReportsToTheChildAndToTheBodysObject)
{
    GameObject& hero = Object("hero", {-0.8f, 0}, PLAYER);
    hero.AddComponent<Rigidbody>(Rigidbody::Def{.gravityScale = 0.0f, .velocity = {5, 0}});
    Record(hero);
    GameObject& sensor = rt.CreateObject("sensor", &hero);
    sensor.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}, .isTrigger = true});
    Record(sensor);
    Record(Brick("spike", {0, 0}, {0.5f, 0.5f}));
    Steps(5);
    // The sensor and the spike meet when their centres are 0.25 + 0.25 = 0.5 apart, three steps
    // from the start at 0.8. The hero has no collider and is told because the sensor belongs to
    // its body; the spike is told once, about the object that holds the collider.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"sensor enter spike", "hero enter spike", "spike enter sensor"}));
}

TEST_F(ContactsTest, ASolidContactStartIsDeliveredOnceToBothSides)
{
    struct Keeper : engine::Behaviour
    {
        std::vector<engine::Contact> contacts;
        void OnContact(const engine::Contact& c) override
        {
            contacts.push_back(c);
        }
    };
    GameObject& floor = Brick("floor", {0, 0}, {4, 0.72f});
    Record(floor);
    GameObject& box = Body("box", {0.5f, 1}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Record(box);
    auto& keeper = box.AddComponent<Keeper>();
    Steps(60);
    std::vector<std::string> got = TakeEvents();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"box contact floor", "floor contact box"}));
    // One start, although the box lies on the floor for many steps: a lasting touch is not
    // reported again.
    ASSERT_EQ(keeper.contacts.size(), 1u);
    const engine::Contact& c = keeper.contacts[0];
    // A contact is told from the receiver's side: collider is its own, and the other fields speak
    // of what it touched.
    EXPECT_EQ(&c.collider->gameObject(), &box);
    EXPECT_EQ(&c.otherObject(), &floor);
    EXPECT_EQ(c.otherRigidbody, nullptr);
    EXPECT_NEAR(c.normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-5f); // from the floor towards the box
    EXPECT_NEAR(c.point.y, 0.36f, 0.02f);
    // The box spans 0.25 to 0.75 in x, so a contact point at either corner is accepted; 0.26 is
    // its half width plus a little.
    EXPECT_NEAR(c.point.x, 0.5f, 0.26f);
}

TEST_F(ContactsTest, ABodyResumedFromKinematicStartsItsSolidContactsAgain)
{
    Record(Brick("floor", {0, 0}, {4, 0.72f}));
    GameObject& box = Body("box", {0, 0.61f}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Record(box);
    auto* rb = box.GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_EQ(TakeEvents().size(), 2u);
    rb->SetKinematic(true);
    Steps(10);
    EXPECT_TRUE(TakeEvents().empty());
    rb->SetKinematic(false);
    Steps(10);
    std::vector<std::string> got = TakeEvents();
    std::sort(got.begin(), got.end());
    // Solid contacts start afresh on resuming, unlike trigger pairs, which last through a pause.
    EXPECT_EQ(got, (std::vector<std::string>{"box contact floor", "floor contact box"}));
}

TEST_F(ContactsTest, ABulletThatStopsItselfOnAWallIsSafe)
{
    struct Stopper : engine::Behaviour
    {
        int hits = 0;
        void OnContact(const engine::Contact&) override
        {
            ++hits;
            gameObject().SetActive(false);
        }
    };
    Brick("wall", {3, 0}, {0.72f, 4});
    GameObject& bullet = Object("bullet", {0, 0}, PLAYER);
    // At 60 units a second a step covers 1.2. The step ends at x = 2.4 and 3.6 lie on either side
    // of the wall, which spans 2.64 to 3.36, so looking just at step ends would miss it; the
    // movement between them has to be swept.
    bullet.AddComponent<Rigidbody>(Rigidbody::Def{.gravityScale = 0.0f, .continuous = true, .velocity = {60, 0}});
    bullet.AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.05f});
    auto& stopper = bullet.AddComponent<Stopper>();
    Steps(10);
    EXPECT_EQ(stopper.hits, 1);
    EXPECT_FALSE(bullet.activeSelf());
    EXPECT_LT(bullet.transform().position().x, 3.0f) << "stopped at the wall, not through it";
}

// Moves its object by transform every frame, as a flying trap does.
struct Flyer : engine::Behaviour
{
    Vec2 step;
    void Update() override
    {
        transform().SetPosition(transform().position() + Vec3(step));
    }
};

struct KinematicCase
{
    const char* name;
    Rigidbody::Type target;     // the body being reached
    bool moverHasKinematicBody; // else a static trigger moved by transform
    std::vector<std::string> expected;
};

TEST_F(ContactsTest, ATriggerMovedByTransformReachesStaticAndKinematicBodies)
{
    const KinematicCase cases[] = {
        {"static trap onto the paused character",
         Rigidbody::Type::KINEMATIC,
         false,
         {"character enter trap", "trap enter character", "character exit trap", "trap exit character"}},
        {"static trap onto the running character",
         Rigidbody::Type::DYNAMIC,
         false,
         {"character enter trap", "trap enter character", "character exit trap", "trap exit character"}},
        {"kinematic marker over a static object",
         Rigidbody::Type::STATIC,
         true,
         {"character enter trap", "trap enter character", "character exit trap", "trap exit character"}},
        // Neither side moves by physics: nothing reports (as with Box2D's own pairs).
        {"static trap over a static object", Rigidbody::Type::STATIC, false, {}},
    };
    float y = 0.0f;
    for (const KinematicCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The character is made before the trap, so its side comes first in the expected lists.
        GameObject& character =
            Body("character", {0, y}, {.type = c.target, .gravityScale = 0.0f}, {0.5f, 0.9f}, false, PLAYER);
        Record(character);
        GameObject& trap = Brick("trap", {-3, y}, {0.5f, 0.5f}, true, engine::Layers::DEFAULT);
        if (c.moverHasKinematicBody)
        {
            trap.AddComponent<Rigidbody>(Rigidbody::Def{.type = Rigidbody::Type::KINEMATIC});
        }
        Record(trap);
        trap.AddComponent<Flyer>().step = {0.05f, 0.0f};
        // The trap starts 3 to the left and moves 0.05 a frame, so 150 frames bring it to 4.5,
        // past the character on the far side.
        for (int i = 0; i < 150; ++i)
        {
            rt.RunFrame();
        }
        EXPECT_EQ(TakeEvents(), c.expected);
        EXPECT_EQ(character.transform().position(), Vec3(0, y, 0)) << "the character stays put";
        rt.Destroy(&character);
        rt.Destroy(&trap);
        rt.RunFrame();
        TakeEvents();
        y += 10.0f;
    }
}

TEST_F(ContactsTest, APausedCharacterIsKilledByATrapThatAppearsOnIt)
{
    GameObject& character = Body("character", {0, 5}, {.freezeRotation = true}, {0.5f, 0.9f});
    Record(character);
    auto* rb = character.GetComponent<Rigidbody>();
    Steps(3);
    rb->SetVelocity({0, 0});
    rb->SetKinematic(true);
    Steps(3);
    // The trigger is made right on top of the paused character: neither side has moved into the
    // other and neither is dynamic, yet the overlap must be found.
    Record(Brick("spike", character.transform().position().XY(), {0.3f, 0.3f}, true, engine::Layers::DEFAULT));
    Steps(2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"character enter spike", "spike enter character"}));
}

// In each row at least one side is a trigger, so the two pass through each other instead of
// colliding.
struct PauseCase
{
    const char* name;
    bool characterIsTrigger;
    bool treasureIsTrigger;
};

TEST_F(ContactsTest, PausingAndResumingInsideATriggerNeitherExitsNorReenters)
{
    const PauseCase cases[] = {
        {"solid character in a trigger", false, true},
        {"trigger character in a solid", true, false},
        {"trigger in a trigger", true, true},
    };
    float y = 0.0f;
    for (const PauseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& treasure = Brick("treasure", {0, y}, {1, 1}, c.treasureIsTrigger, engine::Layers::DEFAULT);
        Record(treasure);
        GameObject& character = Body("character", {-1.5f, y}, {.gravityScale = 0.0f, .velocity = {5, 0}}, {0.5f, 0.5f},
                                     c.characterIsTrigger, PLAYER);
        Record(character);
        auto* rb = character.GetComponent<Rigidbody>();
        // Stops at the first event instead of after a fixed count, so the pause falls just as the
        // character touches the treasure's edge.
        while (events.empty())
        {
            Steps(1);
        }
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"treasure enter character", "character enter treasure"}));

        // Paused as the game does when the treasure is reached.
        Vec2 kept = rb->velocity();
        rb->SetVelocity({0, 0});
        rb->SetKinematic(true);
        Steps(10);
        EXPECT_TRUE(TakeEvents().empty());
        rb->SetKinematic(false);
        Steps(10);
        EXPECT_TRUE(TakeEvents().empty());
        // Paused and resumed between two steps, then paused again.
        rb->SetKinematic(true);
        // No step ran in between, so the next one finds the body dynamic as before, though its
        // type was switched twice.
        rb->SetKinematic(false);
        Steps(1);
        rb->SetKinematic(true);
        Steps(1);
        rb->SetKinematic(false);
        Steps(3);
        EXPECT_TRUE(TakeEvents().empty());
        // Silence alone could also mean that the pair was lost; the count shows that it is still
        // held.
        EXPECT_EQ(world().triggerPairCount(), 1);

        // Running on, it leaves once.
        rb->SetVelocity(kept);
        Steps(40);
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"treasure exit character", "character exit treasure"}));
        rt.Destroy(&character);
        rt.Destroy(&treasure);
        rt.RunFrame();
        y += 10.0f;
    }
}

TEST_F(ContactsTest, APausedCharacterLeavesATriggerThatMovesAway)
{
    GameObject& character = Body("character", {0, 0}, {.type = Rigidbody::Type::KINEMATIC}, {0.5f, 0.5f});
    Record(character);
    GameObject& cloud = Brick("cloud", {0, 0}, {1, 1}, true, engine::Layers::DEFAULT);
    Record(cloud);
    Steps(2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"character enter cloud", "cloud enter character"}));
    // The move is by transform while the character is still kinematic, so neither body has a
    // velocity to show that they part. At 5 apart they are well beyond the 0.5 + 0.25 at which
    // they touch.
    cloud.transform().SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"character exit cloud", "cloud exit character"}));
}

// Keeps the trigger pairs its object is in, by both names, from the enters and exits it is told.
struct Touches : engine::Behaviour
{
    // Belongs to the test and is shared by the whole crowd, so it has to outlive the objects that
    // write to it.
    std::set<std::pair<std::string, std::string>>* touching = nullptr;
    std::pair<std::string, std::string> With(const Collider& other) const
    {
        // Puts the smaller name first, so both sides of a pair make the same entry. minmax returns
        // references, and the declared return type copies the names.
        return std::minmax(gameObject().name(), other.gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override
    {
        touching->insert(With(other));
    }
    void OnTriggerExit(Collider& other) override
    {
        // The first exit removes the pair and the second finds nothing to do; when one side is
        // destroyed or switched off, the other's exit is enough.
        touching->erase(With(other));
    }
};

// The world's own pass looks again only at what moved: a crowd of kinematic triggers flying, parked, switched off
// and on and turned static, among static rocks and gems that jump about, are destroyed and made, must meet at every
// step exactly what overlaps them. Places are on a 1/64 grid and the radii are chosen so that no two circles ever
// come within a hair of touching: the overlap is plain geometry.
TEST_F(ContactsTest, ACrowdOfKinematicTriggersMeetsWhatOverlapsItAtEveryStep)
{
    struct Thing
    {
        GameObject* object = nullptr;
        float radius = 0.21f;
        bool trigger = false;
        bool kinematic = false;
        int vx = 0, vy = 0; // grid cells a step
        int x = 0, y = 0;   // grid cells
        int switching = 0;  // steps left in which the world tests it as it does a body that changed type
    };
    // 1/64 is a power of two, so grid places turn into floats without rounding and the geometry
    // here agrees with the world's.
    constexpr float CELL = 1.0f / 64.0f;
    constexpr int SIDE = 6 * 64;
    // A fixed seed, so a failure at some step comes back at the same step on the next run.
    uint32_t seed = 12345;
    auto random = [&seed](int n) {
        // Unsigned arithmetic may wrap without being undefined. The lowest 8 bits are dropped
        // below because the low bits of such a generator repeat after short cycles; the result
        // lies in 0 to n - 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    std::set<std::pair<std::string, std::string>> touching;
    std::vector<Thing> things;
    int made = 0;
    auto add = [&](const std::string& kind, float radius, bool trigger, bool kinematic, int speed) {
        // Braces evaluate in order, so the random draws fall the same way with any compiler. With
        // speed 4 a velocity is random(9) - 4, from -4 to 4; speed 0 gives 0.
        Thing t{
            nullptr,      radius,      trigger, kinematic, random(2 * speed + 1) - speed, random(2 * speed + 1) - speed,
            random(SIDE), random(SIDE)};
        t.object = &Object(kind + " " + std::to_string(made++), {t.x * CELL, t.y * CELL});
        if (kinematic)
        {
            t.object->AddComponent<Rigidbody>(Rigidbody::Def{.type = Rigidbody::Type::KINEMATIC});
        }
        t.object->AddComponent<CircleCollider>(CircleCollider::Def{.radius = radius, .isTrigger = trigger});
        t.object->AddComponent<Touches>().touching = &touching;
        things.push_back(t);
    };
    // The order of these loops fixes the places in things: 0 to 9 saws, 10 to 13 carts, 14 to 27
    // rocks and gems. The indices used further down rely on it.
    for (int i = 0; i < 10; ++i)
    {
        add("saw", 0.3f, true, true, i < 7 ? 4 : 0); // three of them parked
    }
    for (int i = 0; i < 4; ++i)
    {
        add("cart", 0.21f, false, true, 3);
    }
    for (int i = 0; i < 10; ++i)
    {
        add("rock", 0.21f, false, false, 0);
    }
    for (int i = 0; i < 4; ++i)
    {
        add("gem", 0.21f, true, false, 0);
    }
    auto expected = [&] {
        std::set<std::pair<std::string, std::string>> out;
        for (size_t i = 0; i < things.size(); ++i)
        {
            for (size_t j = i + 1; j < things.size(); ++j)
            {
                const Thing &a = things[i], &b = things[j];
                // A pair counts only if one side is kinematic or has just switched type; a gem
                // lying on a rock, both static, is not reported.
                bool tested = a.kinematic || b.kinematic || a.switching > 0 || b.switching > 0;
                // Distances are in grid cells. A saw and a rock meet below (0.3 + 0.21) × 64 =
                // 32.64 cells, and since the squared distance is a whole number it cannot equal
                // 32.64 squared, about 1065.4.
                double dx = a.x - b.x, dy = a.y - b.y, reach = (a.radius + b.radius) / CELL;
                if (a.object->activeSelf() && b.object->activeSelf() && tested && (a.trigger || b.trigger) &&
                    dx * dx + dy * dy < reach * reach)
                {
                    out.insert(std::minmax(a.object->name(), b.object->name()));
                }
            }
        }
        return out;
    };
    int reported = 0;
    for (int step = 1; step <= 400; ++step)
    {
        for (Thing& t : things)
        {
            t.x += t.vx;
            t.y += t.vy;
            if (t.x < 0 || t.x >= SIDE)
            {
                // Turns back at the edge: from x = 382 at 4 a step the thing gets to 386, flips to
                // -4 and is put at 378, one step back from where it was and still on the grid.
                t.vx = -t.vx;
                t.x += 2 * t.vx;
            }
            if (t.y < 0 || t.y >= SIDE)
            {
                t.vy = -t.vy;
                t.y += 2 * t.vy;
            }
            // Counted down before a new switch is set below, so the switching step itself gets the
            // full count and the saw is tested for exactly TYPE_SWITCH_STEPS steps.
            t.switching = std::max(t.switching - 1, 0);
        }
        // A rock or a gem jumps somewhere.
        Thing& jumper = things[14 + static_cast<size_t>(random(14))];
        jumper.x = random(SIDE);
        jumper.y = random(SIDE);
        for (Thing& t : things)
        {
            t.object->transform().SetPosition({t.x * CELL, t.y * CELL});
        }
        if (step % 23 == 0)
        {
            // While the saw is off its place goes on moving, so it comes back somewhere else and
            // must meet what is there now.
            things[0].object->SetActive(!things[0].object->activeSelf());
        }
        if (step % 41 == 0)
        {
            // Erasing moves the later things down and the new rock joins at the end, so 14 to 27
            // stay rocks and gems, and the saws and carts keep their indices. After the first
            // replacement a gem can be the one drawn.
            size_t gone = 14 + static_cast<size_t>(random(10));
            rt.Destroy(things[gone].object);
            things.erase(things.begin() + static_cast<std::ptrdiff_t>(gone));
            add("rock", 0.21f, false, false, 0);
        }
        if (step % 60 == 0)
        {
            // A parked saw turned static and back: tested as it switches, then only by the kinematic ones.
            Thing& saw = things[8];
            saw.kinematic = !saw.kinematic;
            saw.switching = PhysicsWorld::TYPE_SWITCH_STEPS;
            saw.object->GetComponent<Rigidbody>()->SetType(saw.kinematic ? Rigidbody::Type::KINEMATIC
                                                                         : Rigidbody::Type::STATIC);
        }
        Steps(1);
        ASSERT_EQ(touching, expected()) << "at step " << step;
        // Adds up the pairs seen, to prove that the two sets did not agree merely by being empty.
        reported += static_cast<int>(touching.size());
    }
    EXPECT_GT(reported, 100) << "the crowd meets often enough to tell";
    // Taken down while the list they report to is still there: every pair ends.
    for (Thing& t : things)
    {
        rt.Destroy(t.object);
    }
    rt.RunFrame();
    EXPECT_TRUE(touching.empty());
}

} // namespace
} // namespace physics_test
