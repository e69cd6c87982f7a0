// The play scene: camera, background, level manager, game manager, sound
// manager, the default character and the overlay with its dialogs.
#include "content/catalogues/characters.h"
#include "content/layers.h"
#include "content/scenes/scene_parts.h"
#include "content/scenes/scene_table.h"
#include "content/scenes/ui_parts.h"
#include "content/templates/template_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/hud_controller.h"
#include "game/gameplay/lc_dialog.h"
#include "game/gameplay/play_test_recorder.h"
#include "game/gameplay/start_hint.h"
#include "game/levels/level_manager.h"
#include "game/levels/scenes.h"
#include "game/player/player_controller.h"
#include "game/ui/back_key.h"
#include "game/ui/dialog.h"
#include "game/ui/dialog_animation.h"
#include "game/ui/toast.h"

namespace content
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Runtime;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr int HUD_SORT_ORDER = 10;

// Looked up when a button is pressed rather than captured when it is built, so no handler keeps a
// pointer to the manager.
game::GameManager* Game()
{
    return game::GameManager::instance;
}

// A play-test from the editor: the dialogs offer the way back to it, and
// their other buttons make room.
bool FromEditor()
{
    // Also read while the scene is being built, to choose buttons and their places, so the flag
    // must be set before BuildGamePlayScene runs.
    return game::LevelManager::isPlayTest;
}

// The back key on a level-end dialog.
void LeaveFinishedPlay()
{
    // Decided when the key is pressed, whereas the buttons of the dialogs are fixed when the scene
    // is built.
    if (FromEditor())
    {
        Game()->BackToLevelEditor();
    }
    else
    {
        Game()->BackToMainMenu();
    }
}

// The place is a parameter because each dialog makes room for this button differently; callers add
// it only in a play-test.
void AddEditorButton(GameObject& panel, Vec2 at)
{
    MakeIconButton(panel, "BackToEditor", "UI/ButtonEditor", at, 112.0f, [] { Game()->BackToLevelEditor(); });
}

// Level, lives and gems on a dark bar at the top left.
void BuildTopBar(GameObject& canvas, game::HUDController& hud)
{
    // Anchored to the canvas's top left corner. The parts inside are anchored to the bar's left
    // edge, so their x values count from there.
    engine::UiImage& bar = UiBuilder::CreateImage(
        canvas, "TopBar", UiLayout::At({215.0f, -52.0f}, {400.0f, 84.0f}, {0, 1}), "UI/PanelDark");
    GameObject& b = bar.gameObject();
    engine::UiText& level =
        UiBuilder::CreateText(b, "LevelText", UiLayout::At({72.0f, 0.0f}, {124.0f, 64.0f}, {0, 0.5f}), "", 36.0f);
    level.bold = true;
    // The three texts start empty; the HUD controller gets a pointer to each and is the one to
    // fill them.
    hud.level = &level;
    UiBuilder::CreateImage(b, "Heart", UiLayout::At({168.0f, 0.0f}, {56.0f, 56.0f}, {0, 0.5f}), "UI/Heart")
        .raycastTarget = false;
    engine::UiText& life =
        UiBuilder::CreateText(b, "LifeText", UiLayout::At({222.0f, 0.0f}, {48.0f, 64.0f}, {0, 0.5f}), "", 38.0f);
    life.bold = true;
    hud.life = &life;
    UiBuilder::CreateImage(b, "Gem", UiLayout::At({284.0f, 0.0f}, {54.0f, 54.0f}, {0, 0.5f}), "UI/Gem").raycastTarget =
        false;
    engine::UiText& gems =
        UiBuilder::CreateText(b, "GemText", UiLayout::At({345.0f, 0.0f}, {66.0f, 64.0f}, {0, 0.5f}), "", 38.0f);
    gems.bold = true;
    hud.gemText = &gems;
}

