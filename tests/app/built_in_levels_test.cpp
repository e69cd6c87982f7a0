// What every built-in level must be as a piece of design, beyond being won
// by its replay: it asks for at least one decision after the start tap, its
// layout is its own, and nothing the character can touch sits under the HUD.
#include "app/replay_runner.h"
#include "app/solver_trial.h"
#include "game/levels/level_data.h"
#include "game/levels/level_list.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

std::vector<std::pair<int, game::LevelData>> BuiltInLevels()
{
    std::vector<std::pair<int, game::LevelData>> out;
    const int count = static_cast<int>(game::LevelList::levels().size());
    for (int n = 1; n <= count; ++n)
    {
        std::optional<game::LevelData> record = game::LevelData::Create(game::LevelList::Text(n).value_or(""));
        EXPECT_TRUE(record) << "level " << n << " does not parse";
        if (record)
        {
            out.emplace_back(n, std::move(*record));
        }
    }
    return out;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One object as the layout sees it: the sets' looks of the same thing
// (a brick of any set, ice or steel spikes, fire of a brazier or a vent)
// are one thing, and an icicle is a spike hanging upside down.
std::string LayoutKey(const game::LevelObjectData& o)
{
    std::string path = o.path;
    float turn = o.rot.z;
    if (StartsWith(path, "Bricks/Level"))
    {
        path = "Bricks/" + path.substr(path.find('/', 7) + 1);
    }
    else if (path == "Traps/IceSpike")
    {
        path = "Traps/Spike";
    }
    else if (path == "Traps/Icicle")
    {
        path = "Traps/Spike";
        turn += 180.0f;
    }
    else if (path == "Traps/LavaFire")
    {
        path = "Traps/Fire";
    }
    char key[256];
    std::snprintf(key, sizeof key, "%s %.2f %.2f %.0f %.0f %.2f %.2f %.2f %.2f %d", path.c_str(), o.pos.x, o.pos.y,
                  std::fmod(o.rot.y + 360.0f, 360.0f), std::fmod(turn + 360.0f, 360.0f), o.scale.x, o.scale.y,
                  o.target.x, o.target.y, static_cast<int>(o.movingMode));
    return key;
}

struct Box
{
    float left, bottom, right, top;

    bool Overlaps(const Box& o) const
    {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    Box Grown(const Box& o) const
    {
        return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right), std::max(top, o.top)};
    }
};

Box Around(float x, float y, float halfWidth, float halfHeight)
{
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

// Where an object can be: its picture, and for a walking or flying trap the
// whole of its path (a walker's patrol, a flyer's line or circle).
Box Reach(const game::LevelObjectData& o)
{
    const float x = o.pos.x;
    const float y = o.pos.y;
    Box box = Around(x, y, 0.36f, 0.36f);
    if (o.path == "Items/Door")
    {
        box = Around(x, y, 0.5f, 0.72f);
    }
    else if (o.path == "Items/Treasure")
    {
        box = Around(x, y, 0.6f, 0.6f);
    }
    const bool mirrored = std::fabs(std::fmod(o.rot.y + 360.0f, 360.0f) - 180.0f) < 1.0f;
    const float tx = mirrored ? -o.target.x : o.target.x;
    if (o.path == "Traps/Walker")
    {
        box = box.Grown(Around(x + tx, y, 0.36f, 0.36f));
    }
    else if (o.path == "Traps/Bat" || o.path == "Traps/Saw")
    {
        if (o.movingMode == game::MovingMode::CIRCULAR)
        {
            const float r = std::hypot(o.target.x, o.target.y) / 2.0f + 0.36f;
            box = box.Grown(Around(x + tx / 2.0f, y + o.target.y / 2.0f, r, r));
        }
        else
        {
            box = box.Grown(Around(x + tx, y + o.target.y, 0.36f, 0.36f));
        }
    }
    return box;
}

} // namespace

// A level whose replay needs no tap after the start, or that the start tap
// alone wins, is no decision at all.
TEST(BuiltInLevelsTest, EveryLevelAsksForATapAfterTheStart)
{
    testing_support::LogCapture log;
    const auto levels = BuiltInLevels();
    ASSERT_FALSE(levels.empty());
    for (const auto& [n, record] : levels)
    {
        SCOPED_TRACE("level " + std::to_string(n));
        std::optional<Replay> replay = ShippedReplay(n);
        if (!replay)
        {
            ADD_FAILURE() << "no replay";
            continue;
        }
        EXPECT_GE(replay->taps.size(), 2u) << "no tap after the start";
        Replay startOnly;
        startOnly.taps.push_back(replay->taps.front());
        PlayableLevel level;
        level.builtIn = n;
        SolverTrial alone = SolverTrial::Run(level, startOnly, 60 * 60);
        EXPECT_FALSE(alone.won()) << "won by the start tap alone";
    }
}

TEST(BuiltInLevelsTest, NoTwoLevelsShareALayout)
{
    testing_support::LogCapture log;
    std::map<std::vector<std::string>, int> seen;
    for (const auto& [n, record] : BuiltInLevels())
    {
        std::vector<std::string> layout;
        for (const game::LevelObjectData& o : record.objects)
        {
            layout.push_back(LayoutKey(o));
        }
        std::sort(layout.begin(), layout.end());
        auto [at, fresh] = seen.emplace(layout, n);
        EXPECT_TRUE(fresh) << "level " << n << " has the layout of level " << at->second;
    }
}

// The play scene's HUD in world units (the camera shows x -6.4 to 6.4 and
// y -3.6 to 3.6): the bar of level, lives and gems at the top left and the
// two round buttons at the top right, as the play scene lays them out on
// its 1280 x 720 canvas. Bricks are the frame of the level and may run under
// it; no trap, goal, or trap's path may.
TEST(BuiltInLevelsTest, NothingToTouchSitsUnderTheHud)
{
    testing_support::LogCapture log;
    const Box hud[] = {{-6.25f, 2.66f, -2.25f, 3.5f}, {4.39f, 2.64f, 6.21f, 3.56f}};
    for (const auto& [n, record] : BuiltInLevels())
    {
        for (const game::LevelObjectData& o : record.objects)
        {
            if (StartsWith(o.path, "Bricks/"))
            {
                continue;
            }
            const Box reach = Reach(o);
            for (const Box& h : hud)
            {
                EXPECT_FALSE(reach.Overlaps(h)) << "level " << n << ": " << o.path << " at " << o.pos.x << ", "
                                                << o.pos.y << " reaches under the HUD";
            }
        }
    }
}
