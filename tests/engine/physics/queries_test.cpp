// Circle, point and ray queries on layer masks, and the layer collision matrix.
#include "tests/engine/physics/physics_fixture.h"

#include "tests/support/log_capture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace physics_test
{
namespace
{

// Builds one scene for the query tests: a ground brick at the origin, -0.36 to 0.36 on both axes,
// overlapped by the player (x 0.25 to 0.75) on its right and the water trigger (x -0.86 to -0.14)
// on its left, and two walls further right at x 1.64 to 2.36 and 3.64 to 4.36. The expected hits
// follow from these edges, so moving or resizing a piece changes the answers below.
class QueriesTest : public PhysicsTest
{
  protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Brick("ground", {0, 0});
        Body("player", {0.5f, 0}, {.type = Rigidbody::Type::KINEMATIC}, {0.5f, 0.5f}, false, PLAYER);
        Brick("water", {-0.5f, 0}, {0.72f, 0.72f}, true, WATER);
        Brick("far wall", {4, 0});
        Brick("near wall", {2, 0});
    }
};

struct OverlapCase
{
    const char* name;
    uint32_t mask;
    bool triggers;
    std::vector<std::string> expected;
};

// The circle of radius 0.3 reaches past the player's edge at 0.25 and the water's at -0.14, so it
// meets ground, player and water until the mask or the trigger flag drops one. Both walls are out
// of reach.
TEST_F(QueriesTest, OverlapCircleReturnsEveryColliderOnTheMask)
{
    const uint32_t ground = 1u << GROUND, player = 1u << PLAYER, water = 1u << WATER;
    const OverlapCase cases[] = {
        {"all layers", engine::Layers::ALL, true, {"ground", "player", "water"}},
        {"ground only", ground, true, {"ground"}},
        {"player only", player, true, {"player"}},
        {"ground and water", ground | water, true, {"ground", "water"}},
        {"without triggers", engine::Layers::ALL, false, {"ground", "player"}},
        {"a layer nobody is on", 1u << 20, true, {}},
        {"empty mask", 0u, true, {}},
    };
    // One buffer for every case: each answer replaces the one before.
    std::vector<Collider*> buffer;
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(Physics::OverlapCircle({0, 0}, 0.3f, c.mask, c.triggers)), c.expected);
        // The buffer still holds what the query before put in it, so names left over from that
        // query would show as a mismatch.
        Physics::OverlapCircle({0, 0}, 0.3f, buffer, c.mask, c.triggers);
        EXPECT_EQ(Names(buffer), c.expected);
        // The point query has no expected list of its own; its two forms are held against each
        // other. Only the ground brick covers the origin itself, as the water ends at -0.14 and
        // the player starts at 0.25.
        Physics::OverlapPoint({0, 0}, buffer, c.mask, c.triggers);
        EXPECT_EQ(Names(buffer), Names(Physics::OverlapPoint({0, 0}, c.mask, c.triggers)));
    }
    // The masks the game builds from layer names.
    EXPECT_EQ(Names(Physics::OverlapCircle({0, 0}, 0.3f, engine::Layers::Mask({"Ground", "Player"}))),
              (std::vector<std::string>{"ground", "player"}));
}

TEST_F(QueriesTest, OverlapCircleTouchesOnlyWhatItReaches)
{
    // The near wall spans x 1.64 to 2.36.
    EXPECT_TRUE(Physics::OverlapCircle({1.4f, 0}, 0.2f).empty());
    EXPECT_EQ(Names(Physics::OverlapCircle({1.4f, 0}, 0.3f)), std::vector<std::string>{"near wall"});
    EXPECT_EQ(Names(Physics::OverlapCircle({2, 0.5f}, 0.2f)), std::vector<std::string>{"near wall"});
}

