// The main menu's promotional banner: on some visits the menu asks the
// banner service for a banner, fetches the picture it names and shows it in
// the banner dialog. Everything comes from outside, so each step is checked
// and any fault ends the routine with no banner: only http and https
// addresses are fetched and opened, the reply and the picture are bounded
// (the HTTP client's timeouts, size cap and redirect limit, then the limits
// here), and a picture is decoded only when its header declares a size the
// menu can show. The routine never waits inside a frame: it resumes when a
// reply has come, and it ends with the menu.
#include "game/ui/main_menu.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "engine/net/url_opener.h"
#include "engine/render/image.h"
#include "engine/render/sprite_library.h"
#include "game/state/strings.h"
#include "game/ui/banner_dialog.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace game
{
namespace
{
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// An http or https address with a host part (no file, script or other link).
bool IsWebLink(std::string_view url)
{
    return engine::UrlOpener::IsOpenable(url) &&
           (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"));
}

// A log line may show an address from outside: cut short, and no control characters.
std::string Shown(std::string_view url)
{
    std::string shown(url.substr(0, 120));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }, '?');
    return shown;
}

// Waits for the reply to one GET; the request is dropped (cancelled) with the routine.
struct Fetch
{
    std::optional<engine::HttpResponse> reply;
    engine::HttpRequest request;

    void Start(engine::HttpClient& http, const std::string& url)
    {
        reply.reset();
        request = http.Get(url, [this](const engine::HttpResponse& r) { reply = r; });
    }
    engine::WaitUntil Done()
    {
        return engine::WaitUntil{[this] { return reply.has_value(); }};
    }
};

// Marks the routine as running for as long as it lives.
struct LoadingFlag
{
    LoadingFlag(bool& flag, std::weak_ptr<const bool> alive) : flag(flag), alive(std::move(alive))
    {
        flag = true;
    }
    ~LoadingFlag()
    {
        if (!alive.expired())
        {
            flag = false;
        }
    }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
    bool& flag;
    std::weak_ptr<const bool> alive;
};
} // namespace

const std::string MainMenu::BANNER_BASE_URL = QUARRAPIN_BANNER_BASE_URL;
std::string MainMenu::bannerBaseUrl = MainMenu::BANNER_BASE_URL;

std::string MainMenu::BannerUrl()
{
    std::string base = bannerBaseUrl;
    if (!base.empty() && base.back() != '/')
    {
        base += '/';
    }
    return base + Strings::BANNER_PATH;
}

void MainMenu::ShowBanner()
{
    if (engine::Random::Range(0, 100) < bannerChance)
    {
        StartRoutine(LoadBannerFromUrl());
    }
}

engine::Routine MainMenu::LoadBannerFromUrl()
{
    LoadingFlag loading(bannerLoading, AliveToken());
    engine::Log::Info("Show banner");
    // The default build names no banner service: nothing is asked for.
    if (bannerBaseUrl.empty())
    {
        co_return;
    }
    const std::string url = BannerUrl();
    engine::HttpClient* http = engine::ServiceOf<engine::HttpClient>(*this);
    if (!IsWebLink(url))
    {
        engine::Log::Warning("No banner: the banner service \"" + Shown(url) + "\" is not an http or https address");
        co_return;
    }
    if (!http)
    {
        co_return;
    }

    // The reply: a record with no error, a picture to fetch and a link to open.
    Fetch fetch;
    fetch.Start(*http, url);
    co_await fetch.Done();
    if (!fetch.reply->ok() || fetch.reply->body.size() > MAX_REPLY_BYTES)
    {
        co_return;
    }
    std::optional<JsonBanner> record = JsonBanner::Read(fetch.reply->body);
    if (!record || record->error != JsonBanner::ERROR_SUCCESS)
    {
        co_return;
    }
    if (!IsWebLink(record->content))
    {
        engine::Log::Warning("No banner: its picture \"" + Shown(record->content) +
                             "\" is not an http or https address");
        co_return;
    }
    if (!IsWebLink(record->url_store))
    {
        engine::Log::Warning("No banner: its link \"" + Shown(record->url_store) +
                             "\" is not an http or https address");
        co_return;
    }
    const std::string link = record->url_store;

    // The picture: a banner with a picture that failed to come or to decode is no banner.
    fetch.Start(*http, record->content);
    co_await fetch.Done();
    if (!fetch.reply->ok())
    {
        co_return;
    }
    const std::string& body = fetch.reply->body;
    // Refused by its declared size before anything is decoded: decoding is done within one frame.
    std::optional<engine::ImageSize> declared = engine::ReadImageSize(body.data(), body.size());
    if (!declared || declared->width < 1 || declared->height < 1 || declared->width > MAX_PICTURE_SIDE ||
        declared->height > MAX_PICTURE_SIDE)
    {
        engine::Log::Warning("No banner: its picture is not a PNG, JPEG or BMP picture of at most " +
                             std::to_string(MAX_PICTURE_SIDE) + " pixels a side");
        co_return;
    }
    std::optional<engine::Image> picture = engine::DecodeImage(body.data(), body.size());
    if (!picture || picture->empty())
    {
        co_return;
    }
    // The whole picture, its pivot at the lower-left corner.
    engine::SpriteInfo info;
    info.pivotX = 0.0f;
    info.pivotY = 1.0f;
    engine::SpriteLibrary::Add(BANNER_SPRITE, std::move(*picture), info);
    if (BannerDialog* dialog = banner.get())
    {
        dialog->Load(link, BANNER_SPRITE);
    }
}

} // namespace game
