#include "engine/render/sprite_library.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/sprite_manifest.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace engine
{
namespace
{
// A picture decoded for the screen, with the lines to log about it.
struct Decoded
{
    SpriteInfo info;
    std::optional<Image> image;
    std::vector<std::string> errors;
    // The frame scaled as asked, when it was.
    std::optional<std::pair<SpriteLibrary::Scaling, Image>> scaled;
};

// What decoding a picture needs, copied out of its entry, so that it can be done on another thread.
struct DecodeRequest
{
    std::string path;
    std::filesystem::path file;
    std::vector<SpriteManifestEntry::Raster> smaller;
    SpriteInfo info;
    std::pair<int, int> screen;
    std::optional<SpriteLibrary::Scaling> scaling;
};

Decoded DecodeForScreen(const DecodeRequest& request);

// A picture waiting for a worker, or taken by one or by the main thread.
struct DecodeJob
{
    DecodeRequest request;
    std::promise<Decoded> result;
    bool taken = false; // under the pool's lock
};

// Decodes the pictures asked for, in the order asked, on at most `limit` workers at once: a worker is started
// with a picture when fewer are running, and each takes the next waiting picture until none is left.
class DecodePool
{
  public:
    explicit DecodePool(int limit) : limit_(limit)
    {
    }
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;
    ~DecodePool()
    {
        Join();
    }

    // The job's result on its way; throws std::system_error when no worker runs and none can be started (the
    // job is then left undone).
    std::future<Decoded> Add(const std::shared_ptr<DecodeJob>& job)
    {
        std::future<Decoded> result = job->result.get_future();
        std::unique_lock lock(mutex_);
        waiting_.push_back(job);
        if (running_ >= limit_)
        {
            return result;
        }
        ++running_;
        lock.unlock();
        try
        {
            workers_.push_back(std::async(std::launch::async, [this] { Work(); }));
        }
        catch (const std::system_error&)
        {
            lock.lock();
            if (--running_ == 0)
            {
                job->taken = true;
                throw;
            }
        }
        return result;
    }

    // Takes the job from the workers, to be done by the caller; false when a worker has it already.
    bool Claim(DecodeJob& job)
    {
        std::lock_guard lock(mutex_);
        return !std::exchange(job.taken, true);
    }

    // Waits until every worker has run out of pictures.
    void Join()
    {
        for (std::future<void>& worker : workers_)
        {
            worker.wait();
        }
        workers_.clear();
    }

  private:
    void Work()
    {
        for (;;)
        {
            std::shared_ptr<DecodeJob> job;
            {
                std::lock_guard lock(mutex_);
                while (!job && !waiting_.empty())
                {
                    job = std::move(waiting_.front());
                    waiting_.pop_front();
                    if (std::exchange(job->taken, true))
                    {
                        job.reset(); // the main thread took it
                    }
                }
                if (!job)
                {
                    --running_;
                    return;
                }
            }
            try
            {
                job->result.set_value(DecodeForScreen(job->request));
            }
            catch (...)
            {
                job->result.set_exception(std::current_exception());
            }
        }
    }

    const int limit_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<DecodeJob>> waiting_;
    int running_ = 0;
    std::vector<std::future<void>> workers_; // last, so that they finish before the rest goes
};

struct Entry
{
    SpriteInfo info;
    bool fromManifest = false;
    bool loadTried = false;
    std::unique_ptr<Sprite> sprite; // set once decoded (or added)
    std::filesystem::path file;
    std::vector<SpriteManifestEntry::Raster> smaller; // the same picture in fewer pixels, largest first
    std::shared_ptr<DecodeJob> job;                   // set while the picture waits for, or is on, a worker
    std::future<Decoded> decoding;                    // valid with the job
    std::optional<std::pair<SpriteLibrary::Scaling, Image>> scaled; // made with the decoding, until taken
};

struct State
{
    std::filesystem::path manifestDir; // the asset dir the manifest was read from
    bool manifestRead = false;
    std::map<std::string, Entry, std::less<>> entries;
    std::set<std::string, std::less<>> reportedMissing;
    unsigned nextVersion = 1;
    // The largest screen drawn on (0: none yet, pictures are kept whole).
    int screenWidth = 0;
    int screenHeight = 0;
    // The pictures being decoded on other threads, in the order they were started, and the workers decoding them.
    std::vector<std::string> decoding;
    std::unique_ptr<DecodePool> pool;
    // Those holding a frame scaled with their decoding.
    std::vector<std::string> scaled;
};

State& S()
{
    static State state;
    return state;
}

std::filesystem::path SpriteDir()
{
    return AssetDir() / "sprites";
}

// Reads sprites/manifest.json once per asset dir. A broken manifest is
// reported and ignored; PNGs still load with defaults.
void ReadManifest()
{
    State& s = S();
    std::filesystem::path dir = AssetDir();
    if (s.manifestRead && s.manifestDir == dir)
    {
        return;
    }
    if (s.manifestRead)
    {
        // The asset dir changed: forget what came from the old one.
        std::erase_if(s.entries, [](const auto& kv) { return kv.second.fromManifest; });
    }
    s.manifestRead = true;
    s.manifestDir = dir;
    std::filesystem::path file = SpriteDir() / "manifest.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
    {
        return;
    }
    for (auto& [path, m] : SpriteManifest::Read(file))
    {
        Entry entry;
        entry.info = std::move(m.info);
        entry.fromManifest = true;
        entry.file = std::move(m.file);
        entry.smaller = std::move(m.smaller);
        s.entries.insert_or_assign(path, std::move(entry));
    }
}

// Fills in what the image itself says (its size as rasterised: `width` x `height`) and what was left unset.
void Complete(SpriteInfo& info, int width, int height)
{
    info.width = width;
    info.height = height;
    info.frameCount = std::clamp(info.frameCount, 1, SpriteManifest::MAX_FRAMES);
    if (info.frameWidth <= 0 || static_cast<long long>(info.frameWidth) * info.frameCount > width)
    {
        info.frameWidth = width / info.frameCount;
    }
    if (info.frameHeight <= 0 || info.frameHeight > height)
    {
        info.frameHeight = height;
    }
    if (!(info.pixelsPerUnit > 0.0f))
    {
        info.pixelsPerUnit = 100.0f;
    }
}

// The size a single picture of width x height pixels is kept at for the largest screen drawn on (`screen`, 0 x 0
// for none yet): the smallest that covers that screen, when the picture is larger than it both ways; else its own.
std::pair<int, int> ScreenFit(const SpriteInfo& info, int width, int height, std::pair<int, int> screen)
{
    const auto [screenWidth, screenHeight] = screen;
    if (screenWidth <= 0 || info.frameCount > 1 || info.sliced() || width <= screenWidth || height <= screenHeight)
    {
        return {width, height};
    }
    double k = std::max(static_cast<double>(screenWidth) / width, static_cast<double>(screenHeight) / height);
    return {std::min(width, static_cast<int>(std::ceil(width * k - 1e-6))),
            std::min(height, static_cast<int>(std::ceil(height * k - 1e-6)))};
}

// Decodes the entry's picture for the screen and completes its info: the smallest raster that still covers the
// size the picture is kept at, scaled down to that size when it is larger still. The sizes as rasterised stay
// in the info, as they place the sprite in the world. No image when it cannot be decoded. Logs nothing itself.
Decoded DecodeForScreen(const DecodeRequest& request)
{
    Decoded out;
    out.info = request.info;
    SpriteInfo& info = out.info;
    const SpriteManifestEntry::Raster* chosen = nullptr;
    if (info.width > 0 && info.height > 0)
    {
        auto [needWidth, needHeight] = ScreenFit(info, info.width, info.height, request.screen);
        std::error_code ec;
        for (const auto& raster : request.smaller)
        {
            if (raster.width >= needWidth && raster.height >= needHeight &&
                std::filesystem::is_regular_file(raster.file, ec))
            {
                chosen = &raster;
            }
        }
    }
    std::optional<Image>& image = out.image;
    std::string error;
    if (chosen)
    {
        image = LoadImage(chosen->file, &error);
        if (!image)
        {
            out.errors.push_back(std::move(error));
        }
        else if (image->width != chosen->width || image->height != chosen->height)
        {
            out.errors.push_back("Sprite '" + request.path + "': " + chosen->file.string() +
                                 " is not the size the manifest gives; decoding " + request.file.string());
            image.reset();
        }
    }
    if (image)
    {
        Complete(info, info.width, info.height);
    }
    else
    {
        image = LoadImage(request.file, &error);
        if (!image)
        {
            out.errors.push_back(std::move(error));
            return out;
        }
        Complete(info, image->width, image->height);
    }
    auto [w, h] = ScreenFit(info, info.width, info.height, request.screen);
    if (image->width > w && image->height > h)
    {
        image = Resample(*image, {0, 0, image->width, image->height}, w, h);
    }
    if (request.scaling)
    {
        // As the renderer scales a frame it draws: Resample, then the flips.
        SpriteLibrary::Scaling scaling = *request.scaling;
        scaling.from = Sprite::FrameRectOf(info, *image, scaling.frame);
        Image frame = Resample(*image, scaling.from, scaling.width, scaling.height);
        if (scaling.flipX)
        {
            FlipHorizontal(frame);
        }
        if (scaling.flipY)
        {
            FlipVertical(frame);
        }
        out.scaled.emplace(scaling, std::move(frame));
    }
    return out;
}

void ReportMissing(std::string_view path, const std::string& why)
{
    State& s = S();
    if (s.reportedMissing.insert(std::string(path)).second)
    {
        Log::Error("Missing sprite '" + std::string(path) + "'" + why);
    }
}

// What decoding the entry's picture needs; nothing, reported as missing, when its file is not there.
std::optional<DecodeRequest> RequestFor(std::string_view path, const Entry& entry)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(entry.file, ec))
    {
        // The file looked for, so a sprite folder out of step with the
        // art (a stale or partly copied build) is plain from the line.
        ReportMissing(path, " (no file " + entry.file.string() + ")");
        return std::nullopt;
    }
    const State& s = S();
    return DecodeRequest{std::string(path), entry.file, entry.smaller, entry.info, {s.screenWidth, s.screenHeight},
                         std::nullopt};
}

