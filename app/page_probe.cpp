#include "app/page_probe.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/levels/level_manager.h"
#include "game/state/attributes.h"
#include "game/ui/tutorial_dialog.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace
{
std::function<void()>& FrameRunner()
{
    static std::function<void()> run;
    return run;
}

struct Timings
{
    long frames = 0;
    long shown = 0;
    double total = 0.0;
    double worst = 0.0;
    // performance.now() when the first picture was shown; negative until then.
    double firstShownAt = -1.0;
};

Timings& T()
{
    static Timings timings;
    return timings;
}

// Requests made through the run's HTTP client for the page's test, by the test's id, and their replies.
struct Fetches
{
    std::map<int, engine::HttpRequest> pending;
    nlohmann::json replies = nlohmann::json::object();
};

Fetches& F()
{
    static Fetches fetches;
    return fetches;
}

const char* Answer(const nlohmann::json& value)
{
    static std::string text;
    text = value.dump();
    return text.c_str();
}
} // namespace

namespace page_probe
{

void SetFrameRunner(std::function<void()> runFrame)
{
    FrameRunner() = std::move(runFrame);
}

void RecordFrame(double milliseconds, bool shown)
{
    Timings& t = T();
    ++t.frames;
    t.total += milliseconds;
    t.worst = std::max(t.worst, milliseconds);
    if (shown && t.shown++ == 0)
    {
        t.firstShownAt = emscripten_get_now();
    }
}

} // namespace page_probe

// {"frame", "scene", "level", "lives", "livesAtStart", "highest", "stars": [level 0..3], "touches" (fingers
//  down in the last frame), "tutorial" (the first-play tutorial shows), "framesShown",
//  "firstFrameMs", "frameMs": {"mean", "worst", "frames"}}
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarrapin_state()
{
    static int livesAtStart = -1;
    static std::string sceneWas;
    engine::Runtime& rt = engine::Runtime::Current();
    std::string scene = rt.scenes().activeSceneName();
    if (scene != sceneWas)
    {
        sceneWas = scene;
        livesAtStart = game::Attributes::lives();
    }
    const Timings& t = T();
    nlohmann::json stars = nlohmann::json::array();
    for (int level = 0; level <= 3; ++level)
    {
        stars.push_back(level > 0 ? game::Attributes::GetStars(level) : 0);
    }
    return Answer({{"frame", engine::Time::frameCount()},
                   {"scene", scene},
                   {"level", game::LevelManager::level},
                   {"lives", game::Attributes::lives()},
                   {"livesAtStart", livesAtStart},
                   {"highest", game::Attributes::highest_level()},
                   {"stars", stars},
                   {"touches", engine::Input::touchCount()},
                   {"tutorial", !rt.FindAll<game::TutorialDialog>().empty()},
                   {"framesShown", t.shown},
                   {"firstFrameMs", t.firstShownAt},
                   {"frameMs",
                    {{"mean", t.frames > 0 ? t.total / static_cast<double>(t.frames) : 0.0},
                     {"worst", t.worst},
                     {"frames", t.frames}}}});
}

// The named live widget's rectangle on the page in CSS pixels {"x", "y", "width", "height"}, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarrapin_widget(const char* name)
{
    for (engine::RectTransform* rect : engine::Runtime::Current().FindAll<engine::RectTransform>())
    {
        const engine::GameObject& o = rect->gameObject();
        if (o.name() == name && o.activeInHierarchy())
        {
            engine::RectF r = rect->screenRect();
            const float perCss = std::max(engine::Screen::pixelsPerPoint(), 0.01f);
            return Answer(
                {{"x", r.x / perCss}, {"y", r.y / perCss}, {"width", r.width / perCss}, {"height", r.height / perCss}});
        }
    }
    return Answer(nullptr);
}

// Step mode only: runs `frames` frames now; 0 when the page runs its own frames.
extern "C" EMSCRIPTEN_KEEPALIVE int quarrapin_step(int frames)
{
    if (!FrameRunner())
    {
        return 0;
    }
    for (int i = 0; i < frames; ++i)
    {
        FrameRunner()();
    }
    return 1;
}

// Starts a GET through the run's HTTP client (the page's fetch); its reply lands in quarrapin_fetched under
// `id` from the frame that hands it out. `cancel`: dropped at once, so no reply may ever land. 0 without a client.
extern "C" EMSCRIPTEN_KEEPALIVE int quarrapin_fetch(int id, const char* url, int cancel)
{
    auto* http = engine::Runtime::Current().services().Find<engine::HttpClient>();
    if (!http)
    {
        return 0;
    }
    engine::HttpRequest request = http->Get(url, [id](const engine::HttpResponse& r) {
        F().replies[std::to_string(id)] = {{"status", r.status},
                                           {"ok", r.ok()},
                                           {"error", r.error},
                                           {"size", r.body.size()},
                                           {"body", r.body.substr(0, 64)}};
        F().pending.erase(id);
    });
    if (!cancel)
    {
        F().pending[id] = std::move(request);
    }
    return 1;
}

// {"<id>": {"status", "ok", "error", "size", "body" (its first 64 bytes)}} of the replies handed out so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quarrapin_fetched()
{
    return Answer(F().replies);
}
