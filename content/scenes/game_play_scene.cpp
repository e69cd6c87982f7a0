// The play scene: camera, background, level manager, game manager, sound
// manager, the default character and the overlay with its dialogs.
#include "content/layers.h"
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "content/templates/template_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_element.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/player/player_controller.h"
#include "game/ui/dialog.h"

namespace content
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Runtime;

constexpr int PANEL_ORDER = UI_ORDER + 14;
const Color INK{0.35f, 0.2f, 0.08f, 1.0f};

game::GameManager* Game()
{
    return game::GameManager::instance;
}

template <class D> D& AddDialog(GameObject& panel)
{
    return panel.AddComponent<D>();
}

void BuildHud(Runtime& rt, game::GameManager& gm)
{
    GameObject& hudObject = rt.CreateObject("HUD");
    hudObject.SetLayer(LAYER_UI);
    auto& hud = hudObject.AddComponent<game::HUDController>();
    gm.hud = &hud;

    // Top bar: level, lives, gems on the left; sound and pause on the right.
    hud.level = &MakeText(rt, &hudObject, "LevelText", "", {-5.2f, 3.25f}, 34.0f);
    GameObject& heart = rt.CreateObject("Heart", &hudObject);
    heart.transform().SetLocalPosition({-3.9f, 3.25f, 0.0f});
    heart.transform().SetLocalScale({0.55f, 0.55f, 1.0f});
    AddSprite(heart, "UI/Heart", UI_ORDER + 1);
    hud.life = &MakeText(rt, &hudObject, "LifeText", "", {-3.35f, 3.25f}, 34.0f);
    GameObject& gem = rt.CreateObject("Gem", &hudObject);
    gem.transform().SetLocalPosition({-2.5f, 3.25f, 0.0f});
    gem.transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    AddSprite(gem, "UI/Gem", UI_ORDER + 1);
    hud.gemText = &MakeText(rt, &hudObject, "GemText", "", {-1.95f, 3.25f}, 34.0f);

    hud.soundOn = "UI/ButtonSoundOn";
    hud.soundOff = "UI/ButtonSoundOff";
    engine::UiElement& soundButton = MakeButton(rt, &hudObject, "SoundButton", "UI/ButtonSoundOn", {4.85f, 3.1f},
                                                0.5f, [h = &hud] { h->ToggleSound(); });
    hud.sound = soundButton.gameObject().GetComponent<engine::SpriteRenderer>();
    MakeButton(rt, &hudObject, "PauseButton", "UI/ButtonPause", {5.75f, 3.1f}, 0.5f, [] {
        if (Game() && game::GameManager::GetState() == game::GameState::PLAYING)
        {
            Game()->Pause(true);
        }
    });
    auto& click = hudObject.AddComponent<engine::AudioSource>();
    click.SetClip("sound/button_click");
    hud.buttonSFX = &click;

    engine::TextRenderer& toast = MakeText(rt, nullptr, "Toast", "", {0.0f, -2.6f}, 36.0f, Color::White(),
                                           UI_ORDER + 30);
    toast.gameObject().SetActive(false);
    hud.toast = &toast;

    // Pause: resume, replay, menu.
    GameObject& pause = MakePanel(rt, "PauseDialog", "Paused", {5.0f, 3.6f});
    hud.pauseDialog = &AddDialog<game::Dialog>(pause);
    MakeButton(rt, &pause, "Resume", "UI/ButtonResume", {-1.3f, -0.3f}, 0.75f, [] { Game()->Pause(false); },
               PANEL_ORDER);
    MakeButton(rt, &pause, "Replay", "UI/ButtonReplay", {0.0f, -0.3f}, 0.75f, [] { Game()->ReloadGameScene(); },
               PANEL_ORDER);
    MakeButton(rt, &pause, "Menu", "UI/ButtonHome", {1.3f, -0.3f}, 0.75f, [] { Game()->BackToMainMenu(); },
               PANEL_ORDER);

    // Level complete: title, three stars, next, replay, menu.
    GameObject& complete = MakePanel(rt, "LevelCompleteDialog", "", {6.0f, 4.6f});
    auto& lc = AddDialog<game::LCDialog>(complete);
    lc.title = complete.transform().Find("Title")->gameObject().GetComponent<engine::TextRenderer>();
    for (int i = 0; i < 3; ++i)
    {
        engine::UiElement& star = MakeButton(rt, &complete, "Star" + std::to_string(i + 1), "UI/StarFilled",
                                             {-1.3f + 1.3f * static_cast<float>(i), i == 1 ? 0.55f : 0.35f},
                                             i == 1 ? 0.62f : 0.5f, nullptr, PANEL_ORDER);
        lc.stars.emplace_back(&star);
    }
    MakeButton(rt, &complete, "Menu", "UI/ButtonHome", {-1.4f, -1.35f}, 0.7f, [] { Game()->BackToMainMenu(); },
               PANEL_ORDER);
    MakeButton(rt, &complete, "Replay", "UI/ButtonReplay", {0.0f, -1.35f}, 0.7f,
               [] { Game()->ReloadGameScene(); }, PANEL_ORDER);
    MakeButton(rt, &complete, "Next", "UI/ButtonNext", {1.4f, -1.35f}, 0.7f, [] { Game()->PlayNextLevel(); },
               PANEL_ORDER);
    AddSound(complete, "sound/treasure").playOnAwake = true;
    hud.levelCompleteDialog = &lc;

    // Game over: replay (pays for lives when none are left) and menu.
    GameObject& over = MakePanel(rt, "GameOverDialog", "Game over", {5.0f, 3.6f});
    hud.gameOverDialog = &AddDialog<game::Dialog>(over);
    MakeText(rt, &over, "Message", "No lives left", {0.0f, 0.35f}, 30.0f, INK, PANEL_ORDER);
    MakeButton(rt, &over, "Replay", "UI/ButtonReplay", {-0.8f, -0.8f}, 0.75f, [] { Game()->ReloadGameScene(); },
               PANEL_ORDER);
    MakeButton(rt, &over, "Menu", "UI/ButtonHome", {0.8f, -0.8f}, 0.75f, [] { Game()->BackToMainMenu(); },
               PANEL_ORDER);
    AddSound(over, "sound/death").playOnAwake = true;

    // Lives: full lives for one gem.
    GameObject& lives = MakePanel(rt, "LivesPurchaseDialog", "More lives?", {5.4f, 3.8f});
    auto& livesDialog = AddDialog<game::Dialog>(lives);
    hud.livesPurchaseDialog = &livesDialog;
    MakeText(rt, &lives, "Message", "Full lives for 1 gem", {0.0f, 0.35f}, 30.0f, INK, PANEL_ORDER);
    MakeButton(rt, &lives, "Buy", "UI/ButtonPlay", {-0.8f, -0.8f}, 0.75f, [] { Game()->PayAndReplay(); },
               PANEL_ORDER);
    MakeButton(rt, &lives, "Close", "UI/ButtonClose", {0.8f, -0.8f}, 0.75f, [d = &livesDialog] { d->Close(); },
               PANEL_ORDER);

    // Information after lives were refilled with a gem.
    GameObject& info = MakePanel(rt, "InfoDialog", "Lives refilled", {6.0f, 3.8f});
    auto& infoDialog = AddDialog<game::Dialog>(info);
    hud.infoDialog = &infoDialog;
    MakeText(rt, &info, "Message", "One gem bought you full lives.", {0.0f, 0.3f}, 28.0f, INK, PANEL_ORDER);
    MakeButton(rt, &info, "Play", "UI/ButtonPlay", {0.0f, -0.9f}, 0.75f,
               [d = &infoDialog] {
                   d->Close();
                   Game()->CloseInfoPanel();
               },
               PANEL_ORDER);
}
} // namespace

void BuildGamePlayScene(Runtime& rt)
{
    MakeCamera(rt);
    engine::SpriteRenderer& background = MakeBackground(rt, "Background/Level1/lv1");

    GameObject& levelObject = rt.CreateObject("LevelManager");
    levelObject.AddComponent<game::LevelManager>().background = &background;

    GameObject& soundObject = rt.CreateObject("SoundManager");
    auto& music = soundObject.AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& sound = soundObject.AddComponent<game::SoundManager>();
    sound.bgm = &music;
    sound.bgmClips = {"sound/music_play"};

    GameObject* character = rt.templates().Instantiate("Players/Player0");

    GameObject& gmObject = rt.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<game::GameManager>();
    gm.player = character ? character->GetComponent<game::PlayerController>() : nullptr;
    gm.players = {{"Players/Player1"}, {"Players/Player2"}};
    gm.tutorialTemplate = {"UI/Tutorial"};
    BuildHud(rt, gm);
}

} // namespace content