// A circle meets a brick, turned or not, by its distance from the brick's box: swept around two bricks, centres
// inside, outside and near the edges, every answer clear of the edge itself (the brick's thin skin) is right.
TEST_F(QueriesTest, ACircleMeetsABrickByItsDistanceFromTheBox)
{
    struct Placed
    {
        Vec2 at;
        float turn; // degrees
    };
    // Both places are far from the fixture's scene, and a circle here reaches less than 2 from the
    // brick's centre, so whatever it finds is the swept brick.
    const Placed bricks[] = {{{20, 20}, 0.0f}, {{30, 20}, 30.0f}};
    const float half = 0.36f;
    for (const Placed& b : bricks)
    {
        GameObject& o = Brick("swept", b.at);
        o.transform().SetEulerAngles({0, 0, b.turn});
        // Used below to turn offsets back by the brick's angle: at 30 degrees the offset (1, 0)
        // becomes (0.866, -0.5) in the brick's frame.
        const float c = std::cos(b.turn * 3.14159265f / 180.0f), sn = std::sin(b.turn * 3.14159265f / 180.0f);
        int inside = 0, outside = 0;
        for (float radius : {0.0f, 0.05f, 0.12f, 0.5f})
        {
            // A step of 0.0625 is a power of two, so the sums are exact and both ends are reached:
            // 33 offsets per axis, 1089 centres for each radius.
            for (float dx = -1.0f; dx <= 1.0f; dx += 0.0625f)
            {
                for (float dy = -1.0f; dy <= 1.0f; dy += 0.0625f)
                {
                    // The centre in the brick's own frame, and its distance from the box (0 inside).
                    const float lx = c * dx + sn * dy, ly = -sn * dx + c * dy;
                    // Beside an unturned brick, the offset (0.5, 0) gives ox = 0.14 and oy = 0, a
                    // distance of 0.14: a radius of 0.05 must miss and one of 0.5 must hit.
                    const float ox = std::max(std::fabs(lx) - half, 0.0f), oy = std::max(std::fabs(ly) - half, 0.0f);
                    const float distance = std::sqrt(ox * ox + oy * oy);
                    if (std::fabs(distance - radius) < 0.02f)
                    {
                        continue; // on the edge: the skin decides
                    }
                    // Radius 0 gets here only with centres outside the box: inside it the distance
                    // is 0 as well, and the band above skips them.
                    const bool expected = distance < radius;
                    const Vec2 centre{b.at.x + dx, b.at.y + dy};
                    SCOPED_TRACE(testing::Message() << "turn " << b.turn << " radius " << radius << " offset (" << dx
                                                    << ", " << dy << ")");
                    EXPECT_EQ(!Physics::OverlapCircle(centre, radius).empty(), expected);
                    EXPECT_EQ(Physics::OverlapCircleAny(centre, radius), expected);
                    (expected ? inside : outside)++;
                }
            }
        }
        // Keeps the sweep honest: if nearly all centres were skipped or fell on one side, the
        // checks above would prove little.
        EXPECT_GT(inside, 100);
        EXPECT_GT(outside, 100);
        rt.Destroy(&o);
        rt.RunFrame();
    }
}

TEST_F(QueriesTest, RaycastReturnsTheNearestHitOnTheMask)
{
    const uint32_t ground = 1u << GROUND;
    // At x 1 the ray starts beyond the player's edge at 0.75. The near wall's face is at 1.64, so
    // the distance is 0.64 and the fraction of the ray's length 0.64 / 10 = 0.064. The far wall is
    // on the same layer but further off.
    auto hit = Physics::Raycast({1, 0}, {1, 0}, 10, ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near wall");
    EXPECT_NEAR(hit->point.x, 1.64f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit->distance, 0.64f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.064f, 1e-5f);

    // The direction need not be of unit length.
    auto scaled = Physics::Raycast({1, 0}, {7, 0}, 10, ground);
    ASSERT_TRUE(scaled);
    // The distance is in world units, not in lengths of the direction: it stays 0.64, where
    // counting in sevens would give about 0.09.
    EXPECT_NEAR(scaled->distance, 0.64f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({1, 0}, {1, 0}, 0.6f, ground)) << "too short";
    EXPECT_FALSE(Physics::Raycast({1, 0}, {1, 0}, 10, 1u << PLAYER)) << "nothing of that layer ahead";
    EXPECT_FALSE(Physics::Raycast({1, 0}, {0, 1}, 10, ground)) << "nothing above";
    EXPECT_FALSE(Physics::Raycast({1, 0}, {0, 0}, 10, ground)) << "no direction";

    // Leftwards the player is nearer than the ground brick behind it.
    auto left = Physics::Raycast({1.5f, 0}, {-1, 0}, 10);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->collider->gameObject().name(), "player");
    auto leftGround = Physics::Raycast({1.5f, 0}, {-1, 0}, 10, ground);
    ASSERT_TRUE(leftGround);
    EXPECT_EQ(leftGround->collider->gameObject().name(), "ground");
    EXPECT_NEAR(leftGround->point.x, 0.36f, 1e-4f);
}

