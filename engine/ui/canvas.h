#pragma once
// The root of a piece of screen UI. Its widgets are the objects below it:
// each with a RectTransform and components (images, texts, buttons...).
// A canvas is laid out at its reference resolution (1280 × 720 canvas
// units) scaled uniformly to fit the screen's 16:9 viewport, and widened
// (or heightened) at that scale to the whole screen: its middle is the
// viewport's, so what is anchored at the middle sits over the same place of
// the world at every aspect, while what is anchored to an edge or a corner
// goes to the real edge or corner of the screen, and what stretches covers
// the letterbox bars too. It draws after the world,
// through a render overlay of its sort order (higher sort orders on top;
// among equal orders the canvas enabled first is drawn first).
//
// Widgets draw depth first in hierarchy order: a parent before its
// children, earlier children before later ones. Hits go the other way: the
// last drawn graphic under the pointer that catches rays is on top.
#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace engine
{

class GameObject;
class RenderSystem;
class Runtime;

class Canvas : public Component
{
  public:
    Vec2 referenceResolution{static_cast<float>(Screen::REFERENCE_WIDTH), static_cast<float>(Screen::REFERENCE_HEIGHT)};
    int sortOrder = 0;
    // While on: a press anywhere on the screen (the letterbox bars too) that misses this canvas's widgets is on
    // the UI and reaches nothing below it, neither a lower canvas nor the scene (an advert shown over the game).
    bool coversScreen = false;

    // The root's rectangle in its own local space (centred on its origin), on
    // the current screen: the reference resolution, widened to its aspect.
    UiRect rootRect() const;
    // From the root's local space to the pixels of a screen with this viewport.
    UiMap RootToScreen(const Viewport& viewport) const;
    // Screen pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // Where the canvas lies on the current screen.
    RectF screenRect() const;

    // The topmost object under a screen point with a graphic that catches
    // rays (inside every clipping rectangle above it and not under a canvas
    // group that lets rays through), or nullptr.
    GameObject* Raycast(Vec2 screen) const;

    // Every canvas of the run that is active and enabled, topmost first.
    static std::vector<Canvas*> TopmostFirst(const Runtime& runtime);

    // Draws the widgets (the canvas's overlay calls it).
    void Draw(Renderer& renderer);
    // Registers the overlay, or moves it after a change of sortOrder; the
    // event system calls it every frame.
    void SyncOverlay();

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Node
    {
        GameObject* object = nullptr;
        RectF rect;      // screen pixels
        RectF clip;      // what clipping rectangles above leave of the screen
        float scale = 1; // screen pixels per local unit, vertically
        float alpha = 1; // canvas groups above, multiplied
        bool blocksRaycasts = true;
    };
    // Visits the canvas's widgets in drawing order (a parent before its children). `Visit` is called with each
    // node; with `STABLE_CHILDREN` it runs no game code, so the walk needs no copy of each child list.
    template <bool STABLE_CHILDREN, class Visit> void Walk(const Viewport& viewport, Visit&& visit) const;
    template <bool STABLE_CHILDREN, class Visit>
    void WalkFrom(GameObject& object, const UiRect& parentRect, const UiMap& parentMap, const Node& above, bool root,
                  const Viewport& viewport, Visit& visit) const;

    RenderSystem* overlaySystem_ = nullptr;
    int overlayId_ = 0;
    int overlayOrder_ = 0;
    long enableSerial_ = 0;
};

} // namespace engine
