// The shipped characters run across a floor of bricks without catching on
// the seams between them, from any start position.
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/player/player_controller.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{

TEST(CharacterTemplateTest, RunsAcrossABrickFloorFromEveryStart)
{
    for (const char* path : {"Players/Player0", "Players/Player1", "Players/Player2"})
    {
        for (int start = 0; start < 40; ++start)
        {
            testing_support::AppHarness h;
            engine::Runtime& rt = h.runtime();
            for (int col = 0; col < 40; ++col)
            {
                rt.templates().Instantiate("Bricks/Level1/Floor", {-6.12f + 0.72f * static_cast<float>(col), -3.24f, 0.0f},
                                           {});
            }
            float x0 = -5.5f + 0.037f * static_cast<float>(start);
            engine::GameObject* o = rt.templates().Instantiate(path, {x0, -2.4f, 0.0f}, {});
            ASSERT_NE(o, nullptr);
            auto* pc = o->GetComponent<game::PlayerController>();
            h.Step(300); // five seconds of running
            float travelled = o->transform().position().x - x0;
            // 3.2 units a second for about five seconds, less the settling.
            EXPECT_GT(travelled, 14.0f) << path << " from x " << x0;
            EXPECT_TRUE(pc->isGround) << path << " from x " << x0;
        }
    }
}

} // namespace