// Takes a decoded picture into its entry, on the main thread: its lines are logged here, in the order asked.
void Install(std::string_view path, Entry& entry, Decoded decoded)
{
    for (const std::string& line : decoded.errors)
    {
        Log::Error(line);
    }
    if (!decoded.image)
    {
        ReportMissing(path, " (cannot decode " + entry.file.string() + ")");
        return;
    }
    // Kept in place when decoded again for a larger screen, so a pointer to it stays good.
    if (!entry.sprite)
    {
        entry.sprite = std::make_unique<Sprite>();
        entry.sprite->path = std::string(path);
    }
    State& s = S();
    if (decoded.scaled)
    {
        entry.scaled = std::move(decoded.scaled);
        s.scaled.emplace_back(path);
    }
    Sprite& sprite = *entry.sprite;
    sprite.info = decoded.info;
    sprite.image = std::move(*decoded.image);
    sprite.version = s.nextVersion++;
    entry.info = sprite.info;
}

// Takes in the entry's picture from its job: decoded here when no worker has started it yet, else when the worker
// is done with it.
void TakeIn(std::string_view path, Entry& entry)
{
    std::shared_ptr<DecodeJob> job = std::move(entry.job);
    std::future<Decoded> decoding = std::move(entry.decoding);
    Install(path, entry, S().pool->Claim(*job) ? DecodeForScreen(job->request) : decoding.get());
}

