#pragma once
// The main menu's promotional banner: a downloaded picture that opens its
// link when tapped; closing it is the dialog's own.
#include "engine/core/ref.h"
#include "game/ui/dialog.h"

#include <string>

namespace engine
{
class UiImage;
}

namespace game
{

class BannerDialog : public Dialog
{
  public:
    // Scene configuration: shows the banner's picture.
    engine::Ref<engine::UiImage> image;

    // Keeps `link`, shows the picture `sprite` (a resource path) and opens the dialog.
    void Load(const std::string& link, const std::string& sprite);
    // Bound to tapping the banner: asks the platform to open the link.
    void OpenUrl();

    const std::string& link() const
    {
        return url;
    }

  private:
    std::string url;
};

} // namespace game
