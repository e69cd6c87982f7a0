// A play played in steps between the frames of another run, as the
// editor's check plays: the other run goes on as it was (its current run,
// frame count, data dir and the game's statics), and the play ends as it
// would have played at once.
#include "app/play_session.h"
#include "app/replay_runner.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/store/data_dir.h"
#include "game/editor/level_editor.h"
#include "game/levels/level_list.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "tests/support/editor_fixture.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::EditorFixture;

TEST(PlaySessionTest, PlaysBetweenTheFramesOfAnotherRunAndLeavesItAsItWas)
{
    const Replay taps = *ShippedReplay(3);
    const ReplayOutcome atOnce = PlayBuiltInLevel(3, taps);
    ASSERT_EQ(atOnce.result, ReplayOutcome::Result::WON);

    EditorFixture f;
    f.Open();
    f.Load(EditorFixture::Level());
    game::LevelEditor::tempData = "kept";
    engine::Runtime* host = engine::Runtime::CurrentOrNull();
    game::LevelEditor* editor = game::LevelEditor::instance;
    const std::filesystem::path dataDir = engine::DataDir();
    const game::LevelData content = f.Content();

    PlaySession session([] { game::LevelManager::PlayLevel(3); }, taps, {});
    long slices = 0;
    while (true)
    {
        const long before = engine::Time::frameCount();
        const bool over = session.Step(17);
        // Between the steps the editor is the run in progress, and nothing of the play shows in it.
        EXPECT_EQ(engine::Runtime::CurrentOrNull(), host);
        EXPECT_EQ(engine::Time::frameCount(), before);
        EXPECT_EQ(game::LevelEditor::instance, editor);
        EXPECT_EQ(game::LevelEditor::tempData, std::optional<std::string>("kept"));
        EXPECT_EQ(game::LevelManager::level, 0);
        EXPECT_EQ(engine::DataDir(), dataDir);
        f.Step(1);
        ++slices;
        if (over || slices > 10000)
        {
            break;
        }
    }
    EXPECT_GT(slices, 5);
    EXPECT_EQ(session.outcome().result, atOnce.result);
    EXPECT_EQ(session.outcome().frames, atOnce.frames);
    EXPECT_EQ(session.outcome().stars, atOnce.stars);
    EXPECT_TRUE(game::Scenes::IsScene(game::Scenes::LEVEL_EDITOR));
    EXPECT_EQ(f.Content(), content);
}

} // namespace