// "Tap to start" above the door while the play waits for its first tap.
void BuildStartHint(GameObject& canvas)
{
    // Placed at the canvas centre only to begin with; StartHint holds its RectTransform and can
    // move it.
    engine::UiImage& pill =
        UiBuilder::CreateImage(canvas, "StartHint", UiLayout::At({0.0f, 0.0f}, {300.0f, 70.0f}), "UI/Toast");
    pill.raycastTarget = false;
    engine::UiText& text = UiBuilder::CreateText(pill.gameObject(), "Text", UiLayout::Fill(8.0f), "Tap to start", 34.0f);
    text.bold = true;
    text.raycastTarget = false;
    // Sits on the canvas and not on the pill, so it does not depend on the pill being active.
    auto& hint = canvas.AddComponent<game::StartHint>();
    hint.sign = pill.gameObject().GetComponent<engine::RectTransform>();
    // The orthographic size is half the view's height, hence the doubling. A reference height of
    // 720 and a size of 5, for example, would give 72 canvas units per world unit. The factor
    // holds only while the camera keeps its default size.
    hint.canvasUnitsPerWorldUnit = static_cast<float>(engine::Screen::REFERENCE_HEIGHT) /
                                   (2.0f * engine::Camera::DEFAULT_ORTHOGRAPHIC_SIZE);
}

// Builds the pause dialog and the question that may follow it. The question comes second so that
// it draws over the pause dialog.
void BuildPauseDialogs(GameObject& canvas, game::HUDController& hud)
{
    // Pause: resume, replay, and back to the menu (asking first when lives were lost).
    DialogParts pause = MakeDialogPanel(canvas, "PauseDialog", "Paused", {520.0f, 300.0f});
    auto& pauseDialog = pause.root.AddComponent<game::Dialog>();
    // Back takes the same path as Resume, since the pause state belongs to GameManager and not to
    // this dialog.
    pauseDialog.onBack = [] { Game()->Pause(false); };
    hud.pauseDialog = &pauseDialog;
    // Normally three buttons stand at -130, 0 and 130. In a play-test they shift by 65 to -195,
    // -65 and 65, and the editor button at 195 completes an even row of four.
    const float x = FromEditor() ? 65.0f : 0.0f;
    MakeIconButton(pause.panel, "Resume", "UI/ButtonResume", {-130.0f - x, -30.0f}, 112.0f,
                   [] { Game()->Pause(false); });
    MakeIconButton(pause.panel, "Replay", "UI/ButtonReplay", {-x, -30.0f}, 112.0f, [] { Game()->ReloadGameScene(); });
    // Made without a handler because the dialog it needs does not exist yet; the handler is added
    // at the end of this function.
    engine::Button& menu = MakeIconButton(pause.panel, "Menu", "UI/ButtonHome", {130.0f - x, -30.0f}, 112.0f, nullptr);
    if (FromEditor())
    {
        AddEditorButton(pause.panel, {195.0f, -30.0f});
    }

    DialogParts quit = MakeDialogPanel(canvas, "QuitConfirmDialog", "Leave level?", {600.0f, 330.0f});
    auto& quitDialog = quit.root.AddComponent<game::Dialog>();
    MakePanelText(quit.panel, "Message", "Lives lost in this level\nstay lost.", {0.0f, 25.0f}, {520.0f, 100.0f},
                  34.0f);
    MakeWideButton(quit.panel, "Leave", "UI/ButtonWideOrange", "Leave", {-120.0f, -95.0f}, {210.0f, 84.0f},
                   [] { Game()->BackToMainMenu(); });
    // The animation is fetched while building, so this relies on MakeDialogPanel having put a
    // DialogAnimation on the root.
    MakeWideButton(quit.panel, "Stay", "UI/ButtonWideGreen", "Stay", {120.0f, -95.0f}, {210.0f, 84.0f},
                   [a = quit.root.GetComponent<game::DialogAnimation>()] { a->CloseAnimated(); });
    // The HUD controller decides whether to ask; this handler only tells it which dialog holds the
    // question.
    menu.onClick.push_back([h = &hud, d = &quitDialog] { h->QuitWithConfirm(d); });
}

