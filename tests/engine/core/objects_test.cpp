// Scene objects: transforms, templates, component queries, operations, messages.
#include "engine/core/behaviour.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
using engine::Behaviour;
using engine::GameObject;
using engine::Runtime;
using engine::Vec3;

// Checks scene objects from the outside, with a new Runtime for each test that needs one. The
// transform tests work out world places and angles by hand and compare them per axis within a
// small tolerance, as turns go through float arithmetic. The query tests compare the engine's
// lookups and live lists with dynamic_cast or a plain walk over the objects. The rest covers
// templates, named operations, messages and layers, with refused or unanswered requests read from
// the return value and the captured log.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        Vec3 set, read;
    };
    // Whole turns drop out, and a negative angle reads as its positive equal: 725 - 720 = 5, 540 -
    // 360 = 180, and -90 becomes 270.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 180, 0}, {0, 180, 0}}, {{0, 0, -90}, {0, 0, 270}},
        {{0, 0, 360}, {0, 0, 0}},     {{0, 540, 0}, {0, 180, 0}}, {{0, -180, -720}, {0, 180, 0}},
        {{10, 0, 725}, {10, 0, 5}},
    };
    Runtime rt;
    GameObject& o = rt.CreateObject("o");
    for (const auto& c : cases)
    {
        o.transform().SetEulerAngles(c.set);
        ExpectNear(o.transform().eulerAngles(), c.read);
        // The object has no parent, so its local and world angles must be the same.
        ExpectNear(o.transform().localEulerAngles(), c.read);
    }
}