// The ray starts at the near wall's centre, where there is no face to report. The hit then has
// distance 0, the origin as its point and the reversed direction as its normal, all compared
// exactly.
TEST_F(QueriesTest, ARayThatStartsInsideAColliderHitsItWhereItStarts)
{
    auto hit = Physics::Raycast({2, 0}, {1, 0}, 10, 1u << GROUND);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near wall");
    EXPECT_EQ(hit->distance, 0.0f);
    EXPECT_EQ(hit->point, Vec2(2, 0));
    EXPECT_EQ(hit->normal, Vec2(-1, 0));
    // Off the mask, the ray goes on to the next wall.
    auto other = Physics::Raycast({2, 0}, {1, 0}, 10, 1u << WATER | 1u << PLAYER);
    // Both walls are on GROUND, and the player and the water lie behind the origin, so nothing on
    // this mask is ahead.
    EXPECT_FALSE(other);
}

// Coming from x -2, the ray meets the water's edge at -0.86 before the ground's at -0.36. Without
// triggers it goes through the water and the ground brick is the nearest hit.
TEST_F(QueriesTest, TriggersCanBeLeftOutOfRays)
{
    auto hit = Physics::Raycast({-2, 0}, {1, 0}, 10, engine::Layers::ALL, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "water");
    auto solid = Physics::Raycast({-2, 0}, {1, 0}, 10, engine::Layers::ALL, false);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->gameObject().name(), "ground");
}

// The probes' yes-or-no forms stop at the first collider; they must answer as the full queries do.
TEST_F(QueriesTest, TheYesOrNoQueriesAgreeWithTheFullOnes)
{
    // A round collider too (on the default layer), between the walls and above them.
    Object("ball", {3, 0.6f}).AddComponent<CircleCollider>(CircleCollider::Def{.radius = 0.4f});
    const float NaN = std::nanf("");
    const uint32_t masks[] = {engine::Layers::ALL, 1u << GROUND, 1u << PLAYER, 1u << WATER, 0u};
    // Some origins lie inside colliders, such as (2, 0) in the near wall and (3, 0.6) in the ball,
    // and some in the open. At 2.0e7 neighbouring floats are 2 apart, wider than any collider of
    // the scene.
    const Vec2 origins[] = {{1, 0}, {1.5f, 0}, {2, 0},       {-2, 0},      {0, 0},   {0.5f, 0.3f},
                            {3, 1}, {3, 0.6f}, {2.5f, 0.6f}, {3.5f, 1.2f}, {NaN, 0}, {2.0e7f, 0}};
    const Vec2 directions[] = {{1, 0}, {-1, 0}, {7, 0}, {0, 1}, {0, -1}, {1, 1}, {0, 0}, {NaN, 0}};
    // 0.64 is the gap between the origin (1, 0) and the near wall, where rounding decides the
    // answer; the two forms must decide alike. The test fixes no answer for odd input such as a
    // negative length or NaN, it just asks for agreement.
    const float distances[] = {0.0f, 0.3f, 0.6f, 0.64f, 1.0f, 10.0f, Physics::INFINITE_DISTANCE, -1.0f};
    const GameObject* player = rt.Find("player");
    // Hints of the colliders last found: none, and each collider of the scene in turn.
    std::vector<Collider*> hints = {nullptr};
    for (const char* name : {"ground", "player", "water", "far wall", "near wall", "ball"})
    {
        hints.push_back(rt.Find(name)->GetComponent<Collider>());
    }
    int hits = 0, misses = 0;
    for (uint32_t mask : masks)
    {
        for (bool triggers : {true, false})
        {
            for (Vec2 origin : origins)
            {
                for (Vec2 direction : directions)
                {
                    for (float distance : distances)
                    {
                        SCOPED_TRACE(testing::Message() << "mask " << mask << " triggers " << triggers << " ray from ("
                                                        << origin.x << ", " << origin.y << ") along (" << direction.x
                                                        << ", " << direction.y << ") for " << distance);
                        bool full = Physics::Raycast(origin, direction, distance, mask, triggers).has_value();
                        EXPECT_EQ(Physics::RaycastAny(origin, direction, distance, mask, triggers), full);
                        (full ? hits : misses)++;
                    }
                }
                for (float radius : {0.0f, 0.1f, 0.3f, 1.5f, NaN})
                {
                    for (const GameObject* besides : {static_cast<const GameObject*>(nullptr), player})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "mask " << mask << " triggers " << triggers << " circle at (" << origin.x
                                     << ", " << origin.y << ") of radius " << radius << (besides ? " besides" : ""));
                        std::vector<Collider*> qualifying;
                        for (Collider* c : Physics::OverlapCircle(origin, radius, mask, triggers))
                        {
                            if (&c->gameObject() != besides)
                            {
                                qualifying.push_back(c);
                            }
                        }
                        const bool full = !qualifying.empty();
                        EXPECT_EQ(Physics::OverlapCircleAny(origin, radius, mask, triggers, besides), full);
                        for (Collider* hint : hints)
                        {
                            // A fresh memo for each hint, with just the last collider filled in.
                            // The hint may be off the mask, out of reach, an unwanted trigger or
                            // part of the object to leave out, and then it must not turn a no into
                            // a yes.
                            engine::CircleProbeMemo memo;
                            memo.last = hint;
                            EXPECT_EQ(Physics::OverlapCircleAny(origin, radius, mask, triggers, besides, &memo), full)
                                << "hint " << (hint ? hint->gameObject().name() : "none");
                            // What it found is one the full query finds; nothing when it finds nothing.
                            EXPECT_EQ(std::count(qualifying.begin(), qualifying.end(), memo.last.get()), full ? 1 : 0);
                        }
                    }
                }
            }
        }
    }
    // The table reaches both answers.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
}