// Builds the level-complete, game-over and lives dialogs and stores each in the HUD controller,
// through which the game reaches them. What differs in a play-test is settled here, once per
// scene.
void BuildEndDialogs(GameObject& canvas, game::HUDController& hud)
{
    // Level complete: title, three stars, menu, replay, next.
    DialogParts complete = MakeDialogPanel(canvas, "LevelCompleteDialog", "", {660.0f, 430.0f});
    complete.title.fontSize = 32.0f;
    auto& lc = complete.root.AddComponent<game::LCDialog>();
    // The level is over: the back key leaves as the dialog's home control
    // does, or goes back to the editor after a play-test.
    lc.onBack = LeaveFinishedPlay;
    // The panel was made with an empty title, so LCDialog is given the text to write into.
    lc.title = &complete.title;
    for (int i = 0; i < 3; ++i)
    {
        // The middle star is larger, 150 against 116, and sits 25 higher; the centres are at -150,
        // 0 and 150.
        bool middle = i == 1;
        float size = middle ? 150.0f : 116.0f;
        engine::UiImage& image = UiBuilder::CreateImage(
            complete.panel, "Star" + std::to_string(i + 1),
            UiLayout::At({-150.0f + 150.0f * static_cast<float>(i), middle ? 65.0f : 40.0f}, {size, size}),
            "UI/StarFilled");
        // The image itself shows a filled star and the disabled state swaps in the empty one, so a
        // star is emptied by disabling its Selectable. The swap acts on targetGraphic, which
        // therefore has to be set.
        auto& star = image.gameObject().AddComponent<engine::Selectable>();
        star.transition = engine::Selectable::Transition::SPRITE_SWAP;
        star.spriteState.disabledSprite = "UI/StarEmpty";
        star.targetGraphic = &image;
        // Added from left to right, so index 0 is the left star.
        lc.stars.emplace_back(&star);
    }
    // A play-test has no next level: the way back to the editor takes its place.
    MakeIconButton(complete.panel, "Menu", "UI/ButtonHome", {-150.0f, -125.0f}, 112.0f,
                   [] { Game()->BackToMainMenu(); });
    MakeIconButton(complete.panel, "Replay", "UI/ButtonReplay", {0.0f, -125.0f}, 112.0f,
                   [] { Game()->ReloadGameScene(); });
    if (FromEditor())
    {
        AddEditorButton(complete.panel, {150.0f, -125.0f});
    }
    else
    {
        MakeIconButton(complete.panel, "Next", "UI/ButtonNext", {150.0f, -125.0f}, 112.0f,
                       [] { Game()->PlayNextLevel(); });
    }
    // The sound sits on the dialog's root and plays as that wakes, with no call from the game.
    // This relies on the root staying inactive until the dialog opens.
    AddSound(complete.root, "sound/treasure").playOnAwake = true;
    hud.levelCompleteDialog = &lc;

    // Game over: replay (which offers lives for a gem when none are left) and menu.
    DialogParts over =
        MakeDialogPanel(canvas, "GameOverDialog", FromEditor() ? "Play-test over" : "Game over", {560.0f, 340.0f});
    hud.gameOverDialog = &over.root.AddComponent<game::Dialog>();
    // Shares its back handler with the level-complete dialog: both come after the play has ended,
    // so there is nothing to return to.
    hud.gameOverDialog->onBack = LeaveFinishedPlay;
    MakePanelText(over.panel, "Message", "No lives left", {0.0f, 40.0f}, {480.0f, 70.0f}, 38.0f).bold = true;
    // Two buttons 180 apart, or three 150 apart with the way back to the editor.
    const float overStep = FromEditor() ? 150.0f : 90.0f;
    MakeIconButton(over.panel, "Replay", "UI/ButtonReplay", {-overStep, -75.0f}, 112.0f,
                   [] { Game()->ReloadGameScene(); });
    // In a play-test Menu moves to the centre, because the editor button takes the place on the
    // right.
    MakeIconButton(over.panel, "Menu", "UI/ButtonHome", {FromEditor() ? 0.0f : overStep, -75.0f}, 112.0f,
                   [] { Game()->BackToMainMenu(); });
    if (FromEditor())
    {
        // The 150 is overStep's play-test value, so the two have to change together.
        AddEditorButton(over.panel, {150.0f, -75.0f});
    }
    AddSound(over.root, "sound/death").playOnAwake = true;

    // Lives: full lives for one gem.
    DialogParts lives = MakeDialogPanel(canvas, "LivesPurchaseDialog", "Out of lives", {620.0f, 380.0f});
    // Gets no onBack here, unlike the two dialogs above, so Dialog's own behaviour applies.
    auto& livesDialog = lives.root.AddComponent<game::Dialog>();
    hud.livesPurchaseDialog = &livesDialog;
    // Plain decoration at -80, 0 and 80: these hearts do not count the player's lives.
    for (int i = 0; i < 3; ++i)
    {
        UiBuilder::CreateImage(lives.panel, "Heart" + std::to_string(i + 1),
                               UiLayout::At({-80.0f + 80.0f * static_cast<float>(i), 75.0f}, {72.0f, 72.0f}),
                               "UI/Heart")
            .raycastTarget = false;
    }
    MakePanelText(lives.panel, "Message", "Full lives for 1 gem", {-20.0f, -5.0f}, {420.0f, 60.0f}, 36.0f);
    UiBuilder::CreateImage(lives.panel, "Gem", UiLayout::At({190.0f, -5.0f}, {52.0f, 52.0f}), "UI/Gem").raycastTarget =
        false;
    // The price appears here only as text; what is taken is up to PayAndReplay, so a new price
    // must be changed in both.
    MakeWideButton(lives.panel, "Buy", "UI/ButtonWideGreen", "Buy", {-120.0f, -110.0f}, {210.0f, 84.0f},
                   [] { Game()->PayAndReplay(); });
    MakeWideButton(lives.panel, "Close", "UI/ButtonWideOrange", "Not now", {120.0f, -110.0f}, {210.0f, 84.0f},
                   [a = lives.root.GetComponent<game::DialogAnimation>()] { a->CloseAnimated(); });
}

