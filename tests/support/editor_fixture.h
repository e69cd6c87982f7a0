#pragma once
// The level editor scene in a headless run, with a finger that presses,
// drags and releases at world points, and readers of the editor's content.
#include "engine/core/vec.h"
#include "game/levels/level_data.h"
#include "tests/support/app_harness.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace game
{
// Test failures show a record as its text.
inline void PrintTo(const LevelData& data, std::ostream* os)
{
    *os << data.ToJsonString();
}
class LevelEditor;
class LevelObjectController;
class ObjectControlPanel;
} // namespace game

namespace engine
{
class GameObject;
}

namespace testing_support
{

class EditorFixture
{
  public:
    explicit EditorFixture(HarnessOptions options = {});

    AppHarness& harness()
    {
        return harness_;
    }
    game::LevelEditor& editor();
    game::ObjectControlPanel& panel();

    // Loads the editor scene and lets it settle.
    void Open();
    // Replaces the content by a record, as loading a file does, and lets it settle.
    void Load(const game::LevelData& data);
    // The editor's content now.
    game::LevelData Content();
    // The placed objects, in record order.
    std::vector<game::LevelObjectController*> Placed();
    // The first placed object whose record path is `path`.
    game::LevelObjectController* Find(const std::string& path);

    static engine::Vec2 ToScreen(engine::Vec3 world);
    // A finger press at a world point, moves through `path`, release at its end; steps until done.
    void Drag(engine::Vec3 from, const std::vector<engine::Vec3>& path);
    void Tap(engine::Vec3 at);
    // A tap on a canvas widget by object name (its rectangle's centre).
    void TapWidget(const std::string& name);
    void TapWidget(const engine::GameObject& widget);
    // The palette entry of a dialog that makes `templatePath` (its card button), or nullptr.
    engine::GameObject* PaletteEntry(const std::string& dialog, const std::string& templatePath);
    void Step(int frames = 1)
    {
        harness_.Step(frames);
    }
    std::filesystem::path DataFolder() const;
    // A file's whole text ("<unreadable>" when it cannot be read).
    static std::string ReadAll(const std::filesystem::path& file);
    // The text a mail program reads from a mail link's body: a real URL decoder's answer.
    static std::string MailBody(const std::string& url);

    // One placed object's entry with the usual defaults.
    static game::LevelObjectData Entry(const std::string& path, engine::Vec3 pos, engine::Vec3 target = {},
                                       int movingMode = 0);
    // A record with the door and the treasure where the editor puts them, and `extra` after them.
    static game::LevelData Level(std::vector<game::LevelObjectData> extra = {});

  private:
    AppHarness harness_;
};

} // namespace testing_support