TEST(TransformTest, WorldPositionThroughScaledAndTurnedParents)
{
    Runtime rt;
    GameObject& parent = rt.CreateObject("parent");
    parent.transform().SetPosition({2, 1, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = rt.CreateObject("child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // The parent's scale stretches the offset before its position is added: 2 + 2 * 1 = 4, and y
    // stays at the parent's 1.
    ExpectNear(child.transform().position(), {4, 1, 0});

    parent.transform().SetEulerAngles({0, 0, 90});
    // The scaled offset (2, 0) turned by 90 degrees about z becomes (0, 2), which puts the child
    // at (2, 1 + 2).
    ExpectNear(child.transform().position(), {2, 3, 0});
    ExpectNear(child.transform().eulerAngles(), {0, 0, 90});

    // Mirrored parent: the child's offset flips left-right.
    parent.transform().SetEulerAngles({0, 180, 0});
    // The new angles replace the turn about z. A half turn about y takes the scaled offset 2 to
    // -2, so x is 2 - 2 = 0.
    ExpectNear(child.transform().position(), {0, 1, 0});
    EXPECT_TRUE(child.transform().IsMirrored());

    // A world position has to be converted back through the parent's turn and scale: here the
    // local place becomes x = (5 - 2) / -2 = -1.5 and y = (5 - 1) / 2 = 2.
    child.transform().SetPosition({5, 5, 0});
    ExpectNear(child.transform().position(), {5, 5, 0});
}

// A world place read once is kept; every change on the way up (moved, turned, scaled, re-parented) is seen by
// the next read, also when the place was read just before.
TEST(TransformTest, TheWorldPlaceFollowsEveryChangeAboveIt)
{
    Runtime rt;
    GameObject& top = rt.CreateObject("top");
    GameObject& middle = rt.CreateObject("middle", &top);
    GameObject& leaf = rt.CreateObject("leaf", &middle);
    GameObject& other = rt.CreateObject("other");
    other.transform().SetPosition({0, 10, 0});
    leaf.transform().SetLocalPosition({1, 0, 0});
    struct Case
    {
        const char* what;
        std::function<void()> change;
        Vec3 expected;
    };
    // The cases build on each other, so their order matters. The leaf goes from 1 to 5 + 1 = 6,
    // then to 5 + 3 * 1 = 8 with the middle scaled; the turn takes the offset (3, 0) to (0, 3),
    // giving (5, 3). Moving the middle without keeping its world place leaves its local values, so
    // the leaf is at (0 + 3, 10). The last offset (0, 1) meets a y scale of 1 and gives 11.
    const Case cases[] = {
        {"as made", [] {}, {1, 0, 0}},
        {"the top moved", [&] { top.transform().SetPosition({5, 0, 0}); }, {6, 0, 0}},
        {"the middle scaled", [&] { middle.transform().SetLocalScale({3, 1, 1}); }, {8, 0, 0}},
        {"the top turned", [&] { top.transform().SetEulerAngles({0, 0, 90}); }, {5, 3, 0}},
        {"the middle moved to another parent",
         [&] { middle.transform().SetParent(&other.transform(), false); },
         {3, 10, 0}},
        {"the old top moved, which is no longer above", [&] { top.transform().SetPosition({-5, 0, 0}); }, {3, 10, 0}},
        {"the leaf itself moved", [&] { leaf.transform().SetLocalPosition({0, 1, 0}); }, {0, 11, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        ExpectNear(leaf.transform().position(), c.expected);
        ExpectNear(leaf.transform().position(), c.expected); // read again, from what was kept
    }
}

TEST(TransformTest, ReparentingKeepsTheWorldPlaceOrTheLocalValues)
{
    Runtime rt;
    GameObject& a = rt.CreateObject("a");
    a.transform().SetPosition({10, 0, 0});
    GameObject& b = rt.CreateObject("b");
    b.transform().SetPosition({1, 2, 0});

    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 0});
    // The world place is kept, so the local one makes up for the new parent: 1 - 10 = -9.
    ExpectNear(b.transform().localPosition(), {-9, 2, 0});

    // Detaching with the world place kept brings the local position back to (1, 2, 0), the
    // starting point for the other way of attaching.
    b.transform().SetParent(nullptr, true);
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 2, 0});
    // Here the local values are kept, so the object moves along with its new parent: 10 + 1 = 11.
    ExpectNear(b.transform().position(), {11, 2, 0});

    // No cycles: a parent cannot become its child's child.
    a.transform().SetParent(&b.transform());
    // The refused call changes nothing: a stays without a parent and b is still its child.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(a.transform().Find("b"), &b.transform());
}

TEST(TransformTest, MirroringByScaleOrTurn)
{
    Runtime rt;
    GameObject& o = rt.CreateObject("o");
    EXPECT_FALSE(o.transform().IsMirrored());
    o.transform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(o.transform().IsMirrored());
    o.transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(o.transform().IsMirrored()); // both together cancel
    o.transform().SetLocalScale({1, 1, 1});
    // The half turn about y is still set from before, and with the scale back at 1 it mirrors on
    // its own.
    EXPECT_TRUE(o.transform().IsMirrored());
    o.transform().SetEulerAngles({0, 0, 180});
    EXPECT_FALSE(o.transform().IsMirrored()); // a half turn in the plane is not a mirror
}

// Overrides no step and only carries a number, by which the tests tell one instance from another.
struct Marker : Behaviour
{
    int value = 0;
};
// Adds nothing; it exists so that a query by base class and a query by exact type give different
// answers.
struct SpecialMarker : Marker
{
};

TEST(TransformTest, TheRunListsEachChangedTransformOnceUntilTaken)
{
    Runtime rt;
    GameObject& a = rt.CreateObject("a");
    GameObject& b = rt.CreateObject("b");
    GameObject& c = rt.CreateObject("c", &a);
    std::vector<engine::Transform*> taken;
    // Changed before tracking is switched on, so it must not turn up in any list taken later.
    a.transform().SetPosition({1, 0, 0});
    rt.TakeChangedTransforms(taken);
    EXPECT_TRUE(taken.empty()) << "nothing is kept before it is asked for";

    rt.TrackChangedTransforms();
    b.transform().SetLocalScale({2, 2, 2});
    a.transform().SetPosition({2, 0, 0});
    // The second change to b adds no second entry, and b keeps the place of its first change, in
    // front of a.
    b.transform().SetEulerAngles({0, 0, 90});
    c.SetLayer(3);
    // Repeating the call for c must still leave it with a single entry.
    c.SetLayer(3);
    rt.TakeChangedTransforms(taken);
    EXPECT_EQ(taken, (std::vector<engine::Transform*>{&b.transform(), &a.transform(), &c.transform()}));
    // Taking empties the run's list and replaces what the vector held, so the three entries from
    // the previous call are gone too.
    rt.TakeChangedTransforms(taken);
    EXPECT_TRUE(taken.empty()) << "nothing changed since";

    b.transform().SetParent(&a.transform());
    c.transform().SetLocalPosition({0, 1, 0});
    // c has just been changed and is then freed before the list is taken. It must be dropped, or
    // the caller would get a pointer to a freed transform.
    rt.Destroy(&c);
    // Destroy only marks the object; the frame has to end before it is freed.
    rt.RunFrame();
    rt.TakeChangedTransforms(taken);
    EXPECT_EQ(taken, std::vector<engine::Transform*>{&b.transform()}) << "a freed object is not listed";
}

TEST(TemplateTest, InstantiateAtItsOwnPlaceAGivenPlaceOrUnderAParent)
{
    Runtime rt;
    rt.templates().Register("Traps/Thing", [](GameObject& root) {
        // Serves as the instance's own place, used when the caller gives none.
        root.transform().SetPosition({1, 2, 0});
        root.AddComponent<Marker>().value = 3;
    });
    GameObject* own = rt.templates().Instantiate("Traps/Thing");
    ASSERT_NE(own, nullptr);
    // The instance is named after the last part of the template's path.
    EXPECT_EQ(own->name(), "Thing");
    ExpectNear(own->transform().position(), {1, 2, 0});
    EXPECT_EQ(own->GetComponent<Marker>()->value, 3);

    GameObject* placed = rt.templates().Instantiate("Traps/Thing", {5, 6, 0}, {0, 180, 0});
    // A given place replaces the one the builder set and is not added to it.
    ExpectNear(placed->transform().position(), {5, 6, 0});
    ExpectNear(placed->transform().eulerAngles(), {0, 180, 0});

    GameObject& parent = rt.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject* under = rt.templates().Instantiate("Traps/Thing", parent);
    EXPECT_EQ(under->parent(), &parent);
    // Under a parent the builder's place counts as an offset: 10 + 1 = 11 and 0 + 2 = 2.
    ExpectNear(under->transform().position(), {11, 2, 0});

    // Each instance is a fresh tree.
    EXPECT_NE(own, placed);
    // Changing one instance must not show in another, which would happen if they shared a
    // component.
    own->GetComponent<Marker>()->value = 9;
    EXPECT_EQ(placed->GetComponent<Marker>()->value, 3);

    testing_support::LogCapture log;
    // An unknown template gives null and names the path in the log, so callers have to check the
    // result.
    EXPECT_EQ(rt.templates().Instantiate("Traps/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Traps/Nothing"));
}

TEST(QueryTest, ComponentsByTypeAndByExactType)
{
    Runtime rt;
    GameObject& o = rt.CreateObject("o");
    auto& special = o.AddComponent<SpecialMarker>();
    EXPECT_EQ(o.GetComponent<Marker>(), &special);
    // The only component so far is a SpecialMarker: it counts as a Marker by class, but not by
    // exact type.
    EXPECT_EQ(o.GetComponentExact<Marker>(), nullptr);
    EXPECT_EQ(o.GetComponentExact<SpecialMarker>(), &special);
    auto& plain = o.AddComponent<Marker>();
    EXPECT_EQ(o.GetComponentExact<Marker>(), &plain);
    EXPECT_EQ(o.GetComponents<Marker>().size(), 2u);

    GameObject& child = rt.CreateObject("child", &o);
    auto& deep = child.AddComponent<SpecialMarker>();
    // The search upwards begins at the object itself, so the child's own component wins over the
    // one on its parent.
    EXPECT_EQ(child.GetComponentInParent<Marker>(), &deep);
    // The object asked is included: one match is its own and one is the child's, while the plain
    // Marker does not count.
    EXPECT_EQ(o.GetComponentsInChildren<SpecialMarker>().size(), 2u);
    child.SetActive(false);
    // Components on inactive children are left out unless the call passes true.
    EXPECT_EQ(o.GetComponentsInChildren<SpecialMarker>().size(), 1u);
    EXPECT_EQ(o.GetComponentsInChildren<SpecialMarker>(true).size(), 2u);
}

// A component whose interface part lies away from its start, and one that has the interface but not Marker.
struct Wide
{
    virtual ~Wide() = default;
    double padding[4] = {};
};
struct Pressable
{
    virtual ~Pressable() = default;
    virtual int Press() = 0;
};
// Marker comes first and Wide lies between, so a pointer to the Pressable part differs from the
// component's own address, and a lookup has to apply the right offset.
struct PressableMarker : Marker, Wide, Pressable
{
    int Press() override
    {
        return value;
    }
};
// Is a Component but no Behaviour, so asking it for Behaviour or Marker must give null. The -1
// sets its answer apart from a marker's value.
struct PlainPressable : engine::Component, Pressable
{
    int Press() override
    {
        return -1;
    }
};

TEST(QueryTest, AComponentAsAClassAnswersAsDynamicCastDoesEveryTime)
{
    Runtime rt;
    GameObject& o = rt.CreateObject("o");
    // The order matters below: index 2 is taken as the PressableMarker, and the last one found
    // must be the PlainPressable.
    engine::Component* components[] = {&o.AddComponent<Marker>(), &o.AddComponent<SpecialMarker>(),
                                       &o.AddComponent<PressableMarker>(), &o.AddComponent<PlainPressable>()};
    // Twice: the second time the answers come from what the first found.
    for (int round = 0; round < 2; ++round)
    {
        for (engine::Component* c : components)
        {
            SCOPED_TRACE(typeid(*c).name());
            // dynamic_cast gives the reference answer, including null where the component is not
            // of that class.
            EXPECT_EQ(c->As<Marker>(), dynamic_cast<Marker*>(c));
            EXPECT_EQ(c->As<SpecialMarker>(), dynamic_cast<SpecialMarker*>(c));
            EXPECT_EQ(c->As<Pressable>(), dynamic_cast<Pressable*>(c));
            EXPECT_EQ(c->As<const Wide>(), dynamic_cast<const Wide*>(c));
            EXPECT_EQ(c->As<Behaviour>(), dynamic_cast<Behaviour*>(c));
        }
    }
    static_cast<PressableMarker*>(components[2])->value = 7;
    // The first match in the order of adding is returned, the PressableMarker, so the call through
    // the adjusted pointer must read its 7.
    EXPECT_EQ(o.GetComponent<Pressable>()->Press(), 7);
    EXPECT_EQ(o.GetComponents<Pressable>().size(), 2u);
    EXPECT_EQ(rt.FindAll<Pressable>().size(), 2u);
    EXPECT_EQ(rt.FindAll<Pressable>().back()->Press(), -1);
}

// The live lists are kept up to date as components come and go; they always read as a walk over the objects
// and their components in creation order would.
TEST(QueryTest, LiveListsFollowEveryChangeInCreationOrder)
{
    Runtime rt;
    // The reference for the live lists: it goes through the objects and then their components
    // afresh on each call, and keeps the markers that are active and enabled.
    auto walk = [&rt] {
        std::vector<Marker*> out;
        for (GameObject* o : rt.Objects())
        {
            for (const auto& c : o->components())
            {
                if (c->isActiveAndEnabled() && dynamic_cast<Marker*>(c.get()))
                {
                    out.push_back(dynamic_cast<Marker*>(c.get()));
                }
            }
        }
        return out;
    };
    GameObject& a = rt.CreateObject("a");
    GameObject& b = rt.CreateObject("b");
    GameObject& child = rt.CreateObject("child", &a);
    Marker& first = a.AddComponent<Marker>();
    // Asked while there is only one marker, so the list already exists when the others are added
    // and must be updated, not just built once at the end.
    EXPECT_EQ(rt.FindAll<Marker>(), walk()) << "the first ask walks the objects";
    b.AddComponent<SpecialMarker>();
    child.AddComponent<Marker>();
    // Attached later to an earlier object: it goes before b's, as in a walk.
    Marker& late = a.AddComponent<SpecialMarker>();
    // The steps run on the same scene and each one starts from what the previous one left, so they
    // cannot be reordered freely: the child, for example, has to move under b before b is
    // destroyed.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"added", [] {}},
        {"disabled", [&] { first.SetEnabled(false); }},
        {"a parent deactivated", [&] { a.SetActive(false); }},
        {"reactivated", [&] { a.SetActive(true); }},
        {"enabled again", [&] { first.SetEnabled(true); }},
        {"re-parented", [&] { child.transform().SetParent(&b.transform()); }},
        {"destroyed", [&] { rt.Destroy(&late); }},
        {"a frame later", [&] { rt.RunFrame(); }},
        {"an object destroyed", [&] { rt.Destroy(&b); }},
        {"made anew", [&] { rt.CreateObject("c").AddComponent<Marker>(); }},
    };
    for (const auto& [what, step] : steps)
    {
        SCOPED_TRACE(what);
        step();
        const std::vector<Marker*> walked = walk();
        EXPECT_EQ(rt.FindAll<Marker>(), walked);
        auto special = [](Marker* m) { return dynamic_cast<SpecialMarker*>(m) != nullptr; };
        // The derived type has a live list of its own. It is checked by count against the walk,
        // which finds each SpecialMarker because it is also a Marker.
        EXPECT_EQ(rt.FindAll<SpecialMarker>().size(),
                  static_cast<size_t>(std::count_if(walked.begin(), walked.end(), special)));
    }
    // a's first and c's: b went with the child moved under it.
    EXPECT_EQ(rt.FindAll<Marker>(), (std::vector<Marker*>{&first, rt.Find("c")->GetComponent<Marker>()}));
}

