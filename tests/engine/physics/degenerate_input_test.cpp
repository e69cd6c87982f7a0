// Whatever a scene holds, the physics never hands Box2D what it cannot take (its asserts would end the process):
// queries that have no answer (rays too short to cast so far out, values that are not finite) find nothing, and
// shapes beyond every sane size are fitted to what Box2D can simulate.
#include "tests/engine/physics/physics_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace physics_test
{
namespace
{

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

class DegenerateInputTest : public PhysicsTest
{
};

TEST_F(DegenerateInputTest, QueriesWithoutAnAnswerFindNothing)
{
    Brick("ground", {0, 0});
    Brick("far", {3.0e7f, 0});
    struct Case
    {
        const char* name;
        std::function<bool()> findsSomething;
    };
    const Case cases[] = {
        // At 2e7 a float steps by 2: a ray of a few hundredths has no length there.
        {"short ray far out", [] { return Physics::Raycast({2.0e7f, 0.0f}, {1, 0}, 0.05f).has_value(); }},
        {"ray from NaN", [] { return Physics::Raycast({NaN, 0}, {1, 0}, 5).has_value(); }},
        {"ray towards NaN", [] { return Physics::Raycast({-2, 0}, {NaN, 0}, 5).has_value(); }},
        {"ray of no direction", [] { return Physics::Raycast({-2, 0}, {0, 0}, 5).has_value(); }},
        {"ray of infinite direction", [] { return Physics::Raycast({-2, 0}, {INF, 0}, 5).has_value(); }},
        {"ray of NaN length", [] { return Physics::Raycast({-2, 0}, {1, 0}, NaN).has_value(); }},
        {"ray of negative length", [] { return Physics::Raycast({-2, 0}, {1, 0}, -1).has_value(); }},
        {"circle at NaN", [] { return !Physics::OverlapCircle({NaN, 0}, 1).empty(); }},
        {"circle of NaN radius", [] { return !Physics::OverlapCircle({0, 0}, NaN).empty(); }},
        {"point at infinity", [] { return !Physics::OverlapPoint({INF, INF}).empty(); }},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.findsSomething()) << c.name;
    }
    // The same queries with sound values still answer.
    EXPECT_TRUE(Physics::Raycast({-2, 0}, {1, 0}, 5).has_value());
    EXPECT_FALSE(Physics::OverlapCircle({0, 0}, 1.0e30f).empty()) << "a huge circle is cut down, not refused";
}

struct ShapeCase
{
    const char* name;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};

void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

const ShapeCase SHAPES[] = {
    {"Huge", {0, -1, 0}, {0, 0, 0}, {1e10f, 1e10f, 1}},
    {"HugeAndTurned", {0, -1, 0}, {0, 0, 30}, {1e12f, 3e11f, 1}},
    // Turned about x or y, a non-uniform scale shears the box.
    {"HugeAndSheared", {0, -1, 0}, {40, 25, 10}, {1e12f, 1e12f, 1}},
    // Nearly edge-on: the shear leaves a sliver whose corners Box2D would weld into a line.
    {"ShearedSliver", {0, -1, 0}, {89.34f, 164.594f, 201.128f}, {0.01f, 1e15f, 1}},
    {"NoThickness", {0, -1, 0}, {0, 0, 0}, {5, 0, 1}},
    {"InfiniteScale", {0, -1, 0}, {0, 0, 0}, {INF, 1, 1}},
    {"NaNScale", {0, -1, 0}, {0, 0, 0}, {NaN, NaN, 1}},
    {"NaNPosition", {NaN, NaN, 0}, {0, 0, 0}, {1, 1, 1}},
    {"InfiniteTurn", {0, -1, 0}, {0, 0, INF}, {1, 1, 1}},
    {"FarAway", {3e7f, -1, 0}, {0, 0, 0}, {1, 1, 1}},
};

class ExtremeShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase>
{
};

// A falling body meets (or misses) the extreme brick, solid and as a trigger, and everything steps on.
TEST_P(ExtremeShapeTest, StepsWithoutAbortingAndKeepsBodiesFinite)
{
    const ShapeCase& c = GetParam();
    for (bool trigger : {false, true})
    {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        GameObject& brick = Brick(trigger ? "trigger brick" : "brick", {0, 0}, {0.72f, 0.72f}, trigger);
        GameObject& parent = Object("turned parent", {0, 0});
        parent.transform().SetEulerAngles({0, 0, 20});
        GameObject& child = Brick("child brick", {0, 0}, {0.72f, 0.72f}, trigger);
        child.transform().SetParent(&parent.transform(), false);
        for (GameObject* o : {&brick, &child})
        {
            o->transform().SetPosition(c.position);
            o->transform().SetEulerAngles(c.euler);
            o->transform().SetLocalScale(c.scale);
        }
        GameObject& body = Body("body", {0.3f, 2});
        Steps(90);
        Vec3 p = body.transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        (void)Physics::Raycast({-5, -1}, {1, 0}, 10);
        (void)Physics::OverlapCircle({0, -1}, 2);
        engine::Destroy(&brick);
        engine::Destroy(&parent);
        engine::Destroy(&body);
        Steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeShapeTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

} // namespace
} // namespace physics_test
