/*
 * Keeps banners and interstitials in two lists and hands out each entry's index as its handle;
 * entries are never removed, so a handle keeps its meaning as the lists grow. Loading, showing and
 * hiding only set flags on the entry, and VisibleBanners and showingInterstitial report what
 * follows from them. An interstitial goes from loaded to showing to closed, one at a time, and has
 * to be loaded again before it can be shown again.
 */
#include "engine/services/local_advertising.h"

#include "engine/core/log.h"

namespace engine
{
void LocalAdvertising::Initialize(const std::string& appId)
{
    appId_ = appId;
}

AdvertisingService::Handle LocalAdvertising::CreateBanner(const std::string& unitId, Size size, Position position)
{
    banners_.push_back({unitId, size, position, false, false});
    return static_cast<Handle>(banners_.size() - 1);
}

// The pointer lasts only until the next CreateBanner, which may move the list. The sign is tested
// before the cast, because -1 as a size_t would be a huge index.
LocalAdvertising::Banner* LocalAdvertising::FindBanner(Handle h)
{
    if (h < 0 || static_cast<size_t>(h) >= banners_.size())
    {
        Log::Warning("Unknown banner " + std::to_string(h));
        return nullptr;
    }
    return &banners_[static_cast<size_t>(h)];
}

LocalAdvertising::Interstitial* LocalAdvertising::FindInterstitial(Handle h)
{
    if (h < 0 || static_cast<size_t>(h) >= interstitials_.size())
    {
        Log::Warning("Unknown interstitial " + std::to_string(h));
        return nullptr;
    }
    return &interstitials_[static_cast<size_t>(h)];
}

void LocalAdvertising::LoadBanner(Handle banner)
{
    if (Banner* b = FindBanner(banner))
    {
        b->loaded = true;
    }
}

void LocalAdvertising::ShowBanner(Handle banner)
{
    if (Banner* b = FindBanner(banner))
    {
        b->hidden = false;
    }
}

// Hiding is kept apart from loading: a banner hidden before LoadBanner stays off screen after it,
// until ShowBanner.
void LocalAdvertising::HideBanner(Handle banner)
{
    if (Banner* b = FindBanner(banner))
    {
        b->hidden = true;
    }
}

AdvertisingService::Handle LocalAdvertising::CreateInterstitial(const std::string& unitId,
                                                                std::function<void()> onClosed)
{
    interstitials_.push_back({unitId, std::move(onClosed), false, false});
    return static_cast<Handle>(interstitials_.size() - 1);
}

void LocalAdvertising::LoadInterstitial(Handle interstitial)
{
    if (Interstitial* i = FindInterstitial(interstitial))
    {
        i->loaded = true;
    }
}

bool LocalAdvertising::IsInterstitialLoaded(Handle interstitial) const
{
    // FindInterstitial is not const and logs; here an unknown handle just reads as not loaded.
    if (interstitial < 0 || static_cast<size_t>(interstitial) >= interstitials_.size())
    {
        return false;
    }
    const Interstitial& i = interstitials_[static_cast<size_t>(interstitial)];
    // One that has been shown is spent, as with a real network.
    return i.loaded && !i.showing;
}

void LocalAdvertising::ShowInterstitial(Handle interstitial)
{
    Interstitial* i = FindInterstitial(interstitial);
    if (i && i->loaded && !i->showing && !showingInterstitial())
    {
        i->showing = true;
    }
}

// In creation order. The pointers lead into banners_, so use them before the next CreateBanner.
std::vector<const LocalAdvertising::Banner*> LocalAdvertising::VisibleBanners() const
{
    std::vector<const Banner*> out;
    for (const Banner& b : banners_)
    {
        if (b.loaded && !b.hidden)
        {
            out.push_back(&b);
        }
    }
    return out;
}

const LocalAdvertising::Interstitial* LocalAdvertising::showingInterstitial() const
{
    for (const Interstitial& i : interstitials_)
    {
        if (i.showing)
        {
            return &i;
        }
    }
    return nullptr;
}

void LocalAdvertising::CloseInterstitial()
{
    for (Interstitial& i : interstitials_)
    {
        if (i.showing)
        {
            // Both flags are cleared before the handler runs, so that it can load and show the
            // next interstitial straight away; ShowInterstitial ignores the request while one is
            // showing.
            i.showing = false;
            i.loaded = false;
            // Copy: the handler may create a new interstitial and grow the list.
            auto onClosed = i.onClosed;
            if (onClosed)
            {
                onClosed();
            }
            // The handler may have moved the list, so the loop must not touch it again.
            return;
        }
    }
}

} // namespace engine