TEST(QueryTest, FindByNameAndByBehaviourSkipsInactiveAndDestroyed)
{
    Runtime rt;
    GameObject& a = rt.CreateObject("same");
    a.AddComponent<Marker>().value = 1;
    GameObject& b = rt.CreateObject("same");
    b.AddComponent<Marker>().value = 2;
    // Two objects share the name; the one created first is returned.
    EXPECT_EQ(rt.Find("same"), &a);
    EXPECT_EQ(rt.FindBehaviour<Marker>()->value, 1);
    a.SetActive(false);
    EXPECT_EQ(rt.Find("same"), &b);
    EXPECT_EQ(rt.FindBehaviour<Marker>()->value, 2);
    rt.Destroy(&b);
    // No frame has run since Destroy, yet the object is no longer found: searches skip it from the
    // call on, not from the moment it is freed.
    EXPECT_EQ(rt.Find("same"), nullptr);
    EXPECT_EQ(rt.FindBehaviour<Marker>(), nullptr);
}

TEST(OperationTest, NamedOperationsRunOnEveryBehaviourThatPublishesThem)
{
    struct A : Behaviour
    {
        int flips = 0;
        void OnCreate() override
        {
            // Published in OnCreate, which runs inside AddComponent here, so the operation can be
            // called right after. It captures this instance, hence each behaviour counts its own
            // flips.
            Publish("Flip", [this] { ++flips; });
        }
    };
    struct Quiet : Behaviour
    {
    };
    Runtime rt;
    GameObject& o = rt.CreateObject("o");
    auto& a1 = o.AddComponent<A>();
    o.AddComponent<Quiet>();
    auto& a2 = o.AddComponent<A>();
    // The result is the number of behaviours that ran the operation: two of the three, as Quiet
    // publishes nothing.
    EXPECT_EQ(o.CallOperation("Flip"), 2);
    EXPECT_EQ(a1.flips, 1);
    EXPECT_EQ(a2.flips, 1);
    EXPECT_EQ(o.CallOperation("Unknown"), 0);
}

