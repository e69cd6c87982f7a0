// The main menu's promotional banner. How often a visit asks for one, and
// that the default build asks for nothing; then, against a real HTTP server
// on 127.0.0.1 through the real HTTP client: a good reply shows the served
// picture and the banner opens its link, and every fault (an error code, a
// reply that is no record, an empty body, a 404, a server that stalls past
// the timeout, a 50 MB body, a picture that is no picture or too large, an
// address that is not http or https) shows no banner and leaves the menu
// working. While the service stalls the menu goes on frame after frame, and
// leaving the menu ends the routine and its request.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/net/curl/curl_http_client.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/render/image.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "game/levels/scenes.h"
#include "game/state/attributes.h"
#include "game/state/strings.h"
#include "game/ui/banner_dialog.h"
#include "game/ui/main_menu.h"
#include "tests/support/local_http_server.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace
{
using game::Attributes;
using game::MainMenu;
using testing_support::AppHarness;
using testing_support::LocalHttpServer;
using testing_support::MenuScene;

const std::string SERVICE_URL = "http://banner.example/" + std::string(game::Strings::BANNER_PATH);

TEST(MenuBannerTest, TheDefaultBuildAsksForNothing)
{
    AppHarness h;
    MenuScene menu{h};
    MainMenu::bannerChance = 100;
    ASSERT_TRUE(MainMenu::bannerBaseUrl.empty()) << "the build names no banner service";
    menu.Open();
    EXPECT_EQ(h.log().Count("Show banner"), 1);
    EXPECT_TRUE(h.http().requested().empty());
    EXPECT_FALSE(menu.menu().IsBannerLoading());
}

TEST(MenuBannerTest, AboutThreeVisitsInTenAskTheServiceForABanner)
{
    AppHarness h;
    MenuScene menu{h};
    MainMenu::bannerBaseUrl = "http://banner.example";
    constexpr int VISITS = 200;
    for (int i = 0; i < VISITS; ++i)
    {
        menu.Open();
    }
    const auto& asked = h.http().requested();
    EXPECT_GT(asked.size(), VISITS * 2 / 10);
    EXPECT_LT(asked.size(), VISITS * 4 / 10);
    for (const std::string& url : asked)
    {
        EXPECT_EQ(url, SERVICE_URL) << "a / joins the base and the path";
    }
    EXPECT_EQ(h.log().Count("Show banner"), static_cast<int>(asked.size()));
}

// The banner service and its pictures. Each case's reply is served under its
// own base address: /CASE/orvelservices?...
class BannerServer
{
  public:
    using Reply = std::function<void(BannerServer&, httplib::Response&)>;

    BannerServer()
    {
        testing_support::TempDir dir;
        const auto file = dir.path() / "banner.png";
        EXPECT_TRUE(engine::SavePng(engine::Image(64, 32, 0xffe0a020u), file));
        std::ifstream in(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

        httplib::Server& s = local.server();
        s.Get(R"(/(\w+)/orvelservices)", [this](const httplib::Request& q, httplib::Response& r) {
            query = q.params;
            auto it = replies.find(q.matches[1]);
            if (it == replies.end())
            {
                r.status = 404;
                return;
            }
            it->second(*this, r);
        });
        s.Get("/pictures/banner.png", [this](const httplib::Request&, httplib::Response& r) {
            ++pictureRequests;
            r.set_content(png, "image/png");
        });
        s.Get("/pictures/page.html", [this](const httplib::Request&, httplib::Response& r) {
            ++pictureRequests;
            r.set_content("<html>no picture here</html>", "text/html");
        });
        s.Get("/pictures/gone.png", [this](const httplib::Request&, httplib::Response& r) {
            ++pictureRequests;
            r.status = 404;
        });
        // A few bytes that declare a picture of 60000 × 50000 pixels.
        s.Get("/pictures/huge.png", [this](const httplib::Request&, httplib::Response& r) {
            ++pictureRequests;
            std::string header = png.substr(0, 16) + std::string("\x00\x00\xea\x60\x00\x00\xc3\x50", 8);
            r.set_content(header + std::string(1000, '\0'), "image/png");
        });
        EXPECT_TRUE(local.Start());
    }

    // A reply naming `picture` and `link`.
    static std::string Record(int error, const std::string& picture, const std::string& link)
    {
        return R"({"result":")" + std::string(error == 0 ? "SUCCESS" : "FAIL") + R"(","error":)" +
               std::to_string(error) + R"(,"url_store":")" + link + R"(","content":")" + picture + R"("})";
    }
    std::string Picture(const std::string& name) const
    {
        return local.Url("/pictures/" + name);
    }
    std::string Base(const std::string& name) const
    {
        return local.Url("/" + name + "/");
    }

    LocalHttpServer local;
    std::string png;
    std::map<std::string, Reply> replies;
    httplib::Params query;
    std::atomic<int> pictureRequests{0};
};

class MenuBannerServerTest : public ::testing::Test
{
  protected:
    MenuBannerServerTest()
    {
        // The desktop's limits, with a short total timeout so a stalled reply ends soon.
        engine::CurlHttpClient::Limits limits;
        limits.totalTimeoutMs = 300;
        curl = std::make_unique<engine::CurlHttpClient>(limits);
        h.services().Set<engine::HttpClient>(curl.get());
        MainMenu::bannerChance = 100;
        menu.TutorialSeen();
    }
    // Opens the menu for the banner of `name` and steps until its routine has ended; whether it did.
    bool OpenAndWait(const std::string& name)
    {
        MainMenu::bannerBaseUrl = server.Base(name);
        menu.Open();
        EXPECT_TRUE(menu.menu().IsBannerLoading()) << "the routine waits for its replies";
        return h.StepUntil([&] { return !menu.menu().IsBannerLoading(); }, 5'000'000);
    }
    game::BannerDialog& Banner()
    {
        return *menu.menu().banner;
    }
    // The gem machine pays and the shop opens.
    void ExpectTheMenuWorks()
    {
        int gems = Attributes::gems();
        menu.Click("GemMachine");
        EXPECT_EQ(Attributes::gems(), gems + 5);
        menu.OpenShop();
        EXPECT_TRUE(menu.Shown("ShopDialog"));
    }

    AppHarness h;
    MenuScene menu{h};
    BannerServer server;
    std::unique_ptr<engine::CurlHttpClient> curl;
};

TEST_F(MenuBannerServerTest, AGoodReplyShowsTheServedPictureAndATapOpensItsLink)
{
    server.replies["good"] = [](BannerServer& s, httplib::Response& r) {
        r.set_content(BannerServer::Record(0, s.Picture("banner.png"), "https://store.example/quarrapin"),
                      "application/json");
    };
    ASSERT_TRUE(OpenAndWait("good"));
    EXPECT_EQ(server.query.find("method")->second, "getAdsApp");
    EXPECT_EQ(server.query.find("device")->second, "google_play");
    EXPECT_EQ(server.query.find("name_app")->second, "quarrapin");
    ASSERT_TRUE(Banner().isOpen());
    EXPECT_EQ(Banner().image->sprite, MainMenu::BANNER_SPRITE);
    const engine::Sprite* picture = engine::SpriteLibrary::Find(MainMenu::BANNER_SPRITE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image.width, 64);
    EXPECT_EQ(picture->image.height, 32);
    EXPECT_EQ(picture->image.At(10, 10), 0xffe0a020u) << "the served picture";

    h.Step(30);
    menu.Click("BannerDialog/Picture");
    EXPECT_EQ(h.urls().links(), (std::vector<std::string>{"https://store.example/quarrapin"}));
    // The back key closes the banner, and asks nothing.
    engine::ScriptedInput::Of(h.runtime()).Back(engine::Time::frameCount());
    h.Step(30);
    EXPECT_FALSE(Banner().isOpen());
    EXPECT_EQ(game::Dialog::Front(), nullptr) << "no Quit ? question";
    ExpectTheMenuWorks();
}

struct FaultCase
{
    const char* name;
    BannerServer::Reply reply;
    // Whether the routine gets as far as asking for the picture.
    bool picture;
    // A line the fault is logged with, or none (the faults the service itself makes pass in silence).
    const char* logged;
};

class MenuBannerFaultTest : public MenuBannerServerTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(MenuBannerFaultTest, ShowsNoBannerAndLeavesTheMenuWorking)
{
    const FaultCase& c = GetParam();
    server.replies[c.name] = c.reply;
    ASSERT_TRUE(OpenAndWait(c.name)) << "the routine ends";
    h.Step(5);
    EXPECT_FALSE(Banner().isOpen());
    EXPECT_TRUE(h.urls().links().empty());
    EXPECT_EQ(server.pictureRequests, c.picture ? 1 : 0);
    int warned = 0;
    for (const auto& line : h.log().lines())
    {
        warned += line.text.rfind("No banner", 0) == 0;
    }
    if (c.logged)
    {
        EXPECT_EQ(warned, 1) << h.log().Dump();
        EXPECT_TRUE(h.log().Contains(c.logged)) << h.log().Dump();
    }
    else
    {
        EXPECT_EQ(warned, 0) << h.log().Dump();
    }
    ExpectTheMenuWorks();
}

void Json(httplib::Response& r, const std::string& body)
{
    r.set_content(body, "application/json");
}

const FaultCase FAULTS[] = {
    {"error1",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(1, s.Picture("banner.png"), "https://store.example"));
     },
     false, nullptr},
    {"badjson", [](BannerServer&, httplib::Response& r) { Json(r, R"({"error":0,"content":)"); }, false, nullptr},
    {"emptybody", [](BannerServer&, httplib::Response& r) { Json(r, ""); }, false, nullptr},
    {"status404",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("banner.png"), "https://store.example"));
         r.status = 404;
     },
     false, nullptr},
    {"stall",
     [](BannerServer& s, httplib::Response& r) {
         s.local.Stall();
         Json(r, BannerServer::Record(0, s.Picture("banner.png"), "https://store.example"));
     },
     false, nullptr},
    {"fiftymegabytes",
     [](BannerServer&, httplib::Response& r) { LocalHttpServer::Stream(r, 50u * 1024 * 1024, "application/json"); },
     false, nullptr},
    {"notapicture",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("page.html"), "https://store.example"));
     },
     true, "is not a PNG, JPEG or BMP picture"},
    {"picturetoolarge",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("huge.png"), "https://store.example"));
     },
     true, "is not a PNG, JPEG or BMP picture of at most 2048 pixels a side"},
    // A picture that does not come makes no banner (not an empty one).
    {"picturemissing",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("gone.png"), "https://store.example"));
     },
     true, nullptr},
    {"filelink",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("banner.png"), "file:///etc/passwd"));
     },
     false, "its link \"file:///etc/passwd\" is not an http or https address"},
    {"scriptlink",
     [](BannerServer& s, httplib::Response& r) {
         Json(r, BannerServer::Record(0, s.Picture("banner.png"), "javascript:alert(1)"));
     },
     false, "its link \"javascript:alert(1)\" is not an http or https address"},
    {"filepicture",
     [](BannerServer&, httplib::Response& r) {
         Json(r, BannerServer::Record(0, "file:///etc/hostname", "https://store.example"));
     },
     false, "its picture \"file:///etc/hostname\" is not an http or https address"},
};

