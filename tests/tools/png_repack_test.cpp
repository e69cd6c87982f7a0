// The build's PNG repacker on a small picture with filtered rows: the pixels and the colour type come back
// the same, every row unfiltered. A faulty repack would change all the game's art without a word.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// What must survive the repack: the format that libpng reports for the file itself, and the pixels
// converted to 8-bit RGBA, so that both kinds of picture are compared in the same way.
struct Decoded
{
    png_uint_32 format = 0;
    std::vector<png_byte> rgba;
};

// A read error fails the test without stopping it, and the result then has missing or unfinished
// pixels.
Decoded Decode(const std::string& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
    {
        ADD_FAILURE() << file << ": " << image.message;
        return out;
    }
    // Kept before the next line overwrites it with the format asked of libpng; otherwise a lost or
    // added alpha channel would go unnoticed.
    out.format = image.format;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
    {
        ADD_FAILURE() << file << ": " << image.message;
    }
    return out;
}

// The filter byte of each row: the IDAT chunks joined and inflated.
std::vector<int> RowFilters(const std::string& file, size_t rowBytes, size_t height)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> deflated;
    // Starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, hence the 12 bytes on top of the length.
    for (size_t at = 8; at + 12 <= bytes.size();)
    {
        const size_t length =
            (size_t{bytes[at]} << 24) | (size_t{bytes[at + 1]} << 16) | (size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        // A chunk that runs past the end of the file stops the walk, so the copy below stays
        // inside the buffer.
        if (at + 12 + length > bytes.size())
        {
            break;
        }
        // A picture's zlib stream may be split over several IDAT chunks and inflates only when
        // they are joined in order.
        if (std::string(bytes.begin() + static_cast<long>(at + 4), bytes.begin() + static_cast<long>(at + 8)) == "IDAT")
        {
            deflated.insert(deflated.end(), bytes.begin() + static_cast<long>(at + 8),
                            bytes.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + length;
    }
    // Each row is its filter byte followed by its pixels: 9 RGB pixels make 28 bytes, and 6 rows
    // make 168.
    std::vector<unsigned char> raw(height * (rowBytes + 1));
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, deflated.data(), deflated.size()), Z_OK) << file;
    EXPECT_EQ(rawSize, raw.size()) << file;
    std::vector<int> filters;
    for (size_t y = 0; y < height; ++y)
    {
        filters.push_back(raw[y * (rowBytes + 1)]);
    }
    return filters;
}

TEST(PngRepackTest, KeepsThePixelsAndUnfiltersEveryRow)
{
    // The process id keeps test runs at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("png_repack_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int WIDTH = 9;
    constexpr int HEIGHT = 6;
    for (const png_uint_32 format : {png_uint_32{PNG_FORMAT_RGB}, png_uint_32{PNG_FORMAT_RGBA}})
    {
        const int channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(format));
        const std::string file = (dir / ("picture" + std::to_string(channels) + ".png")).string();
        SCOPED_TRACE(file);
        // Smooth ramps and a few sharp edges: libpng filters most of these rows, as the rasteriser's are.
        std::vector<png_byte> pixels;
        for (int y = 0; y < HEIGHT; ++y)
        {
            for (int x = 0; x < WIDTH; ++x)
            {
                // The casts wrap: at x = 8, y = 5 the third value is 280 and is stored as 24. RGB
                // takes the first three values, RGBA all four.
                const png_byte values[] = {static_cast<png_byte>(20 * x + 3 * y), static_cast<png_byte>(40 * y),
                                           static_cast<png_byte>(x == y ? 255 : 7 * x * y),
                                           static_cast<png_byte>(255 - 30 * x)};
                pixels.insert(pixels.end(), values, values + channels);
            }
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = WIDTH;
        image.height = HEIGHT;
        image.format = format;
        ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
        const size_t rowBytes = static_cast<size_t>(WIDTH * channels);
        const Decoded before = Decode(file);
        std::vector<int> filters = RowFilters(file, rowBytes, HEIGHT);
        // Without a filtered row to begin with, the last check would pass even if the tool did
        // nothing.
        ASSERT_NE(filters, std::vector<int>(HEIGHT, 0)) << "the fixture needs filtered rows";

        // The tool gets a single path and rewrites that file in place, so the same name is decoded
        // before and after.
        const std::string command = std::string("'") + PNG_REPACK_TOOL + "' '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        const Decoded after = Decode(file);
        EXPECT_EQ(after.format, before.format);
        EXPECT_EQ(after.rgba, before.rgba);
        EXPECT_EQ(RowFilters(file, rowBytes, HEIGHT), std::vector<int>(HEIGHT, 0));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
