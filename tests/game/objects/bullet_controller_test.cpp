// Bullets and the fixed shooters that fire them: placement at a mirrored
// muzzle, the push along the bullet's own direction, the kill that lets the
// bullet fly on, what stops a bullet, and guns and blow-guns firing through
// their animations from the scene's start, stopped with their bullets only
// by the pause.
#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/physics/circle_collider.h"
#include "game/objects/blow_gun_controller.h"
#include "game/objects/bullet_controller.h"
#include "game/objects/gun_controller.h"
#include "game/objects/object_pool.h"
#include "tests/game/objects/mover_world.h"

#include <cmath>
#include <vector>

namespace mover_test
{
namespace
{

// Drives bullets two ways: drawn by hand from an ObjectPool and launched with Create at a made-up
// muzzle, or fired by a gun or blow-gun placed from a level record, with frames stepped until a
// bullet shows up. The fixture's helpers build the muzzle, read a transform's direction in the
// plane and look for a flying bullet. The tests then compare position, velocity and active state
// between steps. An inactive bullet counts as spent and ready for its pool.
class BulletTest : public MoverWorld
{
  protected:
    engine::Transform& Muzzle(Vec3 at, Vec3 euler)
    {
        GameObject& m = rt().CreateObject("Muzzle");
        m.transform().SetPosition(at);
        m.transform().SetEulerAngles(euler);
        return m.transform();
    }
    static engine::Vec2 Right(const engine::Transform& t)
    {
        // Transforming a point and subtracting the position gives the world direction of local +x.
        // Dropping z and normalizing leaves the on-screen heading, even when the transform is
        // turned part way about y.
        Vec3 r = t.TransformPoint({1.0f, 0.0f, 0.0f}) - t.position();
        return engine::Vec2{r.x, r.y}.Normalized();
    }
    // The first bullet of the run that is flying, or nullptr.
    game::BulletController* Flying()
    {
        // This depends on FindAll leaving out inactive objects, since bullets waiting in a pool
        // must not count as shots.
        std::vector<game::BulletController*> all = rt().FindAll<game::BulletController>();
        return all.empty() ? nullptr : all.front();
    }
    game::BulletController* StepUntilShot(int maxFrames)
    {
        // The check comes before the step, so a bullet already in flight is returned without
        // running a frame. The search after the loop covers a shot in the last frame and gives
        // nullptr if none came.
        for (int i = 0; i < maxFrames && !Flying(); ++i)
        {
            Step();
        }
        return Flying();
    }
};

TEST_F(BulletTest, CreateAtAMirroredMuzzleKeepsItsDirectionWithoutTheMirror)
{
    struct Case
    {
        Vec3 muzzle;
        float wantZ;
        float wantY;
    };
    game::ObjectPool<game::BulletController> pool(2, {"Bullets/Dart"});
    // Within 2 degrees of a half turn about y the muzzle counts as mirrored;
    // otherwise its angles are copied.
    for (const Case c : {Case{{0.0f, 180.0f, 10.0f}, 170.0f, 0.0f}, Case{{0.0f, 0.0f, 25.0f}, 25.0f, 0.0f},
                         Case{{0.0f, 170.0f, 30.0f}, 30.0f, 170.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.muzzle.y << " " << c.muzzle.z);
        engine::Transform& m = Muzzle({1.0f, 2.0f, 0.0f}, c.muzzle);
        game::BulletController* dart = pool.Get();
        ASSERT_NE(dart, nullptr);
        dart->Create(&m);
        EXPECT_TRUE(dart->gameObject().activeSelf());
        ExpectNear(dart->transform().position(), {1.0f, 2.0f, 0.0f});
        EXPECT_NEAR(dart->transform().eulerAngles().z, c.wantZ, 1e-3f);
        EXPECT_NEAR(dart->transform().eulerAngles().y, c.wantY, 1e-3f);
        // Angles may differ while headings agree: a muzzle at y 180, z 10 points along (-cos 10,
        // sin 10), about (-0.985, 0.174), which is the same as a plain z of 170.
        engine::Vec2 want = Right(m);
        engine::Vec2 got = Right(dart->transform());
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        // Deactivating hands the bullet back, so the pool made with 2 can serve all three cases.
        dart->gameObject().SetActive(false);
    }
}

TEST_F(BulletTest, MirroredBlowGunFiresThroughItsAnimationAlongItsMuzzle)
{
    auto& blowGun =
        PlaceOne<game::BlowGunController>(Entry("Traps/BlowGun", {2.0f, 1.0f, 0.0f}, {}, 0, {0.0f, 180.0f, 10.0f}));
    game::BulletController* dart = StepUntilShot(300);
    ASSERT_NE(dart, nullptr) << "the animation's Fire event shot before the game started";
    EXPECT_NEAR(dart->transform().eulerAngles().z, 170.0f, 1e-3f);
    EXPECT_NEAR(dart->transform().eulerAngles().y, 0.0f, 1e-3f);
    // The bullet is first seen after a whole frame has run, so the tolerance leaves room for a
    // little travel since the shot.
    ExpectNear(dart->transform().position(), blowGun.bulletPosition->position(), 0.05f);
    Step(30);
    engine::Vec2 v = dart->controller->velocity().Normalized();
    EXPECT_NEAR(v.x, std::cos(170.0f * 0.017453292f), 1e-3f) << "pushed along its own direction";
    EXPECT_NEAR(v.y, std::sin(170.0f * 0.017453292f), 1e-3f);
}

TEST_F(BulletTest, KeepsAcceleratingAlongItsDirection)
{
    game::ObjectPool<game::BulletController> pool(1, {"Bullets/Bullet"});
    game::BulletController* b = pool.Get();
    b->Create(&Muzzle({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 90.0f}));
    // Samples after 6 and 18 frames tell a push repeated over time from a single kick at launch,
    // which would not leave the later speed higher.
    Step(6);
    const float early = b->controller->velocity().y;
    Step(12);
    const float later = b->controller->velocity().y;
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(later, early);
    EXPECT_NEAR(b->controller->velocity().x, 0.0f, 1e-4f);

    // Turned in flight, it is pushed its new way from the next frame on; shot again from the pool, the way of
    // that shot.
    b->transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    Step(6);
    EXPECT_LT(b->controller->velocity().x, -0.1f);
    // The strict comparison needs the upward speed to have dropped, not merely stopped growing.
    EXPECT_LT(b->controller->velocity().y, later) << "no longer pushed up";
    b->gameObject().SetActive(false);
    // The pool was made with 1, so this shot reuses the same bullet and b can still be read below.
    pool.Get()->Create(&Muzzle({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    // The baseline is read after the new shot, so the gain checked below is measured from whatever
    // speed the bullet has then.
    const float x = b->controller->velocity().x;
    Step(6);
    EXPECT_GT(b->controller->velocity().x, x + 0.1f);
}

TEST_F(BulletTest, KillsTheCharacterFliesOnAndStopsAtAWall)
{
    game::PlayerController& pc = Character({0.0f, 1.0f, 0.0f});
    Brick(3.0f, 1.0f);
    // Gun at x -2, character at 0 and brick at 3 share y 1, so one straight shot meets the
    // character first and the wall after.
    Place({Entry("Traps/Gun", {-2.0f, 1.0f, 0.0f})});
    game::BulletController* b = StepUntilShot(300);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(game::GameManager::GetState(), GameState::START) << "guns fire before the game starts";

    int frames = 0;
    while (pc.playerState != game::PlayerController::State::DEAD && frames++ < 300)
    {
        Step();
    }
    ASSERT_EQ(pc.playerState, game::PlayerController::State::DEAD) << "the bullet killed";
    EXPECT_TRUE(b->gameObject().activeSelf()) << "and flies on";
    EXPECT_EQ(h.log().ErrorCount(), 0) << h.log().Dump();

    frames = 0;
    while (b->gameObject().activeSelf() && frames++ < 300)
    {
        Step();
    }
    EXPECT_FALSE(b->gameObject().activeSelf()) << "the wall put it back in the pool";
    // The brick's near face is at 3 - 0.36 = 2.64. The extra 0.2 allows for some overlap, so a
    // bullet found past 2.84 went too deep into the wall.
    EXPECT_LT(b->transform().position().x, 3.0f - 0.36f + 0.2f);
}

TEST_F(BulletTest, PassesTrapsAndOtherTriggersButAnySolidContactStopsIt)
{
    // A spike is a trigger on the trap layer: nothing happens to the bullet
    // (and the spike's notice finds no receiver on it).
    Place({Entry("Traps/Spike", {1.0f, 0.0f, 0.0f})});
    game::ObjectPool<game::BulletController> pool(1, {"Bullets/Bullet"});
    game::BulletController* b = pool.Get();
    b->Create(&Muzzle({-0.5f, 0.0f, 0.0f}, {}));
    Step(60);
    EXPECT_TRUE(b->gameObject().activeSelf());
    // The spike stands at x 1 and the bullet started at -0.5, so passing 1.5 shows it crossed the
    // spike.
    EXPECT_GT(b->transform().position().x, 1.5f);

    // A bullet whose own collider is solid stops at any solid contact, not
    // only the ground layer's.
    GameObject& crate = rt().CreateObject("Crate");
    crate.transform().SetPosition({0.0f, -2.0f, 0.0f});
    crate.AddComponent<engine::BoxCollider>();
    GameObject& slug = rt().CreateObject("Slug");
    slug.transform().SetPosition({0.0f, -0.5f, 0.0f});
    slug.transform().SetEulerAngles({0.0f, 0.0f, 270.0f});
    engine::Rigidbody::Def def;
    // Without gravity, only the bullet's own push along its 270 degree heading can carry it down
    // to the crate.
    def.gravityScale = 0.0f;
    auto& rb = slug.AddComponent<engine::Rigidbody>(def);
    slug.AddComponent<engine::CircleCollider>();
    auto& solid = slug.AddComponent<game::BulletController>();
    // The slug is built by hand rather than from a bullet template, so its body has to be assigned
    // before the first step.
    solid.controller = &rb;
    int frames = 0;
    while (slug.activeSelf() && frames++ < 200)
    {
        Step();
    }
    EXPECT_FALSE(slug.activeSelf());
    // Confirms the crate stayed on the default layer, so the stop cannot be credited to the ground
    // layer.
    EXPECT_EQ(crate.layer(), engine::Layers::DEFAULT);
}

TEST_F(BulletTest, ThePauseStopsGunsBlowGunsAndTheirBulletsAndTheResumeLetsThemGoOn)
{
    auto& gun = PlaceOne<game::GunController>(Entry("Traps/Gun", {-4.0f, 2.0f, 0.0f}));
    auto& blowGun = PlaceOne<game::BlowGunController>(Entry("Traps/BlowGun", {-4.0f, -1.0f, 0.0f}));
    SetState(GameState::PLAYING);
    EXPECT_TRUE(gm->items.empty()) << "neither registers with the game manager";
    std::vector<game::BulletController*> flying;
    for (int i = 0; i < 300 && flying.size() < 2; ++i)
    {
        Step();
        flying = rt().FindAll<game::BulletController>();
    }
    ASSERT_EQ(flying.size(), 2u) << "both fire";

    gm->Pause(true);
    EXPECT_FALSE(gun.gameObject().GetComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(blowGun.gameObject().GetComponent<engine::Animator>()->enabled());
    std::vector<Vec3> at;
    for (game::BulletController* b : flying)
    {
        at.push_back(b->transform().position());
    }
    // The wait is as long as the one allowed for both first shots, so silence here is not just a
    // gap between shots.
    Step(300);
    // Comparing the whole list catches a new bullet as well as a lost one, and keeps the indexes
    // below matched to the saved positions.
    ASSERT_EQ(rt().FindAll<game::BulletController>(), flying) << "none fired while paused";
    for (size_t i = 0; i < flying.size(); ++i)
    {
        EXPECT_EQ(flying[i]->transform().position(), at[i]) << "bullet " << i << " stands still";
    }

    gm->Pause(false);
    EXPECT_TRUE(gun.gameObject().GetComponent<engine::Animator>()->enabled());
    EXPECT_TRUE(blowGun.gameObject().GetComponent<engine::Animator>()->enabled());
    Step(10);
    EXPECT_GT(flying[0]->transform().position().x, at[0].x) << "and flies on";
}

} // namespace
} // namespace mover_test
