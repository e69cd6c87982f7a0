// The sound switch reaches pooled sounds: every shot of a gun's bullets is
// silent once sound is switched off during play, and heard again once it is
// switched back on.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_audio_backend.h"
#include "game/gameplay/hud_controller.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "tests/support/play_fixture.h"

#include <gtest/gtest.h>

namespace
{
using Call = engine::HeadlessAudioBackend::Call;
using testing_support::AppHarness;
using testing_support::PlayScene;

constexpr const char* SHOT = "sound/shoot";

class PooledSoundTest : public ::testing::Test
{
  protected:
    // Steps `frames` frames; counts the shots that started and how many of them could be heard.
    void Listen(int frames, int& shots, int& heard)
    {
        shots = heard = 0;
        for (int i = 0; i < frames; ++i)
        {
            size_t before = play.audio().calls().size();
            h.Step();
            const auto& calls = play.audio().calls();
            for (size_t c = before; c < calls.size(); ++c)
            {
                if (calls[c].kind == Call::Kind::PLAY && calls[c].clip == SHOT)
                {
                    ++shots;
                    heard += play.audio().IsAudible(*calls[c].source) ? 1 : 0;
                }
            }
        }
    }
    void ClickSoundSwitch()
    {
        engine::GameObject* button = PlayScene::FindWidget(play.hud().gameObject(), "SoundButton");
        ASSERT_NE(button, nullptr);
        play.ClickWidget(*button);
        h.Step(2);
    }

    AppHarness h;
    PlayScene play{h};
};

// Level 15: a gun with a pool of three bullets fires all through the play.
TEST_F(PooledSoundTest, SoundOffDuringPlayMutesEveryShotAndSoundOnBringsThemBack)
{
    game::Attributes::soundOn(true);
    game::LevelManager::PlayLevel(15);
    ASSERT_TRUE(play.StepUntilSceneChange(5));
    h.Step();
    int shots = 0;
    int heard = 0;
    Listen(240, shots, heard);
    ASSERT_GT(shots, 0) << "the gun fires";
    EXPECT_EQ(heard, shots);

    ClickSoundSwitch();
    ASSERT_FALSE(game::Attributes::soundOn());
    Listen(480, shots, heard);
    EXPECT_GE(shots, 4) << "more shots than the pool has bullets";
    EXPECT_EQ(heard, 0);

    ClickSoundSwitch();
    Listen(240, shots, heard);
    ASSERT_GT(shots, 0);
    EXPECT_EQ(heard, shots);
}

} // namespace