// A probe that keeps a memo (a free box around where it looked) answers without a search while nothing static
// comes near: probes walking through the scene as it changes around them, in every way that can put a collider
// where they look, answer each step as the full query does.
TEST_F(QueriesTest, ProbesWithAMemoAnswerAsTheFullQueryWhateverChanges)
{
    // PLAYER is left out, so the relayered brick comes into the probes' view by its change of
    // layer alone.
    const uint32_t mask = (1u << GROUND) | (1u << WATER);
    // Each change comes just ahead of the probes (they move 0.08 a step from x = -2), where their free boxes reach.
    Body("mover", {4.5f, 0.62f}, {.type = Rigidbody::Type::KINEMATIC}, {0.3f, 0.3f}, false, GROUND);
    GameObject& faller = Body("faller", {3.25f, 0.9f}, {}, {0.3f, 0.3f}, false, GROUND);
    faller.GetComponent<Rigidbody>()->SetEnabled(false);
    GameObject& hidden = Brick("hidden", {2.25f, 0.9f}, {0.3f, 0.3f});
    hidden.SetActive(false);
    GameObject& grown = Brick("grown", {5.6f, -1.5f}, {0.2f, 0.2f});
    GameObject& relayered = Brick("relayered", {6.7f, 0.62f}, {0.3f, 0.3f}, false, PLAYER);
    GameObject& settler = Body("settler", {20, 20}, {.type = Rigidbody::Type::KINEMATIC}, {0.3f, 0.3f}, false, GROUND);
    // A step stands for the place x = -2 + 0.08 * step. Step 20 is x -0.4, with the new brick
    // ahead at -0.25 to -0.05; step 50 is x 2.0, with the hidden one at 2.1 to 2.4. Another start
    // or speed of the walk needs other steps here.
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {20,
         [&] {
             Brick("made", {-0.15f, 0.7f}, {0.2f, 0.2f});
         }},
        {35,
         [&] {
             rt.Find("far wall")->transform().SetPosition({1.05f, 0.8f});
         }},
        {50, [&] { hidden.SetActive(true); }},
        {62, [&] { faller.GetComponent<Rigidbody>()->SetEnabled(true); }},
        {90,
         [&] {
             // Around its centre (5.6, -1.5) the box now covers x 4.1 to 7.1 and reaches up to y
             // 0.5. The probes are at x 5.2 in this step, so those at y 0.45 and -0.3 are suddenly
             // inside a collider whose object has not moved.
             grown.GetComponent<BoxCollider>()->SetSize({3, 4});
         }},
        {105, [&] { relayered.SetLayer(GROUND); }},
        {120,
         [&] {
             settler.transform().SetPosition({7.9f, 0.62f});
             settler.GetComponent<Rigidbody>()->SetType(Rigidbody::Type::STATIC);
         }},
    };
    struct Probe
    {
        float y;
        float radius;
        // Kept from step to step, so anything it still holds from before a change is put to the
        // test after it.
        engine::CircleProbeMemo memo;
    };
    // The probe at -0.3 runs through the fixture's bricks, the one at 0.45 reaches down to 0.33
    // and grazes their tops at 0.36, and the other two pass above them.
    std::vector<Probe> probes = {{0.45f, 0.12f, {}}, {0.62f, 0.12f, {}}, {1.0f, 0.3f, {}}, {-0.3f, 0.05f, {}}};
    const GameObject* player = rt.Find("player");
    int found = 0, missed = 0;
    for (int step = 0; step < 160; ++step)
    {
        // A change is made before the probes ask in the same step, with no physics step in
        // between, so the query itself has to notice it.
        for (const auto& [at, change] : changes)
        {
            if (at == step)
            {
                change();
            }
        }
        // Computed from the step instead of added up, so rounding does not pile up and the steps
        // in the table keep their places.
        const float x = -2.0f + 0.08f * static_cast<float>(step);
        for (Probe& p : probes)
        {
            SCOPED_TRACE(testing::Message() << "step " << step << " probe at (" << x << ", " << p.y << ")");
            bool full = false;
            for (Collider* c : Physics::OverlapCircle({x, p.y}, p.radius, mask, true))
            {
                full = full || &c->gameObject() != player;
            }
            ASSERT_EQ(Physics::OverlapCircleAny({x, p.y}, p.radius, mask, true, player, &p.memo), full);
            (full ? found : missed)++;
        }
        Steps(1);
    }
    // The walk meets things and open space alike.
    EXPECT_GT(found, 100);
    EXPECT_GT(missed, 100);
}

