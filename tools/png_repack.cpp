// Writes each PNG given anew, in place, with the same pixels: every row unfiltered and the picture deflated at
// zlib's best. The rasteriser filters its rows (mostly with the Paeth filter), which makes a picture several
// times slower to decode, and larger too; unfiltered rows of flat-coloured art compress better and decode at the
// speed of inflating them. The header, the palette and the transparency are kept; other chunks (the rasteriser's
// background colour) are dropped, as nothing reads them.
//
// usage: png_repack FILE.png...
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct File
{
    std::FILE* f = nullptr;
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode))
    {
    }
    ~File()
    {
        if (f)
        {
            std::fclose(f);
        }
    }
};

struct Picture
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas; // tRNS: the palette's alphas
    bool hasTransparent = false;
    png_color_16 transparent{}; // tRNS: the one transparent colour of a grey or RGB picture
    std::vector<std::vector<png_byte>> rows;
};

bool Read(const std::string& path, Picture& picture, std::string& error)
{
    File file(path, "rb");
    if (!file.f)
    {
        error = "cannot be opened";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng cannot start";
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "is not a PNG libpng can read";
        return false;
    }
    png_init_io(png, file.f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_get_IHDR(png, info, &picture.width, &picture.height, &picture.bitDepth, &picture.colorType, &picture.interlace,
                 nullptr, nullptr);
    png_colorp colors = nullptr;
    int colorCount = 0;
    if (png_get_PLTE(png, info, &colors, &colorCount) & PNG_INFO_PLTE)
    {
        picture.palette.assign(colors, colors + colorCount);
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, &transparent) & PNG_INFO_tRNS)
    {
        if (picture.colorType == PNG_COLOR_TYPE_PALETTE && alphas)
        {
            picture.alphas.assign(alphas, alphas + alphaCount);
        }
        else if (transparent)
        {
            picture.hasTransparent = true;
            picture.transparent = *transparent;
        }
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < picture.height; ++y)
    {
        picture.rows.emplace_back(rows[y], rows[y] + rowBytes);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool Write(const std::string& path, Picture& picture, std::string& error)
{
    // Written beside and renamed over, so a failure leaves the rasterised file as it was.
    const std::string temporary = path + ".repack";
    std::vector<png_bytep> rows; // made before the jump point below, so a jump back never skips its end
    for (auto& row : picture.rows)
    {
        rows.push_back(row.data());
    }
    bool written = false;
    {
        File file(temporary, "wb");
        if (!file.f)
        {
            error = "cannot be written";
            return false;
        }
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info)
        {
            png_destroy_write_struct(&png, nullptr);
            error = "libpng cannot start";
            return false;
        }
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            std::remove(temporary.c_str());
            error = "cannot be encoded";
            return false;
        }
        png_init_io(png, file.f);
        png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType, picture.interlace,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!picture.palette.empty())
        {
            png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
        }
        if (!picture.alphas.empty())
        {
            png_set_tRNS(png, info, picture.alphas.data(), static_cast<int>(picture.alphas.size()), nullptr);
        }
        else if (picture.hasTransparent)
        {
            png_set_tRNS(png, info, nullptr, 0, &picture.transparent);
        }
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        written = std::fflush(file.f) == 0;
    }
    if (!written)
    {
        std::remove(temporary.c_str());
        error = "cannot be written";
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot be replaced";
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: png_repack FILE.png...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
    {
        Picture picture;
        std::string error;
        if (!Read(argv[i], picture, error) || !Write(argv[i], picture, error))
        {
            std::fprintf(stderr, "png_repack: %s %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    return 0;
}
