/*
 * Lays out, draws and hit-tests a tree of UI objects. One depth-first walk places each object from
 * its parent's rectangle and map and hands a node with its screen rectangle, clip and alpha to a
 * visitor; Draw paints from those nodes and Raycast picks from them, so both see the same
 * geometry. SyncOverlay keeps the render system's overlay in step with the enabled state and sort
 * order, and the overlay calls Draw. TopmostFirst sorts by the values recorded at registration.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Orders canvases that share a sort order: the one registered last draws last.
long& RegistrationCounter()
{
    static long counter = 0;
    return counter;
}

// Rectangles that don't meet give a size of zero, never a negative one: x 0 to 10 against x 20 to
// 25 gives x0 = 20, x1 = 10 and width 0.
RectF Intersect(const RectF& a, const RectF& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectF ToRectF(const UiRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// Screen pixels per canvas unit: the reference resolution fitted into the viewport.
float FitScale(Vec2 reference, const Viewport& viewport)
{
    // The smaller ratio wins so that the whole reference fits; the floor of 1 keeps a zero
    // reference size from dividing by zero.
    return std::min(viewport.width / std::max(1.0f, reference.x), viewport.height / std::max(1.0f, reference.y));
}

bool SameRect(const RectF& a, const RectF& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

UiRect Canvas::rootRect() const
{
    // The reference resolution widened (or heightened) to the whole screen at
    // the same scale: at 16:9 it is the reference itself.
    const Vec2 screen = Screen::size();
    // Example with a 1280 × 720 reference on a 2400 × 1080 screen: the 16:9 viewport is 1920 ×
    // 1080, so s = 1.5, w = max(1280, 1600) = 1600 and h = 720, giving {-800, -360, 1600, 720}.
    const float s = FitScale(referenceResolution, Screen::ViewportFor(screen));
    const float w = std::max(referenceResolution.x, s > 0.0f ? screen.x / s : 0.0f);
    const float h = std::max(referenceResolution.y, s > 0.0f ? screen.y / s : 0.0f);
    return {-w * 0.5f, -h * 0.5f, w, h};
}

UiMap Canvas::RootToScreen(const Viewport& viewport) const
{
    // Centred on the viewport, whose middle is the screen's.
    const float s = FitScale(referenceResolution, viewport);
    // The negative y scale turns the vertical axis over between canvas and screen, which is why
    // WalkFrom takes the absolute value for a node's scale.
    return {{s, -s}, {viewport.x + viewport.width * 0.5f, viewport.y + viewport.height * 0.5f}};
}

float Canvas::scaleFactor() const
{
    return RootToScreen(Screen::viewport()).scale.x;
}

RectF Canvas::screenRect() const
{
    return ToRectF(RootToScreen(Screen::viewport()).Apply(rootRect()));
}

std::vector<Canvas*> Canvas::TopmostFirst(const Runtime& runtime)
{
    std::vector<Canvas*> all = runtime.FindAll<Canvas>();
    std::stable_sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        // Compares overlayOrder_, not sortOrder: a changed sortOrder counts for hits only once
        // SyncOverlay has registered the overlay anew, so hits agree with what is drawn.
        if (a->overlayOrder_ != b->overlayOrder_)
        {
            return a->overlayOrder_ > b->overlayOrder_;
        }
        return a->enableSerial_ > b->enableSerial_;
    });
    return all;
}

template <bool STABLE_CHILDREN, class Visit>
void Canvas::WalkFrom(GameObject& object, const UiRect& parentRect, const UiMap& parentMap, const Node& above,
                      bool root, const Viewport& viewport, Visit& visit) const
{
    // An object without a RectTransform keeps these, so its children are laid out as if it were
    // not there.
    UiRect rect = parentRect;
    UiMap map = parentMap;
    if (root)
    {
        rect = rootRect();
        map = RootToScreen(viewport);
    }
    else if (RectTransform* rt = object.GetComponent<RectTransform>())
    {
        RectTransform::Placement p = rt->PlaceIn(parentRect, parentMap);
        rect = p.rect;
        map = p.toOuter;
    }
    Node node = above;
    node.object = &object;
    node.rect = ToRectF(map.Apply(rect));
    node.scale = std::fabs(map.scale.y);
    if (CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
    {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Blocking is combined with "and", so
        // an inner group cannot turn it back on.
        node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
    visit(node);
    // The mask narrows only the copy passed to the children; the object's own graphics, already
    // visited, keep the clip from above.
    Node below = node;
    if (RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled())
    {
        below.clip = Intersect(node.clip, node.rect);
    }
    auto walkChildren = [&](const std::vector<Transform*>& children) {
        for (Transform* child : children)
        {
            GameObject& c = child->gameObject();
            if (!c.activeSelf() || c.IsDestroyed())
            {
                continue;
            }
            // A canvas inside a canvas draws on its own.
            if (Canvas* inner = c.GetComponent<Canvas>(); inner && inner->enabled())
            {
                continue;
            }
            WalkFrom<STABLE_CHILDREN>(c, rect, map, below, false, viewport, visit);
        }
    };
    if constexpr (STABLE_CHILDREN)
    {
        walkChildren(object.transform().children());
    }
    else
    {
        // Copied: the hierarchy must not change under the walk, but a graphic's draw is game-visible code.
        walkChildren(std::vector<Transform*>(object.transform().children()));
    }
}

template <bool STABLE_CHILDREN, class Visit> void Canvas::Walk(const Viewport& viewport, Visit&& visit) const
{
    const RectF screen = ToRectF(RootToScreen(viewport).Apply(rootRect()));
    Node start;
    start.clip = screen;
    WalkFrom<STABLE_CHILDREN>(gameObject(), {}, {}, start, true, viewport, visit);
}

GameObject* Canvas::Raycast(Vec2 screen) const
{
    if (!isActiveAndEnabled())
    {
        return nullptr;
    }
    GameObject* hit = nullptr;
    Walk<true>(Screen::viewport(), [&](const Node& n) {
        if (!n.blocksRaycasts || !n.clip.Contains(screen) || !n.rect.Contains(screen))
        {
            return;
        }
        for (const auto& c : n.object->components())
        {
            auto* g = c->As<Graphic>();
            if (g && g->enabled() && !g->IsDestroyed() && g->raycastTarget)
            {
                // Later nodes draw on top, so each match overwrites the one before. The return
                // leaves only this visit; the walk goes on to the end.
                hit = n.object;
                return;
            }
        }
    });
    return hit;
}

void Canvas::Draw(Renderer& renderer)
{
    if (!isActiveAndEnabled())
    {
        return;
    }
    const Viewport viewport = renderer.viewport();
    const RectF whole = ToRectF(RootToScreen(viewport).Apply(rootRect()));
    RectF current = whole;
    renderer.SetClip(current);
    Walk<false>(viewport, [&](const Node& n) {
        // Clips only shrink on the way down, so everything below this node is skipped in the same
        // way.
        if (n.clip.width <= 0.0f || n.clip.height <= 0.0f)
        {
            return;
        }
        // Goes by index and reads the size afresh each turn, since a graphic's draw may change the
        // component list.
        for (size_t i = 0; i < n.object->components().size(); ++i)
        {
            auto* g = n.object->components()[i]->As<Graphic>();
            if (!g || !g->enabled() || g->IsDestroyed())
            {
                continue;
            }
            if (!SameRect(current, n.clip))
            {
                current = n.clip;
                renderer.SetClip(current);
            }
            CanvasDrawContext context{renderer, n.rect, n.clip, n.scale, n.alpha};
            Runtime::Guard("Canvas draw", [&] { g->Draw(context); });
            // A graphic may clip inside its rectangle; the next one starts from the walk's clip.
            renderer.SetClip(current);
        }
    });
    renderer.SetClip(whole);
}

void Canvas::SyncOverlay()
{
    Runtime& rt = gameObject().runtime();
    const bool wanted = isActiveAndEnabled();
    RenderSystem* system = rt.GetSystem<RenderSystem>();
    // An id of 0 means no overlay is registered. A new sort order drops the old overlay here and
    // adds another below, with a new serial that puts the canvas on top of its equals.
    if (overlayId_ != 0 && (!wanted || system != overlaySystem_ || overlayOrder_ != sortOrder))
    {
        // The id means something only to the system that issued it; if that system was replaced,
        // the id is just forgotten.
        if (system && system == overlaySystem_)
        {
            system->RemoveOverlay(overlayId_);
        }
        overlayId_ = 0;
        overlaySystem_ = nullptr;
    }
    if (wanted && overlayId_ == 0)
    {
        RenderSystem& render = rt.GetOrAddSystem<RenderSystem>();
        // The overlay's callback holds a Ref, so it does nothing if it runs after the canvas is
        // gone.
        Ref<Canvas> self(this);
        overlayId_ = render.AddOverlay(sortOrder, [self](Renderer& r) {
            if (Canvas* c = self.get())
            {
                c->Draw(r);
            }
        });
        overlaySystem_ = &render;
        overlayOrder_ = sortOrder;
        enableSerial_ = ++RegistrationCounter();
    }
}

void Canvas::OnEnable()
{
    EventSystem::Of(gameObject().runtime());
    SyncOverlay();
}

void Canvas::OnDisable()
{
    // Removes the overlay only if isActiveAndEnabled() already reads false when this is called.
    SyncOverlay();
}

} // namespace engine
