/*
 * Drives the level editor through a headless run: the harness loads the scene and steps frames,
 * touches are queued on the runtime's scripted input by frame number, and the editor's content is
 * read back from its singletons and from the runtime's objects. Queuing a touch changes nothing by
 * itself, so each gesture here steps until the script has no pending events and then three frames
 * more. Open or Load comes before the calls that read the editor or its panel, since those go
 * through the static instances. The remaining helpers build level records and decode texts without
 * needing a scene.
 */
#include "tests/support/editor_fixture.h"

#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/scripted_input.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/time.h"
#include "game/editor/level_editor.h"
#include "game/editor/level_object_controller.h"
#include "game/editor/level_object_entry.h"
#include "game/editor/object_control_panel.h"
#include "game/levels/scenes.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace testing_support
{

EditorFixture::EditorFixture(HarnessOptions options) : harness_(std::move(options))
{
}

game::LevelEditor& EditorFixture::editor()
{
    EXPECT_NE(game::LevelEditor::instance, nullptr);
    return *game::LevelEditor::instance;
}

game::ObjectControlPanel& EditorFixture::panel()
{
    EXPECT_NE(game::ObjectControlPanel::instance, nullptr);
    return *game::ObjectControlPanel::instance;
}

void EditorFixture::Open()
{
    harness_.LoadScene(game::Scenes::LEVEL_EDITOR);
    harness_.Step(3);
}

// Goes through the static LoadLevel, not through editor(), then steps three frames before the
// caller reads the result.
void EditorFixture::Load(const game::LevelData& data)
{
    game::LevelEditor::LoadLevel(std::optional<game::LevelData>(data));
    harness_.Step(3);
}

game::LevelData EditorFixture::Content()
{
    return editor().BuildLevelData();
}

std::vector<game::LevelObjectController*> EditorFixture::Placed()
{
    std::vector<game::LevelObjectController*> out;
    for (engine::GameObject* o : harness_.runtime().Objects())
    {
        // Objects without the controller are passed over, and so are those hidden by themselves or
        // by a parent, because activeInHierarchy looks at the whole chain.
        if (auto* c = o->GetComponent<game::LevelObjectController>(); c && o->activeInHierarchy())
        {
            out.push_back(c);
        }
    }
    return out;
}

// Searches a fresh Placed() list on each call, so hidden objects are not found. With duplicates of
// one path the earliest wins, and no match gives nullptr.
game::LevelObjectController* EditorFixture::Find(const std::string& path)
{
    for (game::LevelObjectController* c : Placed())
    {
        if (c->GetObjectData().path == path)
        {
            return c;
        }
    }
    return nullptr;
}

// World y grows upward and screen y downward, hence the minus. The door of Level() at (-5.4,
// -2.16) lands on pixel (100, 576): 640 - 540 and 360 + 216. This must agree with the camera of
// the editor scene, or touches miss their objects.
engine::Vec2 EditorFixture::ToScreen(engine::Vec3 world)
{
    // The editor's camera: 100 pixels a unit, the origin in the middle of 1280 x 720.
    return {640.0f + world.x * 100.0f, 360.0f - world.y * 100.0f};
}

// Gives every event its own frame. A path of two points started at frame 10 presses at 10, moves
// at 11 and 12 and releases at 13. The wait is capped at 200 frames, so a path has to be short
// enough to finish within them.
void EditorFixture::Drag(engine::Vec3 from, const std::vector<engine::Vec3>& path)
{
    auto& script = engine::ScriptedInput::Of(harness_.runtime());
    long frame = engine::Time::frameCount();
    script.Press(0, ToScreen(from), frame);
    for (const engine::Vec3& p : path)
    {
        script.Move(0, ToScreen(p), ++frame);
    }
    script.Release(0, ++frame);
    harness_.StepUntil([&script] { return script.pending() == 0; }, 200);
    harness_.Step(3);
}

void EditorFixture::Tap(engine::Vec3 at)
{
    // With no points between, the release comes one frame after the press, at the same place.
    Drag(at, {});
}

void EditorFixture::TapWidget(const std::string& name)
{
    engine::GameObject* o = harness_.runtime().Find(name);
    // A fatal assertion in a void function returns from this function only; the calling test
    // carries on with the failure recorded.
    ASSERT_NE(o, nullptr) << name;
    TapWidget(*o);
}

void EditorFixture::TapWidget(const engine::GameObject& widget)
{
    auto* rect = widget.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << widget.name();
    const engine::RectF r = rect->screenRect();
    auto& script = engine::ScriptedInput::Of(harness_.runtime());
    // The rectangle is already in screen pixels, so ToScreen is not applied. A rectangle at x 100
    // with width 50 is tapped at x 125.
    script.Tap({r.x + r.width / 2.0f, r.y + r.height / 2.0f}, engine::Time::frameCount(), 1);
    harness_.StepUntil([&script] { return script.pending() == 0; }, 20);
    harness_.Step(3);
}

engine::GameObject* EditorFixture::PaletteEntry(const std::string& dialog, const std::string& templatePath)
{
    engine::GameObject* root = harness_.runtime().Find(dialog);
    if (!root)
    {
        return nullptr;
    }
    for (game::LevelObjectEntry* e : root->GetComponentsInChildren<game::LevelObjectEntry>())
    {
        if (e->templateRef().path == templatePath)
        {
            // The match is made on the entry, but the pointer returned is the "Card" widget below
            // it, ready to be given to TapWidget.
            return AppHarness::FindWidget(e->gameObject(), "Card");
        }
    }
    return nullptr;
}

std::string EditorFixture::ReadAll(const std::filesystem::path& file)
{
    engine::FileRead read = engine::ReadRegularFile(file, 1u << 22);
    // A failed read gives a marker text, so a comparison shows the failure and does not mistake it
    // for an empty file.
    return read.ok() ? read.text : "<unreadable>";
}

std::string EditorFixture::MailBody(const std::string& url)
{
    const size_t at = url.find("&body=");
    // The 6 is the length of "&body=". From "?subject=x&body=Hi%20you" this keeps "Hi%20you",
    // which decodes to "Hi you". The body has to be the last parameter, since everything after the
    // marker is taken.
    const std::string escaped = at == std::string::npos ? "" : url.substr(at + 6);
    CURL* curl = curl_easy_init();
    int length = 0;
    char* out = curl_easy_unescape(curl, escaped.c_str(), static_cast<int>(escaped.size()), &length);
    // Built with the decoded length, so a %00 in the body does not cut the text short. The buffer
    // belongs to curl and is copied before curl_free.
    std::string text(out, static_cast<size_t>(length));
    curl_free(out);
    curl_easy_cleanup(curl);
    return text;
}

std::filesystem::path EditorFixture::DataFolder() const
{
    return harness_.dataDir() / game::LevelEditor::DATA_FOLDER;
}

game::LevelObjectData EditorFixture::Entry(const std::string& path, engine::Vec3 pos, engine::Vec3 target,
                                           int movingMode)
{
    game::LevelObjectData e;
    e.path = path;
    e.pos = pos;
    e.scale = {1.0f, 1.0f, 1.0f};
    e.target = target;
    // The number is cast without a range check, so the caller passes a value of the enum.
    e.movingMode = static_cast<game::MovingMode>(movingMode);
    return e;
}

// The door is at index 0, the treasure at 1, and the extras keep their order from index 2.
game::LevelData EditorFixture::Level(std::vector<game::LevelObjectData> extra)
{
    game::LevelData d;
    d.background = game::LevelEditor::DEFAULT_BACKGROUND;
    d.objects.push_back(Entry("Items/Door", {-5.4f, -2.16f, 0.0f}));
    d.objects.push_back(Entry("Items/Treasure", {4.68f, -2.28f, 0.0f}));
    for (auto& e : extra)
    {
        d.objects.push_back(std::move(e));
    }
    return d;
}

} // namespace testing_support
