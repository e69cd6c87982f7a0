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
#include <iomanip>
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

constexpr float CELL = 0.72f;
// The centre of the editor's bottom-left cell.
constexpr float GRID_LEFT = -6.12f;
constexpr float GRID_BOTTOM = -3.24f;

// How far `value` lies from the grid line of `origin` plus whole cells, as
// the shortest distance either way (so a half cell above is a half cell below).
float OffGrid(float value, float origin, float expected)
{
    const float cells = (value - origin - expected) / CELL;
    return std::fabs(cells - std::round(cells)) * CELL;
}

// Where each object sits in its cell when the editor places it: the
// template's own offsets. A wall gun stands 0.6 out from its wall's face
// and a gun in a shaft at its cell's centre.
struct CellOffset
{
    std::vector<float> x;
    float y;
};

CellOffset OffsetOf(const std::string& path)
{
    static const std::map<std::string, CellOffset> offsets = {
        {"Items/Door", {{0.0f}, 0.36f}},        {"Items/Treasure", {{0.0f}, 0.24f}},
        {"Traps/Fire", {{0.0f}, 0.18f}},        {"Traps/LavaFire", {{0.0f}, 0.18f}},
        {"Traps/Walker", {{0.0f}, -0.01f}},     {"Traps/Bomb", {{0.0f}, -0.06f}},
        {"Traps/RollingSaw", {{0.0f}, -0.06f}}, {"Traps/Turret", {{0.0f}, 0.12f}},
        {"Traps/BlowGun", {{0.0f}, 0.02f}},     {"Traps/Gun", {{0.0f, 0.24f, -0.24f}, 0.0f}},
    };
    auto it = offsets.find(path);
    return it == offsets.end() ? CellOffset{{0.0f}, 0.0f} : it->second;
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

// A level is built on the editor's grid: an object between cells is one
// that was nudged by hand and reads as out of line. Four objects of the
// first twenty levels shipped between cells before this check and are
// kept where their replays were made.
TEST(BuiltInLevelsTest, EverythingSitsOnTheGrid)
{
    testing_support::LogCapture log;
    const std::vector<std::pair<int, std::string>> shippedOffGrid = {
        {14, "Traps/Saw"}, {18, "Traps/SwoopingBat"}, {19, "Items/Treasure"}, {20, "Traps/Saw"}};
    for (const auto& [n, record] : BuiltInLevels())
    {
        for (const game::LevelObjectData& o : record.objects)
        {
            if (std::find(shippedOffGrid.begin(), shippedOffGrid.end(), std::make_pair(n, o.path)) !=
                shippedOffGrid.end())
            {
                continue;
            }
            const CellOffset offset = OffsetOf(o.path);
            float dx = CELL;
            for (float x : offset.x)
            {
                dx = std::min(dx, OffGrid(o.pos.x, GRID_LEFT, x));
            }
            const float dy = OffGrid(o.pos.y, GRID_BOTTOM, offset.y);
            EXPECT_TRUE(dx < 0.005f && dy < 0.005f)
                << "level " << n << ": " << o.path << " at " << std::fixed << std::setprecision(2) << o.pos.x << ", "
                << o.pos.y << " is off the grid";
        }
    }
}
