/*
 * Stores a banner's link and picture and opens the dialog; a later tap passes the stored link to
 * the URL opener, if there is one.
 */
#include "game/ui/banner_dialog.h"

#include "engine/core/runtime.h"
#include "engine/net/url_opener.h"
#include "engine/ui/ui_image.h"

namespace game
{

void BannerDialog::Load(const std::string& link, const std::string& sprite)
{
    url = link;
    if (auto* picture = image.get())
    {
        picture->sprite = sprite;
    }
    Open();
}

void BannerDialog::OpenUrl()
{
    if (auto* opener = engine::ServiceOf<engine::UrlOpener>(*this))
    {
        opener->Open(url);
    }
}

} // namespace game
