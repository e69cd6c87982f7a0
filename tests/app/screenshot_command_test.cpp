// `quarrapin screenshot`'s arguments for the map: the door it unlocks, and
// one clear reason for a value it cannot use.
#include "app/screenshot_command.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ScreenshotArgsTest, TheMapsUnlockIsReadAsAWholeNumber)
{
    ScreenshotOptions o;
    std::string error;
    ASSERT_TRUE(ParseScreenshotArgs({"MapSelector", "out.png", "--unlock", "91", "--frame", "90"}, o, error)) << error;
    EXPECT_EQ(o.scene, "MapSelector");
    EXPECT_EQ(o.unlock, 91);
    EXPECT_EQ(o.frames, 90);

    for (const char* bad : {"x", "11a", ""})
    {
        ScreenshotOptions refused;
        EXPECT_FALSE(ParseScreenshotArgs({"MapSelector", "out.png", "--unlock", bad}, refused, error)) << bad;
        EXPECT_EQ(error.rfind("--unlock needs a whole number", 0), 0u) << error;
    }
    EXPECT_FALSE(ParseScreenshotArgs({"MapSelector", "out.png", "--unlock"}, o, error));
    EXPECT_EQ(error, "--unlock needs a value");
}

} // namespace
