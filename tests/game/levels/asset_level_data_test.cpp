/*
 * Checks how a level's objects are described and how they are built from that description.
 * AssetLevelData keeps a list of LevelObject entries; an entry is taken from a transform with
 * Create and turned into a scene object with CreateInstance, which finds its template by path. The
 * fixture registers a single template, "Test/Crate", so any other path stands for an unknown one.
 * It also captures the log, because a failed build is reported there as well as by a null result.
 */
#include "game/levels/asset_level_data.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace game
{
namespace
{

// Compares with a small tolerance, since turning and scaling through a parent leaves rounding
// errors that an exact comparison would reject.
void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class AssetLevelDataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A template that stands somewhere of its own, so the test sees the
        // entry's placement replace it.
        runtime.templates().Register("Test/Crate", [](engine::GameObject& root) {
            root.transform().SetPosition({5.0f, 5.0f, 0.0f});
            root.transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
            root.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
            // The child gives the built object something to be recognised by: a childCount of 1
            // shows that this builder really ran.
            root.runtime().CreateObject("Lid", &root);
        });
    }

    // Declared before the runtime, so the capture exists for the runtime's whole life.
    testing_support::LogCapture log;
    engine::Runtime runtime;
};

TEST_F(AssetLevelDataTest, ListIsAbsentUntilTheFirstAddAndIsHandedOutItself)
{
    AssetLevelData data;
    // With nothing added the result is null and not an empty list, so a caller has to check it
    // before looping.
    EXPECT_EQ(data.GetAllObjects(), nullptr);

    LevelObject first;
    first.templateRef.path = "Test/Crate";
    LevelObject second;
    second.templateRef.path = "Test/Other";
    data.Add(first);
    data.Add(second);

    std::vector<LevelObject>* list = data.GetAllObjects();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].templateRef.path, "Test/Crate");
    EXPECT_EQ((*list)[1].templateRef.path, "Test/Other");

    // Not a copy: a change through it is a change of the description.
    list->pop_back();
    EXPECT_EQ(data.GetAllObjects(), list);
    // The cast picks the const overload, which must see the same shortened list.
    EXPECT_EQ(static_cast<const AssetLevelData&>(data).GetAllObjects()->size(), 1u);
}

// Position and rotation are taken in world space, but the scale stays the child's own.
TEST_F(AssetLevelDataTest, CreateTakesWorldPlacementAndLocalScale)
{
    engine::GameObject& parent = runtime.CreateObject("Parent");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    engine::GameObject& child = runtime.CreateObject("Child", &parent);
    child.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    child.transform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
    child.transform().SetLocalScale({3.0f, 1.0f, 1.0f});

    LevelObject entry = LevelObject::Create(engine::TemplateRef{"Test/Crate"}, child.transform());
    EXPECT_EQ(entry.templateRef.path, "Test/Crate");
    // (1, 2) scaled by 2 is (2, 4), turned a quarter is (-4, 2), plus (10, 0).
    ExpectNear(entry.position, {6.0f, 2.0f, 0.0f});
    // The parent's 90 degrees and the child's 10 add up to 100.
    ExpectNear(entry.rotation, {0.0f, 0.0f, 100.0f});
    // The parent's factor of 2 is left out: x stays 3 and does not become 6.
    ExpectNear(entry.scale, {3.0f, 1.0f, 1.0f});
}

TEST_F(AssetLevelDataTest, CreateInstancePlacesANewObjectAtTheSceneRoot)
{
    LevelObject entry;
    entry.templateRef.path = "Test/Crate";
    entry.position = {1.0f, -2.0f, 0.5f};
    entry.rotation = {0.0f, 180.0f, 30.0f};
    entry.scale = {1.0f, 3.0f, 1.0f};

    // Building twice from one entry shows that an entry can be reused and that each call makes a
    // separate object.
    engine::GameObject* first = entry.CreateInstance();
    engine::GameObject* second = entry.CreateInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (engine::GameObject* instance : {first, second})
    {
        EXPECT_EQ(instance->parent(), nullptr);
        // The object is named after the last part of the template path, "Crate" from "Test/Crate".
        EXPECT_EQ(instance->name(), "Crate");
        ASSERT_EQ(instance->transform().childCount(), 1);
        // The entry's placement replaces the template's own: position (5, 5, 0), a 45 degree turn
        // and scale 2 must leave no trace.
        ExpectNear(instance->transform().position(), entry.position);
        ExpectNear(instance->transform().eulerAngles(), entry.rotation);
        ExpectNear(instance->transform().localScale(), entry.scale);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(AssetLevelDataTest, EntryWithoutUsableTemplateBuildsNothing)
{
    // The count is compared again after both failures, so a failed build may not leave a half-made
    // object in the scene.
    const std::size_t before = runtime.Objects().size();

    LevelObject none;
    EXPECT_EQ(none.CreateInstance(), nullptr);
    LevelObject unknown;
    unknown.templateRef.path = "Test/Missing";
    EXPECT_EQ(unknown.CreateInstance(), nullptr);

    EXPECT_EQ(runtime.Objects().size(), before);
    // One error comes from the entry without a path and one from the unknown path, and the second
    // names that path.
    ASSERT_EQ(log.ErrorCount(), 2) << log.Dump();
    EXPECT_EQ(log.Count("Level object has no template"), 1);
    EXPECT_TRUE(log.Contains("Test/Missing"));
}

} // namespace
} // namespace game