TEST_F(QueriesTest, InactiveObjectsAreNotFound)
{
    GameObject* wall = rt.Find("near wall");
    engine::CircleProbeMemo memo;
    EXPECT_TRUE(Physics::OverlapCircleAny({2, 0}, 0.1f, engine::Layers::ALL, true, nullptr, &memo));
    // Only the near wall is within 0.1 of (2, 0), so the memo must name its collider. This is the
    // hint that goes out of date when the wall is switched off.
    EXPECT_EQ(memo.last.get(), wall->GetComponent<Collider>());
    wall->SetActive(false);
    EXPECT_TRUE(Physics::OverlapCircle({2, 0}, 0.1f).empty());
    EXPECT_FALSE(Physics::OverlapCircleAny({2, 0}, 0.1f, engine::Layers::ALL, true, nullptr, &memo))
        << "what was found before is gone from the world";
    EXPECT_EQ(memo.last.get(), nullptr);
    auto hit = Physics::Raycast({1, 0}, {1, 0}, 10, 1u << GROUND);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "far wall");
    wall->SetActive(true);
    EXPECT_EQ(Names(Physics::OverlapCircle({2, 0}, 0.1f)), std::vector<std::string>{"near wall"});
}

TEST_F(QueriesTest, ALayerChangeIsSeenByTheNextQuery)
{
    GameObject* wall = rt.Find("near wall");
    // No step runs between the change and the queries: the wall must leave its old layer and join
    // the new one at once.
    wall->SetLayer(WATER);
    EXPECT_TRUE(Physics::OverlapCircle({2, 0}, 0.1f, 1u << GROUND).empty());
    EXPECT_EQ(Names(Physics::OverlapCircle({2, 0}, 0.1f, 1u << WATER)), std::vector<std::string>{"near wall"});
}

