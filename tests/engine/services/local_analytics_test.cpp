// The local analytics file keeps the latest reports within its bound, however long the game runs.
#include "engine/services/local_analytics.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A last line without a newline is counted too, and a file that cannot be opened gives 0.
int Lines(const fs::path& file)
{
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++n;
    }
    return n;
}

std::string LastLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);)
    {
        last = line;
    }
    return last;
}

TEST(LocalAnalyticsTest, TheFileRotatesAtItsBoundAndKeepsTheLatestReports)
{
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "analytics.jsonl";
    const fs::path previous = dir.path() / "analytics.jsonl.1";
    // A small part of the 500 reports fills 2000 bytes, so the file has to rotate over and over
    // during the loop.
    constexpr std::uintmax_t BOUND = 2000;
    engine::LocalAnalytics analytics(file, BOUND);
    for (int i = 0; i < 500; ++i)
    {
        analytics.LogEvent("GamePlay", "Complete level " + std::to_string(i), std::nullopt);
        // Checked after every report, since an overshoot could be hidden by the next rotation.
        ASSERT_LE(fs::file_size(file), BOUND) << "after report " << i;
    }
    ASSERT_TRUE(fs::exists(previous));
    EXPECT_LE(fs::file_size(previous), BOUND);
    EXPECT_NE(LastLine(file).find("\"Complete level 499\""), std::string::npos) << LastLine(file);
    // The two files hold the latest reports, one after the other.
    EXPECT_GT(Lines(file) + Lines(previous), 20);
    // Only the current file and the one before it may exist; older ones must not pile up as
    // rotations go on.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

} // namespace