INSTANTIATE_TEST_SUITE_P(Faults, MenuBannerFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBannerServerTest, WhileTheServiceStallsTheMenuGoesOnAndLeavingItEndsTheRequest)
{
    // A long timeout: the reply is still outstanding all through the test.
    curl = std::make_unique<engine::CurlHttpClient>(engine::CurlHttpClient::Limits{});
    h.services().Set<engine::HttpClient>(curl.get());
    server.replies["held"] = [](BannerServer& s, httplib::Response& r) {
        s.local.Stall();
        Json(r, BannerServer::Record(0, s.Picture("banner.png"), "https://store.example"));
    };
    MainMenu::bannerBaseUrl = server.Base("held");
    menu.Open();
    ASSERT_TRUE(h.StepUntil([&] { return server.local.stalled(); }, 5'000'000)) << "the request reaches the server";

    // Every frame below ran while the server held its reply: none of them waited for it.
    ExpectTheMenuWorks();
    EXPECT_TRUE(menu.menu().IsBannerLoading());
    EXPECT_TRUE(server.local.stalled());
    EXPECT_EQ(curl->transfers(), 1u);

    game::Scenes::Load(game::Scenes::MAP_SCENE);
    ASSERT_TRUE(h.StepUntilSceneChange(5));
    h.Step();
    EXPECT_EQ(curl->transfers(), 0u) << "the request went with the menu";
    server.local.Release();
}

} // namespace
