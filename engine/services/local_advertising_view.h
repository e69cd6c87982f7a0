#pragma once
// Puts the local placeholder adverts on screen, as an advertising network's
// views would be, as widgets on a canvas of its own above the game's: every
// visible banner of the LocalAdvertising service as a labelled strip (a standard banner 320 × 50 centred at its edge, a
// screen-wide one across the whole width), and the interstitial on screen
// as a full-screen panel with a close button. A click on the close button,
// or the back key, closes the interstitial (LocalAdvertising raises its
// closed event).
//
// While an interstitial covers the screen, presses do not reach the game
// or its UI below, as they would not reach an app under a real one. Banners
// let presses through.
//
// The widgets are made once and shown or hidden each frame from the
// service's state. Their canvas spans the whole screen, so a banner or the
// interstitial reaches into the letterbox bars of a screen that is not 16:9
// and reads there as anywhere else.
//
// The desktop window and the screenshot command install it; a run without
// a render target still closes interstitials but draws nothing. With
// another advertising service (the tests' recording one) it does nothing.
//
//   engine::LocalAdvertisingView::Install(runtime);
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/render/renderer.h"
#include "engine/services/local_advertising.h"

#include <memory>
#include <vector>

namespace engine
{

class GameObject;
class Runtime;

class LocalAdvertisingView : public System
{
  public:
    // The adverts' canvas sorts above every other overlay (the game's canvases).
    static constexpr int OVERLAY_ORDER = 1 << 20;
    // Sizes in reference pixels (1280 × 720), scaled with the viewport.
    static constexpr float STANDARD_BANNER_WIDTH = 320.0f;
    static constexpr float BANNER_HEIGHT = 50.0f;
    static constexpr float CLOSE_BUTTON_SIZE = 80.0f;

    // Where the adverts go on a screen of this size, in screen pixels.
    struct Layout
    {
        RectF screen;
        // Output pixels per reference pixel.
        float scale = 1.0f;
        // The panel of the interstitial and its close button.
        RectF interstitialPanel;
        RectF closeButton;

        RectF Banner(AdvertisingService::Size size, AdvertisingService::Position position) const;
    };
    static Layout LayoutFor(Vec2 screenSize);

    // Adds the view to the run (with its input and render systems before
    // it) unless it has one.
    static LocalAdvertisingView& Install(Runtime& runtime);

    LocalAdvertisingView();
    ~LocalAdvertisingView() override;

    // The back key closes an interstitial on screen, before the game's steps
    // can take the key for what lies under it.
    void FrameBegin() override;
    // The widgets follow the service's state.
    void Poll() override;
    // The widgets again: an advert shown late in the frame is on this frame's picture.
    void Render() override;

  private:
    struct BannerWidgets;
    struct InterstitialWidgets;

    LocalAdvertising* Service() const;
    // Makes the canvas and its widgets if they are missing, then shows what the service has on screen.
    void Sync();
    void Build(Runtime& runtime);

    // The adverts' canvas, kept across scenes.
    Ref<GameObject> canvas_;
    GameObject* bannerLayer_ = nullptr;
    std::vector<std::unique_ptr<BannerWidgets>> banners_;
    std::unique_ptr<InterstitialWidgets> interstitial_;
};

} // namespace engine
