#pragma once
// A picture in memory: 32-bit pixels 0xAARRGGBB, straight alpha, rows top
// to bottom. Sprites are decoded into it; the renderer scales it once to
// the size it is drawn at.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0);

    bool empty() const
    {
        return width <= 0 || height <= 0;
    }
    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint32_t& At(int x, int y)
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // Every pixel fully opaque (drawn without blending).
    bool IsOpaque() const;

    static constexpr uint32_t Pack(int r, int g, int b, int a = 255)
    {
        return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
               (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
    }
};

struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Decodes a PNG, JPEG or BMP file (a regular file of at most 64 MB) or data; nothing, with a log line, on any
// failure. The size the header gives is checked before anything is decoded: at most 16384 pixels a side and
// 16 megapixels in all. With `error` set, the log line goes there instead, and the call may run on any thread
// once PrepareImageDecoding has run.
std::optional<Image> LoadImage(const std::filesystem::path& file, std::string* error = nullptr);
std::optional<Image> DecodeImage(const void* data, size_t size);
// Readies the decoders, once, on the calling thread.
void PrepareImageDecoding();

// The size a PNG, JPEG or BMP declares in its header, read without decoding it, so that a picture from
// outside can be refused by its size first; nothing for any other data or a header cut short.
struct ImageSize
{
    long long width = 0;
    long long height = 0;
};
std::optional<ImageSize> ReadImageSize(const void* data, size_t size);
bool SavePng(const Image& image, const std::filesystem::path& file);

// Scales a part of an image to width × height: area averaging when
// shrinking, linear when growing, weighted by alpha so that transparent
// neighbours leave no dark fringe.
Image Resample(const Image& source, PixelRect part, int width, int height);
// Where a nine-slice cuts: the edges of its three bands each way, in the
// source (absolute pixels of the image, from the part's left or top) and in a
// width × height destination (from 0). Band i runs from [i] to [i + 1].
struct SliceBands
{
    int sx[4];
    int sy[4];
    int dx[4];
    int dy[4];
};
// Corners keep `border` (left, top, right, bottom pixels of the part, times
// borderScale); a box smaller than its borders shrinks them in proportion.
SliceBands CutSlices(PixelRect part, const int border[4], float borderScale, int width, int height);
// Whether every row of `part` holds one colour (alongX), or every column
// (!alongX): such a band looks the same stretched that way by repeating it.
bool IsUniformAlong(const Image& image, PixelRect part, bool alongX);
// A nine-slice: corners kept at `border` (left, top, right, bottom pixels of
// the source part, times borderScale), edges and middle stretched.
Image ResampleSliced(const Image& source, PixelRect part, const int border[4], float borderScale, int width,
                     int height);
void FlipHorizontal(Image& image);
void FlipVertical(Image& image);

} // namespace engine
