// The banner service's reply read as a record: what reads, and what reads
// as nothing.
#include "game/ui/json_banner.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using game::JsonBanner;

// Feeds reply texts to JsonBanner::Read, which gives either a whole record or an empty optional,
// never a partly filled one for bad input. Unknown members such as "extra" are skipped and absent
// ones keep their defaults, but a known member of the wrong type rejects the whole text.
TEST(JsonBannerTest, ReadsTheFourMembersAndLeavesMissingOnesAtTheirDefaults)
{
    std::optional<JsonBanner> full = JsonBanner::Read(
        R"({"result":"SUCCESS","error":0,"url_store":"https://example.org/app","content":"https://example.org/b.png",)"
        R"("extra":[1,2]})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->result, "SUCCESS");
    EXPECT_EQ(full->error, JsonBanner::ERROR_SUCCESS);
    EXPECT_EQ(full->url_store, "https://example.org/app");
    EXPECT_EQ(full->content, "https://example.org/b.png");

    std::optional<JsonBanner> sparse = JsonBanner::Read(R"({"error":7})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->error, 7);
    EXPECT_TRUE(sparse->content.empty());
}

TEST(JsonBannerTest, TextThatIsNotTheRecordReadsAsNothing)
{
    // Balanced brackets 200,000 deep: reading them must end in a refusal rather than exhaust the
    // stack.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The two large numbers do not fit a 32-bit int; the second, 2^64 - 1, would turn into -1 if
    // it were simply narrowed.
    for (const std::string& text : {std::string(), std::string("not json"), std::string(R"({"error":0)"),
                                    std::string("[1,2]"), std::string("\"text\""), std::string(R"({"error":"0"})"),
                                    std::string(R"({"error":0.5})"), std::string(R"({"error":99999999999})"),
                                    std::string(R"({"error":18446744073709551615})"), std::string(R"({"content":3})"),
                                    std::string(R"({"url_store":null})"), deep})
    {
        EXPECT_FALSE(JsonBanner::Read(text)) << text.substr(0, 40);
    }
}

} // namespace