TEST(MessageTest, DeadIsDeliveredToReceiversAndAMissingRequiredReceiverIsLogged)
{
    struct Victim : Behaviour
    {
        // Starts at a value that is never sent, so a message that did not arrive can be told from
        // one that did.
        int effect = -1;
        void OnCreate() override
        {
            PublishMessage("Dead", [this](int e) { effect = e; });
        }
    };
    Runtime rt;
    testing_support::LogCapture log;
    GameObject& player = rt.CreateObject("player");
    auto& v = player.AddComponent<Victim>();
    EXPECT_EQ(player.Deliver("Dead", 2, true), 1);
    EXPECT_EQ(v.effect, 2);

    GameObject& brick = rt.CreateObject("brick");
    EXPECT_EQ(brick.Deliver("Dead", 1, false), 0);
    EXPECT_EQ(log.lines().size(), 0u) << "an optional receiver is silent";
    // The result is 0 as before; only the last argument, which makes a receiver required, turns
    // the missing one into a logged error.
    EXPECT_EQ(brick.Deliver("Dead", 1, true), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::Log::Level::ERROR);
    EXPECT_EQ(log.lines()[0].text, "Message 'Dead' has no receiver on 'brick'");
}

TEST(LayerTest, NamedLayersAndMasks)
{
    // Layer names are static and shared by the whole process, so the test clears them first and
    // again at its end.
    engine::Layers::Reset();
    engine::Layers::Define(8, "Ground");
    engine::Layers::Define(9, "Player");
    // Present right after a reset, without being defined here.
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(engine::Layers::NameToLayer("Ground"), 8);
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
    // An unknown name adds no bit, although its lookup gives -1: the mask is 256 + 512 = 768.
    EXPECT_EQ(engine::Layers::Mask({"Ground", "Player", "Nope"}), (1u << 8) | (1u << 9));
    engine::Layers::Reset();
    EXPECT_EQ(engine::Layers::NameToLayer("Ground"), -1);
}

} // namespace