Entry* Lookup(std::string_view path, bool decode)
{
    ReadManifest();
    State& s = S();
    auto it = s.entries.find(path);
    if (it == s.entries.end())
    {
        if (!decode)
        {
            return nullptr;
        }
        // Not in the manifest: a PNG under the sprite folder still counts.
        auto file = AssetFile("sprites/" + std::string(path), ".png");
        if (!file)
        {
            ReportMissing(path, " (not a resource path)");
            return nullptr;
        }
        Entry entry;
        entry.file = *file;
        it = s.entries.emplace(std::string(path), std::move(entry)).first;
    }
    Entry& entry = it->second;
    if (decode && entry.job)
    {
        TakeIn(path, entry);
    }
    if (decode && !entry.loadTried)
    {
        entry.loadTried = true;
        if (std::optional<DecodeRequest> request = RequestFor(path, entry))
        {
            Install(path, entry, DecodeForScreen(*request));
        }
    }
    if (decode && !entry.sprite)
    {
        return nullptr;
    }
    return &entry;
}

} // namespace

PixelRect Sprite::FrameRectOf(const SpriteInfo& info, const Image& image, int index)
{
    if (image.width != info.width || image.height != info.height)
    {
        return {0, 0, image.width, image.height}; // a single picture kept at a screen's size
    }
    int count = std::max(info.frameCount, 1);
    int i = std::clamp(index, 0, count - 1);
    return {i * info.frameWidth, 0, info.frameWidth, info.frameHeight};
}

const Sprite* SpriteLibrary::Find(std::string_view path)
{
    if (path.empty())
    {
        return nullptr;
    }
    Entry* e = Lookup(path, true);
    return e ? e->sprite.get() : nullptr;
}

const SpriteInfo* SpriteLibrary::Info(std::string_view path)
{
    Entry* e = Lookup(path, false);
    return e ? &e->info : nullptr;
}

bool SpriteLibrary::IsLoaded(std::string_view path)
{
    Entry* e = Lookup(path, false);
    return e && e->sprite;
}

int SpriteLibrary::FrameIndex(std::string_view path, std::string_view frameName)
{
    const SpriteInfo* info = Info(path);
    if (!info)
    {
        return -1;
    }
    auto it = std::find(info->frameNames.begin(), info->frameNames.end(), frameName);
    return it == info->frameNames.end() ? -1 : static_cast<int>(it - info->frameNames.begin());
}