// The game waits behind this dialog, so each way out must also tell GameManager, or the play would
// stay held.
void BuildInfoDialog(GameObject& canvas, game::HUDController& hud)
{
    // Information after lives were refilled with a gem; its switch stops it for later plays.
    DialogParts info = MakeDialogPanel(canvas, "InfoDialog", "Lives refilled", {660.0f, 410.0f});
    auto& infoDialog = info.root.AddComponent<game::Dialog>();
    hud.infoDialog = &infoDialog;
    MakePanelText(info.panel, "Message", "One gem refilled your lives.\nGood luck!", {0.0f, 60.0f}, {580.0f, 110.0f},
                  34.0f);
    engine::Toggle& dontShow =
        UiBuilder::CreateToggle(info.panel, "DoNotShowAgain", UiLayout::At({-10.0f, -35.0f}, {380.0f, 60.0f}),
                                "UI/PanelDark", "UI/Check", "Do not show again", 32.0f);
    // The label is found by its child name. If the name or the text component is missing, the
    // colour is left as the builder set it.
    if (auto* label = dontShow.gameObject().transform().Find("Label"))
    {
        if (auto* text = label->gameObject().GetComponent<engine::UiText>())
        {
            text->color = PANEL_INK;
        }
    }
    // The new value is ignored and the toggle itself handed on, as ToggleInfo takes the toggle.
    dontShow.onValueChanged.push_back([h = &hud, t = &dontShow](bool) { h->ToggleInfo(*t); });
    // The back key does what Play does: the dialog holds the game until it closes.
    infoDialog.onBack = [d = &infoDialog] {
        // Hides the dialog first and only then lets the game go on.
        d->Close();
        Game()->CloseInfoPanel();
    };
    // Goes through Back instead of repeating the two steps, so button and key cannot drift apart.
    MakeWideButton(info.panel, "Play", "UI/ButtonWideGreen", "Play", {0.0f, -135.0f}, {240.0f, 88.0f},
                   [d = &infoDialog] { d->Back(); });
}

