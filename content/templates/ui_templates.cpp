// Overlays made as templates: the first-play tutorial, a canvas of three
// pages (running, jumping, jumping off a wall) that a press moves through;
// and the notice that progress cannot be saved, a toast over every scene.
#include "content/layers.h"
#include "content/scenes/ui_parts.h"
#include "content/templates/template_table.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/state/save_problem_notice.h"
#include "game/ui/toast.h"
#include "game/ui/toast_timer.h"
#include "game/ui/tutorial_dialog.h"
#include "game/ui/tutorial_steps.h"

#include <string>

namespace content
{
namespace
{
using engine::GameObject;
using engine::UiBuilder;
using engine::UiLayout;
using engine::Vec2;

constexpr int TUTORIAL_SORT_ORDER = 20;
// Above every scene's own overlays; the adverts' canvas is higher still.
constexpr int SAVE_NOTICE_SORT_ORDER = 1000;
// Long enough to read a sentence.
constexpr float SAVE_NOTICE_SECONDS = 6.0f;

struct Step
{
    const char* state;
    const char* headline;
    const char* line;
    const char* pose; // the character's sheet
    Vec2 character;   // where it stands in the picture
    bool wall;
    const char* footer;
};

engine::UiImage& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size,
                         int frame = 0)
{
    engine::UiImage& image = UiBuilder::CreateImage(parent, name, UiLayout::At(at, size), sprite);
    image.frame = frame;
    image.raycastTarget = false;
    return image;
}

// One page: headline, a picture of the move on a strip of floor, the line
// that says what to do, the bobbing hand and the count of steps.
game::TutorialSteps::Page BuildPage(GameObject& canvas, const Step& step, int index, int count)
{
    engine::RectTransform& page = UiBuilder::CreateRect(canvas, step.state, UiLayout::Fill());
    GameObject& p = page.gameObject();
    engine::UiText& headline = UiBuilder::CreateText(p, "Headline", UiLayout::At({0.0f, 232.0f}, {1100.0f, 80.0f}),
                                                     step.headline, 58.0f, GOLD_INK);
    headline.bold = true;

    engine::UiImage& stage = UiBuilder::CreateImage(p, "Stage", UiLayout::At({0.0f, 25.0f}, {620.0f, 330.0f}),
                                                    "UI/PanelDark", {1.0f, 1.0f, 1.0f, 0.85f});
    stage.raycastTarget = false;
    GameObject& s = stage.gameObject();
    for (int i = 0; i < 7; ++i)
    {
        Picture(s, "Floor" + std::to_string(i), "Bricks/Level1/Floor",
                {-216.0f + 72.0f * static_cast<float>(i), -100.0f}, {72.0f, 72.0f});
    }
    if (step.wall)
    {
        for (int i = 0; i < 3; ++i)
        {
            Picture(s, "Wall" + std::to_string(i), "Bricks/Level1/Block",
                    {216.0f, -28.0f + 72.0f * static_cast<float>(i)}, {72.0f, 72.0f});
        }
    }
    Picture(s, "Character", step.pose, step.character, {110.0f, 110.0f});

    UiBuilder::CreateText(p, "Line", UiLayout::At({0.0f, -185.0f}, {1100.0f, 70.0f}), step.line, 44.0f).bold = true;
    engine::UiImage& hand = Picture(p, "Hand", "UI/Pointer", {330.0f, -60.0f}, {120.0f, 120.0f});
    UiBuilder::CreateText(p, "Footer", UiLayout::At({0.0f, -270.0f}, {1100.0f, 50.0f}),
                          std::string(step.footer) + "   " + std::to_string(index + 1) + " / " + std::to_string(count),
                          32.0f, {0.85f, 0.85f, 0.9f, 1.0f});
    p.SetActive(index == 0);
    return {step.state, &p, hand.rectTransform()};
}
} // namespace

void RegisterUiTemplates(engine::TemplateRegistry& templates)
{
    templates.Register(game::SaveProblemNotice::TEMPLATE, [](GameObject& root) {
        root.SetLayer(LAYER_UI);
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>().sortOrder = SAVE_NOTICE_SORT_ORDER;
        // The play scene's toast, wider and lower under the top banner, for a longer line; presses pass through.
        game::Toast& toast = MakeToast(root);
        GameObject& pill = toast.gameObject();
        pill.SetName("Notice");
        UiLayout::At({0.0f, -150.0f}, {1100.0f, 96.0f}, {0.5f, 1.0f})
            .ApplyTo(*pill.GetComponent<engine::RectTransform>());
        toast.message->fontSize = 30.0f;
        pill.GetComponent<game::ToastTimer>()->seconds = SAVE_NOTICE_SECONDS;
    });

    templates.Register("UI/Tutorial", [](GameObject& root) {
        engine::Runtime& rt = root.runtime();
        root.SetLayer(LAYER_UI);
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>().sortOrder = TUTORIAL_SORT_ORDER;
        engine::EventSystem::Of(rt);

        // The veil catches every press, so none reaches the game behind it.
        UiBuilder::CreateImage(root, "Veil", UiLayout::Fill(), {}, {0.02f, 0.02f, 0.07f, 0.78f});

        static const Step STEPS[] = {
            {"Run",
             "Your explorer runs by itself",
             "Reach the treasure chest!",
             "Players/Player0/Run",
             {-120.0f, -8.0f},
             false,
             "Tap to go on"},
            {"Jump",
             "Tap to jump",
             "Tap anywhere to jump over traps and gaps.",
             "Players/Player0/Jump",
             {-40.0f, 60.0f},
             false,
             "Tap to go on"},
            {"WallJump",
             "Tap on a wall to jump off it",
             "At a wall in the air? Tap to jump back.",
             "Players/Player0/WallSlide",
             {125.0f, 40.0f},
             true,
             "Tap to play"},
        };
        constexpr int COUNT = static_cast<int>(std::size(STEPS));

        auto& anim = root.AddComponent<engine::Animator>("anim/tutorial");
        auto& tutorial = root.AddComponent<game::TutorialDialog>();
        tutorial.anim = &anim;
        auto& steps = root.AddComponent<game::TutorialSteps>();
        steps.anim = &anim;
        for (int i = 0; i < COUNT; ++i)
        {
            steps.pages.push_back(BuildPage(root, STEPS[i], i, COUNT));
        }
    });
}

} // namespace content
