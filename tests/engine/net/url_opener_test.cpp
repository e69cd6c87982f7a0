// Links that open and links that are refused, whoever asks: only http, https and mailto go to the platform.
#include "engine/net/url_opener.h"

#include "engine/platform/headless/headless_url_opener.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs a table of links through IsOpenable and through Open on a headless opener and expects the
// same verdict from both. An accepted link must reach the opener's list without a log line; a
// refused one must stay off the list and leave a log line.
struct LinkCase
{
    const char* url;
    bool opens;
};

TEST(UrlOpenerTest, OnlyWebAndMailLinksReachThePlatform)
{
    const std::vector<LinkCase> cases = {
        {"https://example.com/banner", true},
        {"HTTP://example.com", true},
        {"mailto:levels@example.com?subject=Level", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"https:", false},
        {"https:example.com", false},
        {"http://", false},
        {"mailto:", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/\nSecond line", false},
    };
    for (const LinkCase& c : cases)
    {
        SCOPED_TRACE(c.url);
        testing_support::LogCapture log;
        engine::HeadlessUrlOpener opener;
        // The opener answers false until told otherwise, as the second test shows, so this is
        // needed for an accepted link to return true.
        opener.opens = true;
        EXPECT_EQ(engine::UrlOpener::IsOpenable(c.url), c.opens);
        EXPECT_EQ(opener.Open(c.url), c.opens);
        EXPECT_EQ(opener.links(), c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        // A refusal says so once, on one line.
        EXPECT_EQ(log.lines().size(), c.opens ? 0u : 1u) << log.Dump();
        if (!c.opens)
        {
            // The last row has a line break inside the link, and the logged refusal must not carry
            // it over.
            EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
        }
    }
}

TEST(UrlOpenerTest, AHeadlessRunRecordsTheLinkAndSaysNothingOpened)
{
    engine::HeadlessUrlOpener opener;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_EQ(opener.links(), std::vector<std::string>{"https://example.com"});
}

} // namespace