// Only what changed since the last query is synced: whatever way it changed, the next query sees it.
TEST_F(QueriesTest, EachQuerySeesWhatMovedSinceTheOneBefore)
{
    GameObject& parent = Object("carrier", {10, 0});
    GameObject& child = rt.CreateObject("passenger", &parent);
    child.SetLayer(GROUND);
    child.AddComponent<BoxCollider>(BoxCollider::Def{.size = {0.5f, 0.5f}});
    GameObject& sleeper = Body("sleeper", {20, 0});
    struct Case
    {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        std::vector<std::string> expected;
    };
    // The cases run in order on one scene and build on each other: the parent is moved to (12, 0),
    // then turned and scaled there, then moved on to (30, 0). Reordering them changes the expected
    // answers.
    const Case cases[] = {
        {"nothing moved", [] {}, {2, 0}, {"near wall"}},
        {"the object itself",
         [&] {
             rt.Find("near wall")->transform().SetPosition({2, 3});
         },
         {2, 3},
         {"near wall"}},
        {"and not where it was", [] {}, {2, 0}, {}},
        {"a parent of a collider",
         [&] {
             parent.transform().SetPosition({12, 0});
         },
         {12, 0},
         {"passenger"}},
        {"turned and scaled through the parent",
         [&] {
             // The passenger's 0.5 box becomes 2 long on the parent's x axis, which the turn
             // points upwards. It now spans y -1 to 1 and holds (12, 0.9); before, it ended at
             // 0.25.
             parent.transform().SetLocalScale({4, 1, 1});
             parent.transform().SetEulerAngles({0, 0, 90});
         },
         {12, 0.9f},
         {"passenger"}},
        {"moved into a moved parent",
         [&] {
             // Passing false keeps (4, 0) as the local position instead of holding the wall where
             // it stood. The parent then moves too, so one query has to take in both changes.
             rt.Find("far wall")->transform().SetParent(&parent.transform(), false);
             parent.transform().SetPosition({30, 0});
         },
         // Its place (4, 0) under the parent: scaled along x by 4 and turned to point up.
         {30, 16},
         {"far wall"}},
        {"moved while its body was off",
         [&] {
             sleeper.GetComponent<Rigidbody>()->SetEnabled(false);
             // The body is on again before the query, which must go by the transform and not by x
             // 20, where the body was switched off.
             sleeper.transform().SetPosition({25, 0});
             sleeper.GetComponent<Rigidbody>()->SetEnabled(true);
         },
         {25, 0},
         {"sleeper"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Names(Physics::OverlapPoint(c.at)), c.expected);
    }
}

// The world is remembered for the queries; each run's queries still reach its own.
TEST(QueriesOfTwoRunsTest, ReachTheWorldOfTheRunInProgress)
{
    // Puts a 1 by 1 box at the origin of the given run, so one point query tells by name whose
    // world answered.
    auto brick = [](engine::Runtime& rt, const char* name) {
        rt.CreateObject(name).AddComponent<BoxCollider>(BoxCollider::Def{.size = {1, 1}});
    };
    auto first = std::make_unique<engine::Runtime>();
    brick(*first, "first");
    EXPECT_EQ(Physics::OverlapPoint({0, 0}).size(), 1u);
    {
        // Creating a run makes it the one the queries reach. It has no collider yet, so the first
        // run's box must not turn up.
        engine::Runtime second;
        EXPECT_TRUE(Physics::OverlapPoint({0, 0}).empty());
        brick(second, "second");
        ASSERT_EQ(Physics::OverlapPoint({0, 0}).size(), 1u);
        EXPECT_EQ(Physics::OverlapPoint({0, 0})[0]->gameObject().name(), "second");
        first->RunFrame();
        ASSERT_EQ(Physics::OverlapPoint({0, 0}).size(), 1u);
        EXPECT_EQ(Physics::OverlapPoint({0, 0})[0]->gameObject().name(), "first");
        // Makes the second run the current one just before it is destroyed, so the world last used
        // by the queries belongs to a run that is going away.
        second.RunFrame();
    }
    first.reset();
    // A new run, perhaps where the old one was, has no world until its first collider.
    engine::Runtime third;
    EXPECT_TRUE(Physics::OverlapPoint({0, 0}).empty());
    EXPECT_FALSE(Physics::Raycast({-5, 0}, {1, 0}, 10));
}

TEST(QueriesWithoutPhysicsTest, FindNothing)
{
    engine::Runtime rt;
    EXPECT_TRUE(Physics::OverlapCircle({0, 0}, 1).empty());
    EXPECT_FALSE(Physics::Raycast({0, 0}, {1, 0}, 1));
    EXPECT_FALSE(Physics::RaycastAny({0, 0}, {1, 0}, 1));
    EXPECT_FALSE(Physics::OverlapCircleAny({0, 0}, 1));
    // Asking does not create the world: without a collider the queries come back empty and the
    // system is still absent afterwards.
    EXPECT_EQ(rt.GetSystem<PhysicsWorld>(), nullptr);
}

// Adds nothing to the base fixture: these tests do without the scene of QueriesTest and place
// their own objects.
class LayerMatrixTest : public PhysicsTest
{
};

TEST_F(LayerMatrixTest, IgnoredLayersPassThroughEachOther)
{
    for (int i = -3; i <= 3; ++i)
    {
        // Seven bricks edge to edge, from x -2.52 to 2.52, with their tops at 0.36.
        Brick("floor" + std::to_string(i), {i * 0.72f, 0});
    }
    GameObject& player = Body("player", {0, 2}, {}, {0.5f, 0.5f}, false, PLAYER);
    GameObject& rock = Body("rock", {1.5f, 2}, {}, {0.5f, 0.5f}, false, engine::Layers::DEFAULT);
    Physics::IgnoreLayerCollision(PLAYER, GROUND);
    // Set as (PLAYER, GROUND) and read the other way round: the order of a pair makes no
    // difference.
    EXPECT_FALSE(Physics::GetLayerCollision(GROUND, PLAYER));
    EXPECT_EQ(Physics::GetLayerCollisionMask(PLAYER) & (1u << GROUND), 0u);
    Steps(40);
    EXPECT_LT(player.transform().position().y, 0.0f);
    // At rest the rock's centre is half its height above the floor's top: 0.36 + 0.25 = 0.61.
    EXPECT_NEAR(rock.transform().position().y, 0.61f, 0.02f);

    // Moved to a layer that collides, the next body lands.
    GameObject& other = Body("other", {-1.5f, 2}, {}, {0.5f, 0.5f}, false, PLAYER);
    other.SetLayer(engine::Layers::DEFAULT);
    Steps(40);
    EXPECT_NEAR(other.transform().position().y, 0.61f, 0.02f);
}

TEST_F(LayerMatrixTest, TriggersObeyTheMatrixToo)
{
    Physics::IgnoreLayerCollision(PLAYER, WATER);
    Record(Brick("pool", {0, 0}, {2, 2}, true, WATER));
    // Without gravity the player stays inside the pool, so the enter and exit events below come
    // from changes to the matrix alone.
    Record(Body("player", {0, 0}, {.gravityScale = 0.0f}, {0.5f, 0.5f}, false, PLAYER));
    Steps(3);
    EXPECT_TRUE(TakeEvents().empty());
    // The two overlap already; allowing the pair is enough for an enter on both sides, though
    // neither has moved.
    Physics::SetLayerCollision(PLAYER, WATER, true);
    Steps(3);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"pool enter player", "player enter pool"}));
    Physics::IgnoreLayerCollision(WATER, PLAYER);
    Steps(3);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"pool exit player", "player exit pool"}));
}

TEST_F(LayerMatrixTest, LayersOutOfRangeAreRefused)
{
    testing_support::LogCapture log;
    // Valid layers run from 0 to 31, so -1 and 32 are just outside at either end. Each refused
    // call logs one error and changes nothing: layer 3, named in both, still collides with itself.
    Physics::SetLayerCollision(-1, 3, false);
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_FALSE(Physics::GetLayerCollision(40, 1));
    EXPECT_TRUE(Physics::GetLayerCollision(3, 3));
}

} // namespace
} // namespace physics_test
