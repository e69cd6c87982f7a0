#include "engine/render/image.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine
{

Image::Image(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill)
{
}

bool Image::IsOpaque() const
{
    return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
}

namespace
{
constexpr int MAX_IMAGE_SIDE = 16384;
// 16 megapixels, 64 MB decoded: four times the largest picture of the art (2560 × 1440).
constexpr long long MAX_IMAGE_PIXELS = 4096LL * 4096LL;
// An image file or reply this large is no picture of the game's.
constexpr size_t MAX_IMAGE_BYTES = 64u << 20;

uint32_t BigEndian(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
    {
        v = (v << 8) | p[i];
    }
    return v;
}

uint32_t LittleEndian(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
    {
        v = (v << 8) | p[i];
    }
    return v;
}

// The picture's size as its header says, read before anything is decoded: PNG (IHDR), JPEG (the frame
// header) and BMP. Nothing, with the reason, for any other data or a header cut short.
std::optional<ImageSize> ReadHeaderSize(const uint8_t* d, size_t n, std::string& why)
{
    static const uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(d, PNG, 8) == 0)
    {
        if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0)
        {
            why = "its PNG header is cut short";
            return std::nullopt;
        }
        return ImageSize{BigEndian(d + 16, 4), BigEndian(d + 20, 4)};
    }
    if (n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
    {
        // Segments up to the first frame header (SOF0 to SOF15, less the tables C4, C8 and CC).
        size_t at = 2;
        while (at + 4 <= n && d[at] == 0xff)
        {
            uint8_t marker = d[at + 1];
            size_t length = BigEndian(d + at + 2, 2);
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            {
                if (at + 9 > n)
                {
                    break;
                }
                return ImageSize{BigEndian(d + at + 7, 2), BigEndian(d + at + 5, 2)};
            }
            if (length < 2)
            {
                break;
            }
            at += 2 + length;
        }
        why = "its JPEG header has no frame size";
        return std::nullopt;
    }
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
    {
        if (n < 26)
        {
            why = "its BMP header is cut short";
            return std::nullopt;
        }
        long long w = static_cast<int32_t>(LittleEndian(d + 18, 4));
        long long h = static_cast<int32_t>(LittleEndian(d + 22, 4));
        return ImageSize{w < 0 ? -w : w, h < 0 ? -h : h};
    }
    why = "it is not a PNG, JPEG or BMP image";
    return std::nullopt;
}

// Straight into the image for the layouts PNGs decode to, without the copy a general conversion makes; false
// for any other layout.
bool CopyDirect(const SDL_Surface& loaded, Image& image)
{
    const uint32_t format = loaded.format->format;
    const auto* pixels = static_cast<const uint8_t*>(loaded.pixels);
    if (format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_BGR24)
    {
        // Opaque colour: three bytes a pixel, red first (RGB24) or blue first.
        const int r = format == SDL_PIXELFORMAT_RGB24 ? 0 : 2, b = 2 - r;
        for (int y = 0; y < loaded.h; ++y)
        {
            const uint8_t* s = pixels + static_cast<size_t>(y) * loaded.pitch;
            uint32_t* out = &image.At(0, y);
            for (int x = 0; x < loaded.w; ++x, s += 3)
            {
                out[x] = Image::Pack(s[r], s[1], s[b]);
            }
        }
        return true;
    }
    if (format == SDL_PIXELFORMAT_ABGR8888)
    {
        // Red, green, blue, alpha in memory: red and blue trade places.
        for (int y = 0; y < loaded.h; ++y)
        {
            const auto* s = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * loaded.pitch);
            uint32_t* out = &image.At(0, y);
            for (int x = 0; x < loaded.w; ++x)
            {
                const uint32_t p = s[x];
                out[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            }
        }
        return true;
    }
    if (format == SDL_PIXELFORMAT_ARGB8888)
    {
        for (int y = 0; y < loaded.h; ++y)
        {
            std::memcpy(&image.At(0, y), pixels + static_cast<size_t>(y) * loaded.pitch,
                        static_cast<size_t>(loaded.w) * 4);
        }
        return true;
    }
    return false;
}

// The decoded surface as an image (the surface is freed); nothing, with the log line in `why`, on failure.
std::optional<Image> FromSurface(SDL_Surface* loaded, const std::string& what, std::string& why)
{
    if (!loaded)
    {
        why = "Cannot decode image " + what + ": " + IMG_GetError();
        return std::nullopt;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > MAX_IMAGE_SIDE || loaded->h > MAX_IMAGE_SIDE)
    {
        why = "Image " + what + " has an unusable size";
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // Straight into the image when SDL can (no palette, no colour key to
    // turn into alpha): a background is 15 MB, and each copy of it costs.
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded))
    {
        Image image(loaded->w, loaded->h);
        SDL_LockSurface(loaded);
        bool converted = CopyDirect(*loaded, image) ||
                         SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                           SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), loaded->w * 4) == 0;
        SDL_UnlockSurface(loaded);
        if (converted)
        {
            SDL_FreeSurface(loaded);
            return image;
        }
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
    {
        why = "Cannot convert image " + what + ": " + SDL_GetError();
        return std::nullopt;
    }
    Image image(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
    {
        std::memcpy(&image.At(0, y), static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

// One source pixel in premultiplied float (r g b a), for filtering.
void Premultiply(uint32_t c, float* out)
{
    float a = static_cast<float>(c >> 24) / 255.0f;
    out[0] = static_cast<float>((c >> 16) & 255) * a;
    out[1] = static_cast<float>((c >> 8) & 255) * a;
    out[2] = static_cast<float>(c & 255) * a;
    out[3] = a;
}

// Weights of source samples for each destination sample along one axis.
struct Tap
{
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> Taps(int sourceSize, int destSize)
{
    std::vector<Tap> taps(static_cast<size_t>(destSize));
    double ratio = static_cast<double>(sourceSize) / destSize;
    for (int d = 0; d < destSize; ++d)
    {
        Tap& tap = taps[static_cast<size_t>(d)];
        if (ratio >= 1.0)
        {
            // Shrinking: average the source span this pixel covers.
            double from = d * ratio;
            double to = from + ratio;
            int first = static_cast<int>(std::floor(from));
            int last = std::min(static_cast<int>(std::ceil(to)), sourceSize);
            tap.first = first;
            for (int s = first; s < last; ++s)
            {
                double cover = std::min(to, s + 1.0) - std::max(from, static_cast<double>(s));
                tap.weights.push_back(static_cast<float>(cover / ratio));
            }
        }
        else
        {
            // Growing: linear between the two nearest source centres.
            double at = (d + 0.5) * ratio - 0.5;
            int first = static_cast<int>(std::floor(at));
            float t = static_cast<float>(at - first);
            int a = std::clamp(first, 0, sourceSize - 1);
            int b = std::clamp(first + 1, 0, sourceSize - 1);
            tap.first = a;
            if (a == b)
            {
                tap.weights = {1.0f};
            }
            else
            {
                tap.weights = {1.0f - t, t};
            }
        }
    }
    return taps;
}

// A premultiplied float row back to straight-alpha pixels.
void StoreRow(const float* s, int width, uint32_t* into)
{
    // Rounds half away from zero like std::lround, for the non-negative
    // values here (exact: a float plus 0.5 is exact in double), without its call.
    auto round = [](float v) { return static_cast<int>(static_cast<double>(v) + 0.5); };
    for (int x = 0; x < width; ++x, s += 4)
    {
        float a = std::clamp(s[3], 0.0f, 1.0f);
        uint32_t c = 0;
        if (a > 0.0f)
        {
            auto channel = [a, round](float v) { return round(std::clamp(v / a, 0.0f, 255.0f)); };
            c = Image::Pack(channel(s[0]), channel(s[1]), channel(s[2]), round(a * 255.0f));
        }
        into[x] = c;
    }
}

bool IsOpaque(const Image& source, PixelRect part)
{
    for (int y = 0; y < part.height; ++y)
    {
        const uint32_t* row = source.pixels.data() + static_cast<size_t>(part.y + y) * source.width + part.x;
        for (int x = 0; x < part.width; ++x)
        {
            if ((row[x] >> 24) != 255)
            {
                return false;
            }
        }
    }
    return true;
}

// Halving an opaque picture (art made at twice the size it is drawn at):
// each pixel the rounded mean of a 2 × 2 block, exactly what the general
// filter gives there, in whole numbers.
void HalveOpaque(const Image& source, PixelRect part, Image& into, PixelRect at)
{
    for (int y = 0; y < at.height; ++y)
    {
        const uint32_t* top = source.pixels.data() + static_cast<size_t>(part.y + 2 * y) * source.width + part.x;
        const uint32_t* bottom = top + source.width;
        uint32_t* out = &into.At(at.x, at.y + y);
        for (int x = 0; x < at.width; ++x)
        {
            uint32_t p[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
            auto mean = [&p](int shift) {
                uint32_t sum = 2;
                for (uint32_t c : p)
                {
                    sum += (c >> shift) & 255;
                }
                return static_cast<int>(sum >> 2);
            };
            out[x] = Image::Pack(mean(16), mean(8), mean(0));
        }
    }
}

PixelRect Clip(const Image& source, PixelRect part)
{
    int x0 = std::clamp(part.x, 0, source.width);
    int y0 = std::clamp(part.y, 0, source.height);
    int x1 = std::clamp(part.x + part.width, 0, source.width);
    int y1 = std::clamp(part.y + part.height, 0, source.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ResampleInto(const Image& source, PixelRect part, Image& into, PixelRect at)
{
    if (part.width <= 0 || part.height <= 0 || at.width <= 0 || at.height <= 0)
    {
        return;
    }
    if (part.width == at.width && part.height == at.height)
    {
        for (int y = 0; y < at.height; ++y)
        {
            const uint32_t* from = source.pixels.data() + static_cast<size_t>(part.y + y) * source.width + part.x;
            std::memcpy(&into.At(at.x, at.y + y), from, static_cast<size_t>(at.width) * 4);
        }
        return;
    }
    if (part.width == 2 * at.width && part.height == 2 * at.height && IsOpaque(source, part))
    {
        HalveOpaque(source, part, into, at);
        return;
    }
    // Separable: each source row is scaled across once, then output rows
    // blend the few scaled rows they cover. Only those rows are kept (in a
    // ring), never a float copy of the whole picture: a background at twice
    // the screen's size would need over 100 MB that way.
    std::vector<Tap> tx = Taps(part.width, at.width);
    std::vector<Tap> ty = Taps(part.height, at.height);
    size_t ringSize = 1;
    for (const Tap& t : ty)
    {
        ringSize = std::max(ringSize, t.weights.size());
    }
    const size_t rowFloats = static_cast<size_t>(at.width) * 4;
    std::vector<float> ring(ringSize * rowFloats);
    std::vector<int> ringRow(ringSize, -1);
    std::vector<float> source4(static_cast<size_t>(part.width) * 4);
    std::vector<float> acc(rowFloats);
    auto scaledRow = [&](int row) -> const float* {
        size_t slot = static_cast<size_t>(row) % ringSize;
        float* out = ring.data() + slot * rowFloats;
        if (ringRow[slot] == row)
        {
            return out;
        }
        ringRow[slot] = row;
        for (int x = 0; x < part.width; ++x)
        {
            Premultiply(source.At(part.x + x, part.y + row), source4.data() + static_cast<size_t>(x) * 4);
        }
        for (int x = 0; x < at.width; ++x)
        {
            const Tap& tap = tx[static_cast<size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k)
            {
                const float* p = source4.data() + static_cast<size_t>(tap.first + static_cast<int>(k)) * 4;
                float w = tap.weights[k];
                sum[0] += p[0] * w, sum[1] += p[1] * w, sum[2] += p[2] * w, sum[3] += p[3] * w;
            }
            std::memcpy(out + static_cast<size_t>(x) * 4, sum, sizeof sum);
        }
        return out;
    };
    for (int y = 0; y < at.height; ++y)
    {
        const Tap& tap = ty[static_cast<size_t>(y)];
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (size_t k = 0; k < tap.weights.size(); ++k)
        {
            const float* src = scaledRow(tap.first + static_cast<int>(k));
            float w = tap.weights[k];
            for (size_t i = 0; i < rowFloats; ++i)
            {
                acc[i] += src[i] * w;
            }
        }
        StoreRow(acc.data(), at.width, &into.At(at.x, at.y + y));
    }
}
} // namespace

namespace
{
// Checks the header's size against the bounds, then decodes; nothing, with the whole log line in `why`, on
// any failure. Logs nothing, so that pictures may be decoded on several threads at once.
std::optional<Image> Decode(const void* data, size_t size, const std::string& what, std::string& why)
{
    if (!data || size == 0 || size > MAX_IMAGE_BYTES)
    {
        why = "Cannot decode image " + what + ": no data or more than " + std::to_string(MAX_IMAGE_BYTES) + " bytes";
        return std::nullopt;
    }
    std::string reason;
    std::optional<ImageSize> header = ReadHeaderSize(static_cast<const uint8_t*>(data), size, reason);
    if (!header)
    {
        why = "Cannot decode image " + what + ": " + reason;
        return std::nullopt;
    }
    if (header->width <= 0 || header->height <= 0 || header->width > MAX_IMAGE_SIDE ||
        header->height > MAX_IMAGE_SIDE || header->width * header->height > MAX_IMAGE_PIXELS)
    {
        why = "Image " + what + " is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
              " pixels, beyond the limit of " + std::to_string(MAX_IMAGE_PIXELS) + " pixels and " +
              std::to_string(MAX_IMAGE_SIDE) + " a side; not decoded";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, what, why);
}

// The line goes to the log, or to `error` when the caller keeps it.
void Report(std::string line, std::string* error)
{
    if (error)
    {
        *error = std::move(line);
    }
    else
    {
        Log::Error(line);
    }
}
} // namespace

void PrepareImageDecoding()
{
    // Each loader readies itself on its first use; done here once, that first use cannot race.
    static const int ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)ready;
}

std::optional<Image> LoadImage(const std::filesystem::path& file, std::string* error)
{
    FileRead read = ReadRegularFile(file, MAX_IMAGE_BYTES);
    if (!read.ok())
    {
        Report("Cannot read image " + file.string() + ": it " + read.error, error);
        return std::nullopt;
    }
    std::string why;
    std::optional<Image> image = Decode(read.text.data(), read.text.size(), file.string(), why);
    if (!image)
    {
        Report(std::move(why), error);
    }
    return image;
}

std::optional<ImageSize> ReadImageSize(const void* data, size_t size)
{
    std::string why;
    return data ? ReadHeaderSize(static_cast<const uint8_t*>(data), size, why) : std::nullopt;
}

std::optional<Image> DecodeImage(const void* data, size_t size)
{
    std::string why;
    std::optional<Image> image = Decode(data, size, "from memory", why);
    if (!image)
    {
        Log::Error(why);
    }
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& file)
{
    if (image.empty())
    {
        Log::Error("Cannot save an empty image to " + file.string());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
    {
        Log::Error("Cannot save " + file.string() + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok)
    {
        Log::Error("Cannot save " + file.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

Image Resample(const Image& source, PixelRect part, int width, int height)
{
    Image out(width, height);
    ResampleInto(source, Clip(source, part), out, {0, 0, out.width, out.height});
    return out;
}

SliceBands CutSlices(PixelRect part, const int border[4], float borderScale, int width, int height)
{
    // Source columns and rows of the three bands each way.
    int sl = std::clamp(border[0], 0, part.width), sr = std::clamp(border[2], 0, part.width - sl);
    int st = std::clamp(border[1], 0, part.height), sb = std::clamp(border[3], 0, part.height - st);
    auto scaled = [borderScale](int v) { return static_cast<int>(std::lround(v * borderScale)); };
    int dl = scaled(sl), dr = scaled(sr), dt = scaled(st), db = scaled(sb);
    if (dl + dr > width)
    {
        float k = static_cast<float>(width) / static_cast<float>(dl + dr);
        dl = static_cast<int>(dl * k);
        dr = width - dl;
    }
    if (dt + db > height)
    {
        float k = static_cast<float>(height) / static_cast<float>(dt + db);
        dt = static_cast<int>(dt * k);
        db = height - dt;
    }
    return {{part.x, part.x + sl, part.x + part.width - sr, part.x + part.width},
            {part.y, part.y + st, part.y + part.height - sb, part.y + part.height},
            {0, dl, width - dr, width},
            {0, dt, height - db, height}};
}

bool IsUniformAlong(const Image& image, PixelRect part, bool alongX)
{
    part = Clip(image, part);
    for (int y = part.y; y < part.y + part.height; ++y)
    {
        for (int x = part.x; x < part.x + part.width; ++x)
        {
            if (image.At(x, y) != (alongX ? image.At(part.x, y) : image.At(x, part.y)))
            {
                return false;
            }
        }
    }
    return true;
}

Image ResampleSliced(const Image& source, PixelRect part, const int border[4], float borderScale, int width, int height)
{
    part = Clip(source, part);
    Image out(width, height);
    if (out.empty() || part.width <= 0 || part.height <= 0)
    {
        return out;
    }
    SliceBands b = CutSlices(part, border, borderScale, width, height);
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            ResampleInto(source, {b.sx[col], b.sy[row], b.sx[col + 1] - b.sx[col], b.sy[row + 1] - b.sy[row]}, out,
                         {b.dx[col], b.dy[row], b.dx[col + 1] - b.dx[col], b.dy[row + 1] - b.dy[row]});
        }
    }
    return out;
}

void FlipHorizontal(Image& image)
{
    for (int y = 0; y < image.height; ++y)
    {
        std::reverse(&image.At(0, y), &image.At(0, y) + image.width);
    }
}

void FlipVertical(Image& image)
{
    for (int y = 0; y < image.height / 2; ++y)
    {
        std::swap_ranges(&image.At(0, y), &image.At(0, y) + image.width, &image.At(0, image.height - 1 - y));
    }
}

} // namespace engine
