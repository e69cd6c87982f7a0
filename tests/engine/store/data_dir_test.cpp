/*
 * Checks the order in which the data dir is chosen, by driving three environment variables and the
 * dir set at run time through a table of cases. The fixture saves and clears all of them first, so
 * that nothing from the machine or the test run leaks into a case, and puts them back afterwards.
 * A case sets its inputs, and both DataDir and StoreFile must then follow the first usable one.
 */
#include "engine/store/data_dir.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
namespace
{

// Sets the variables that decide the data dir for one test and puts everything back afterwards.
class DataDirTest : public ::testing::Test
{
  protected:
    static constexpr const char* VARIABLES[] = {"QUARRAPIN_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override
    {
        for (const char* name : VARIABLES)
        {
            const char* value = std::getenv(name);
            // Copied into a string, because the pointer from getenv may no longer be valid once
            // the variable is changed.
            saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // A run's explicit dir (an Application sets one for its life) would answer before everything else.
        settings = DataDirSettings::Current();
        OverrideDataDir({});
        SetDataDir({});
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(VARIABLES); ++i)
        {
            if (saved[i])
            {
                setenv(VARIABLES[i], saved[i]->c_str(), 1);
            }
            else
            {
                unsetenv(VARIABLES[i]);
            }
        }
        settings.Restore();
    }

    // Filled in the order of VARIABLES, so index i belongs to the same variable in both. nullopt
    // means it was unset, which TearDown must tell apart from set but empty.
    std::vector<std::optional<std::string>> saved;
    DataDirSettings settings;
};

TEST_F(DataDirTest, FirstKnownPlaceWins)
{
    struct Case
    {
        const char* name;
        // In the input fields nullptr means not set, while "" sets the variable to an empty text.
        const char* environmentDir;
        const char* runtimeDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"environment over everything", "/srv/env dir", "/run/app", "/x", "/home/u", "/srv/env dir"},
        {"runtime over the fallbacks", nullptr, "/run/app", "/x", "/home/u", "/run/app"},
        {"empty environment is unset", "", "/run/app", "/x", "/home/u", "/run/app"},
        {"xdg data home", nullptr, nullptr, "/x", "/home/u", "/x/quarrapin"},
        {"relative xdg ignored", nullptr, nullptr, "rel", "/home/u", "/home/u/.local/share/quarrapin"},
        {"home", nullptr, nullptr, nullptr, "/home/u", "/home/u/.local/share/quarrapin"},
        {"nothing known", nullptr, nullptr, nullptr, nullptr, "quarrapin-data"},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto set = [](const char* name, const char* value) {
            if (value != nullptr)
            {
                setenv(name, value, 1);
            }
            else
            {
                unsetenv(name);
            }
        };
        set("QUARRAPIN_DATA_DIR", c.environmentDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // All four inputs are set anew in every case, so none carries over from the case before.
        SetDataDir(c.runtimeDir != nullptr ? std::filesystem::path(c.runtimeDir) : std::filesystem::path());
        EXPECT_EQ(DataDir(), std::filesystem::path(c.expected));
        EXPECT_EQ(StoreFile(), std::filesystem::path(c.expected) / "quarrapin.db");
    }
}

} // namespace
} // namespace engine