// Builds the overlay and links it both ways: the manager gets the HUD controller, and the builders
// below fill in that controller's pointers. The controller must therefore be added before any of
// them runs.
void BuildHud(Runtime& rt, game::GameManager& gm)
{
    engine::Canvas& canvas = UiBuilder::CreateCanvas(rt, "HUD", HUD_SORT_ORDER);
    GameObject& c = canvas.gameObject();
    // DefineLayers keeps this layer from colliding with the ground, player, trap and item layers.
    c.SetLayer(LAYER_UI);
    auto& hud = c.AddComponent<game::HUDController>();
    gm.hud = &hud;

    BuildTopBar(c, hud);

    // Sound switch and pause at the top right.
    hud.soundOn = "UI/ButtonSoundOn";
    // Both sprite names are stored because the controller swaps them on the button's own image,
    // kept in hud.sound; the button is built with the sound-on picture.
    hud.soundOff = "UI/ButtonSoundOff";
    engine::Button& soundButton = MakeIconButton(c, "SoundButton", "UI/ButtonSoundOn", {-155.0f, -50.0f}, 92.0f,
                                                 [h = &hud] { h->ToggleSound(); }, {1.0f, 1.0f});
    hud.sound = soundButton.gameObject().GetComponent<engine::UiImage>();
    MakeIconButton(c, "PauseButton", "UI/ButtonPause", {-65.0f, -50.0f}, 92.0f,
                   [] {
                       // The button can outlast or precede the manager, so a press without one
                       // does nothing.
                       if (Game())
                       {
                           Game()->PauseByPlayer();
                       }
                   },
                   {1.0f, 1.0f});
    // One source on the canvas serves the clicks, so it does not go inactive along with a dialog.
    auto& click = c.AddComponent<engine::AudioSource>();
    click.SetClip("sound/button_click");
    hud.buttonSFX = &click;

    BuildStartHint(c);
    // Later dialogs draw over earlier ones; the toast over all.
    BuildPauseDialogs(c, hud);
    BuildEndDialogs(c, hud);
    BuildInfoDialog(c, hud);
    // Must stay the last thing built on the canvas that draws, or a dialog would cover it.
    hud.toast = &MakeToast(c);
    // With no dialog open, the back key pauses a level being played or waiting for its first tap.
    c.AddComponent<game::BackKey>().otherwise = [] {
        if (Game())
        {
            Game()->PauseByPlayer();
        }
    };
}
} // namespace

// Builds in order of need: the background for the level manager, the character for the game
// manager, and the HUD last, because it is stored in the game manager.
void BuildGamePlayScene(Runtime& rt)
{
    MakeCamera(rt);
    // Only the picture to start with; the level manager gets the renderer and can change it.
    engine::SpriteRenderer& background = MakeBackground(rt, "Background/Level1/lv1");

    GameObject& levelObject = rt.CreateObject("LevelManager");
    levelObject.AddComponent<game::LevelManager>().background = &background;

    GameObject& soundObject = rt.CreateObject("SoundManager");
    // Has no clip of its own: the sound manager receives both the source and the list of clips to
    // play on it.
    auto& music = soundObject.AddComponent<engine::AudioSource>();
    music.loop = true;
    auto& sound = soundObject.AddComponent<game::SoundManager>();
    sound.bgm = &music;
    sound.bgmClips = {"sound/music_play"};

    // The first offer is the default character, so the list must not be empty. Instantiate can
    // give null, and the player pointer below is then null too.
    GameObject* character = rt.templates().Instantiate(Characters().front().templatePath);

    GameObject& gmObject = rt.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<game::GameManager>();
    gm.player = character ? character->GetComponent<game::PlayerController>() : nullptr;
    for (const CharacterOffer& extra : Characters())
    {
        // Offers with an id below 1 are left out: ids 0, 1 and 2 would give two entries, in list
        // order.
        if (extra.id >= 1)
        {
            gm.players.push_back({extra.templatePath});
        }
    }
    gm.tutorialTemplate = {"UI/Tutorial"};
    // Added on every play, whatever the play-test flag says.
    gmObject.AddComponent<game::PlayTestRecorder>();
    BuildHud(rt, gm);
}

} // namespace content