std::vector<std::string> SpriteLibrary::Paths()
{
    ReadManifest();
    std::vector<std::string> out;
    for (const auto& [path, entry] : S().entries)
    {
        if (entry.fromManifest)
        {
            out.push_back(path);
        }
    }
    return out;
}

bool SpriteLibrary::DecodesInBackground()
{
    // Not on a single core, nor where there are no threads (a browser page built without them).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    static const bool many = std::thread::hardware_concurrency() > 1;
    return many;
#endif
}

bool SpriteLibrary::DecodeInBackground(std::string_view path, const Scaling* scaling)
{
    if (!DecodesInBackground())
    {
        return false;
    }
    Entry* e = Lookup(path, false);
    if (!e || e->job)
    {
        return e != nullptr;
    }
    if (e->sprite || e->loadTried)
    {
        return false;
    }
    e->loadTried = true;
    std::optional<DecodeRequest> request = RequestFor(path, *e);
    if (!request)
    {
        return false;
    }
    if (scaling && scaling->width > 0 && scaling->height > 0)
    {
        request->scaling = *scaling;
    }
    PrepareImageDecoding();
    State& s = S();
    if (!s.pool)
    {
        // The main thread records the frame meanwhile and then decodes beside the workers (FinishDecoding).
        s.pool = std::make_unique<DecodePool>(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    }
    auto job = std::make_shared<DecodeJob>();
    job->request = std::move(*request);
    try
    {
        e->decoding = s.pool->Add(job);
        e->job = std::move(job);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: decoded where it is found, as on one core.
        e->loadTried = false;
        return false;
    }
    s.decoding.emplace_back(path);
    return true;
}

bool SpriteLibrary::FinishDecoding()
{
    State& s = S();
    std::vector<std::string> started = std::move(s.decoding);
    s.decoding.clear();
    for (const std::string& path : started)
    {
        // Unless Find took it in first, or it was removed or replaced meanwhile.
        auto it = s.entries.find(path);
        if (it != s.entries.end() && it->second.job)
        {
            TakeIn(path, it->second);
        }
    }
    if (s.pool)
    {
        s.pool->Join();
    }
    return !started.empty();
}

std::optional<Image> SpriteLibrary::TakeScaled(std::string_view path, const Scaling& scaling)
{
    auto it = S().entries.find(path);
    if (it == S().entries.end() || !it->second.scaled)
    {
        return std::nullopt;
    }
    const Scaling& made = it->second.scaled->first;
    const PixelRect& a = made.from;
    const PixelRect& b = scaling.from;
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height || made.width != scaling.width ||
        made.height != scaling.height || made.flipX != scaling.flipX || made.flipY != scaling.flipY)
    {
        return std::nullopt;
    }
    std::optional<Image> image = std::move(it->second.scaled->second);
    it->second.scaled.reset();
    return image;
}

void SpriteLibrary::DropScaled()
{
    State& s = S();
    for (const std::string& path : s.scaled)
    {
        if (auto it = s.entries.find(path); it != s.entries.end())
        {
            it->second.scaled.reset();
        }
    }
    s.scaled.clear();
}

void SpriteLibrary::Add(std::string path, Image image, SpriteInfo info)
{
    ReadManifest();
    State& s = S();
    auto sprite = std::make_unique<Sprite>();
    sprite->path = path;
    sprite->info = std::move(info);
    Complete(sprite->info, image.width, image.height);
    sprite->image = std::move(image);
    sprite->version = s.nextVersion++;
    Entry entry;
    entry.info = sprite->info;
    entry.loadTried = true;
    entry.sprite = std::move(sprite);
    s.reportedMissing.erase(path);
    s.entries.insert_or_assign(std::move(path), std::move(entry));
}

void SpriteLibrary::Remove(std::string_view path)
{
    State& s = S();
    if (auto it = s.entries.find(path); it != s.entries.end())
    {
        s.entries.erase(it);
    }
}

void SpriteLibrary::FitToScreen(int width, int height)
{
    State& s = S();
    if (width <= s.screenWidth && height <= s.screenHeight)
    {
        return;
    }
    s.screenWidth = std::max(s.screenWidth, width);
    s.screenHeight = std::max(s.screenHeight, height);
    // Pictures kept smaller than the new screen needs are decoded again when next used.
    for (auto& [path, entry] : s.entries)
    {
        const Sprite* sprite = entry.sprite.get();
        if (sprite && !entry.file.empty() &&
            (sprite->image.width != sprite->info.width || sprite->image.height != sprite->info.height))
        {
            entry.loadTried = false;
        }
    }
}

void SpriteLibrary::Reset()
{
    State& s = S();
    unsigned next = s.nextVersion;
    s = State{};
    s.nextVersion = next;
}

} // namespace engine
