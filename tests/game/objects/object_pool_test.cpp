// The fixed pool: members made from a template, handed out from the cursor
// in turn, reused while still active when all are busy; bad templates.
#include "engine/core/template_registry.h"
#include "game/objects/object_pool.h"
#include "tests/game/objects/mover_world.h"

#include <array>

namespace mover_test
{
namespace
{

struct Pooled : engine::Behaviour
{
};

class ObjectPoolTest : public MoverWorld
{
  protected:
    void SetUp() override
    {
        MoverWorld::SetUp();
        rt().templates().Register("Test/Pooled", [](engine::GameObject& root) {
            root.transform().SetPosition({1.0f, 2.0f, 0.0f});
            root.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
            root.AddComponent<Pooled>();
        });
        rt().templates().Register("Test/Bare", [](engine::GameObject&) {});
    }
    static void Fly(Pooled* p)
    {
        p->gameObject().SetActive(true);
    }
    static void Land(Pooled* p)
    {
        p->gameObject().SetActive(false);
    }
};

TEST_F(ObjectPoolTest, MakesInactiveMembersAtTheTemplatesOwnPlace)
{
    game::ObjectPool<Pooled> pool(3, {"Test/Pooled"});
    EXPECT_EQ(pool.GetSize(), 3);
    std::array<Pooled*, 3> seen{};
    for (Pooled*& p : seen)
    {
        p = pool.Get();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->gameObject().parent(), nullptr);
        ExpectNear(p->transform().position(), {1.0f, 2.0f, 0.0f});
        EXPECT_NEAR(p->transform().eulerAngles().z, 30.0f, 1e-4f);
        Fly(p);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

TEST_F(ObjectPoolTest, CursorRules)
{
    game::ObjectPool<Pooled> pool(3, {"Test/Pooled"});
    Pooled* b0 = pool.Get();
    EXPECT_EQ(pool.Get(), b0) << "an inactive member is handed out again until it is used";
    Fly(b0);
    Pooled* b1 = pool.Get();
    Fly(b1);
    Pooled* b2 = pool.Get();
    Fly(b2);

    // All three in flight: the one at the cursor (2) is taken again, still active.
    EXPECT_EQ(pool.Get(), b2);
    EXPECT_TRUE(b2->gameObject().activeSelf());
    EXPECT_EQ(pool.Get(), b2) << "the cursor went round and back to where it started";

    // Bullet 0 lands: from the cursor on 2, the search wraps round to it.
    Land(b0);
    EXPECT_EQ(pool.Get(), b0);
    Fly(b0); // cursor on 0, all three in flight

    // Bullet 1 lands while 0 and 2 fly: Get gives 1 and leaves the cursor on it.
    Land(b1);
    EXPECT_EQ(pool.Get(), b1);
    EXPECT_EQ(pool.Get(), b1);
    Fly(b1);
    EXPECT_EQ(pool.Get(), b1) << "all busy again: the member at the cursor";
}

TEST_F(ObjectPoolTest, RemoveDeactivatesMembersOnly)
{
    game::ObjectPool<Pooled> pool(2, {"Test/Pooled"});
    Pooled* a = pool.Get();
    Fly(a);
    GameObject& stranger = rt().CreateObject("Stranger");
    Pooled& other = stranger.AddComponent<Pooled>();
    pool.Remove(&other);
    EXPECT_TRUE(stranger.activeSelf());
    pool.Remove(nullptr);
    pool.Remove(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.Get(), a) << "back in the pool";
}

TEST_F(ObjectPoolTest, BadTemplatesAreLoggedAndHandOutNothing)
{
    {
        game::ObjectPool<Pooled> pool(2, {"Test/NoSuchTemplate"});
        EXPECT_EQ(pool.GetSize(), 2);
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_GE(h.log().ErrorCount(), 1) << h.log().Dump();
    }
    h.log().Clear();
    {
        game::ObjectPool<Pooled> pool(1, {"Test/Bare"});
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_TRUE(h.log().Contains("lacks the pooled behaviour")) << h.log().Dump();
    }
    h.log().Clear();
    {
        game::ObjectPool<Pooled> pool(0, {"Test/Pooled"});
        EXPECT_EQ(pool.GetSize(), 0);
        EXPECT_EQ(pool.Get(), nullptr);
        EXPECT_TRUE(h.log().Contains("nothing to hand out")) << h.log().Dump();
    }
    game::ObjectPool<Pooled> none;
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(ObjectPoolTest, DestroyedMembersAreNotHandedOut)
{
    game::ObjectPool<Pooled> pool(2, {"Test/Pooled"});
    Pooled* a = pool.Get();
    Fly(a);
    engine::Destroy(&a->gameObject());
    Step(); // freed at the end of the frame
    Pooled* b = pool.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->gameObject().IsDestroyed());
    engine::Destroy(&b->gameObject());
    Step();
    EXPECT_EQ(pool.Get(), nullptr);
}

} // namespace
} // namespace mover_test
