// The editor's crash copy: written after edits at most once a second,
// offered after a run that ended without a clean exit, gone after one.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_recovery.h"
#include "game/ui/alert.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using game::LevelData;
using game::LevelRecovery;
using testing_support::EditorFixture;
using testing_support::HarnessOptions;

HarnessOptions In(const std::filesystem::path& dir)
{
    HarnessOptions o;
    o.dataDir = dir;
    return o;
}

LevelData WithSpike(float x)
{
    return EditorFixture::Level({EditorFixture::Entry("Traps/Spike", {x, -2.52f, 0.0f})});
}

TEST(LevelRecovery, EditsAreWrittenAtMostOnceASecond)
{
    EditorFixture f;
    f.Open();
    EXPECT_FALSE(std::filesystem::exists(LevelRecovery::Path()));
    f.Load(WithSpike(1.0f));
    EXPECT_EQ(f.editor().recovery().writes(), 1);
    EXPECT_EQ(*LevelRecovery::Read(), f.Content());
    f.Load(WithSpike(2.0f));
    f.Load(WithSpike(3.0f));
    EXPECT_EQ(f.editor().recovery().writes(), 1);
    EXPECT_NE(*LevelRecovery::Read(), f.Content());
    f.Step(60);
    EXPECT_EQ(f.editor().recovery().writes(), 2);
    EXPECT_EQ(*LevelRecovery::Read(), f.Content());
    // Outside the level folder: the file list never shows it.
    EXPECT_TRUE(f.editor().GetFiles().empty());
}

TEST(LevelRecovery, AKilledRunLeavesACopyTheNextStartOffersAndRestores)
{
    testing_support::TempDir dir;
    const LevelData edited = WithSpike(1.44f);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child edits and goes on editing until it is killed.
        close(ready[0]);
        EditorFixture f(In(dir.path()));
        f.Open();
        f.Load(edited);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
        {
            _exit(2);
        }
        for (;;)
        {
            f.Step();
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    EditorFixture f(In(dir.path()));
    f.Open();
    ASSERT_TRUE(f.editor().restoreAlert->isOpen());
    EXPECT_NE(f.Content(), edited);
    f.editor().restoreAlert->Confirm();
    f.Step(3);
    EXPECT_EQ(f.Content(), edited);
    EXPECT_FALSE(f.editor().restoreAlert->isOpen());
}

TEST(LevelRecovery, DiscardAndCleanExitsRemoveTheOffer)
{
    testing_support::TempDir dir;
    {
        EditorFixture f(In(dir.path()));
        f.Open();
        f.Load(WithSpike(1.0f));
    }
    {
        // Leaving the scene keeps the copy; the next run offers it, and Discard removes it.
        EditorFixture f(In(dir.path()));
        f.Open();
        ASSERT_TRUE(f.editor().restoreAlert->isOpen());
        f.editor().DiscardRecovery();
        EXPECT_FALSE(std::filesystem::exists(LevelRecovery::Path()));
        f.Load(WithSpike(2.0f));
        EXPECT_TRUE(std::filesystem::exists(LevelRecovery::Path()));
        // Leaving for the menu is a clean exit.
        f.editor().Leave();
        f.Step(2);
        EXPECT_FALSE(std::filesystem::exists(LevelRecovery::Path()));
    }
    {
        EditorFixture f(In(dir.path()));
        f.Open();
        EXPECT_FALSE(f.editor().restoreAlert->isOpen());
    }
    // A copy equal to what the editor starts with is nothing to restore.
    std::ofstream(dir.path() / LevelRecovery::FILE_NAME) << EditorFixture::Level().ToJsonString() << "\n";
    EditorFixture f(In(dir.path()));
    f.Open();
    EXPECT_EQ(f.Content(), EditorFixture::Level());
    EXPECT_FALSE(f.editor().restoreAlert->isOpen());
}

} // namespace
