// Writes the sprite manifest that the renderer reads: one entry per SVG source,
// with the rasterised PNG's size, pixels per world unit, pivot and, for sprite
// sheets, how to cut the frames. Optionally also writes a contact sheet (an SVG
// that shows every sprite on a grid) for looking at the art as a whole.
//
//   art_manifest --scale S --source-dir ART --sprite-dir SPRITES --out manifest.json
//                [--contact-sheet SHEET.svg] RELATIVE.svg...
//
// Sprite settings come from data-* attributes on the SVG's root element:
//   data-frames="N"             frames laid out left to right, equal widths (default 1)
//   data-frame-names="a b c"    one name per frame (default NAME_0, NAME_1, ...)
//   data-pivot="X Y"            pivot as fractions of a frame from its top-left (default 0.5 0.5)
//   data-border="L T R B"       nine-slice borders in 1x pixels (panels, wide buttons)
// A fault is reported as "FILE: error: WHAT" and the tool exits with 1.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A fault in one source or in writing an output. It is thrown rather than ending the program, so
// that main can put the file's name before it and go on to the next source.
struct SourceError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// One source that has passed the checks of ReadSprite. Manifest and ContactSheet rely on what was
// checked there: width divides evenly by frames, and frameNames has one name per frame.
struct Sprite
{
    std::string path; // resource path: relative file name without ".svg"
    std::string name; // last part of the path
    int width = 0;    // SVG size, 1x pixels
    int height = 0;
    // Size of the whole sheet, not of one frame; equals the SVG size times the scale.
    int pngWidth = 0;
    int pngHeight = 0;
    int frames = 1;
    std::vector<std::string> frameNames;
    double pivotX = 0.5;
    double pivotY = 0.5;
    // Left, top, right, bottom in 1x pixels; Manifest multiplies them by the scale.
    std::optional<std::array<int, 4>> border;
    // The same picture rasterised at 1x as well (<path>@1x.png), when the build made one.
    int smallWidth = 0;
    int smallHeight = 0;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw SourceError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The attributes of the root <svg ...> element, by name.
std::map<std::string, std::string> RootAttributes(const std::string& text)
{
    // Goes to the first real element, past the XML declaration, comments and a DOCTYPE.
    size_t at = 0;
    for (;;)
    {
        at = text.find('<', at);
        if (at == std::string::npos)
        {
            throw SourceError("no <svg> element");
        }
        // Jumps to the comment's end, so that a tag inside it is not taken for the root. For an
        // unclosed comment `at` becomes npos, the next search finds nothing and the error above is
        // thrown.
        if (text.compare(at, 4, "<!--") == 0)
        {
            at = text.find("-->", at);
            continue;
        }
        // One character on is enough, as the next search runs to the following '<'; declarations
        // nested in a DOCTYPE are passed in the same way.
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0)
        {
            ++at;
            continue;
        }
        break;
    }
    // The space after the name keeps out elements whose name only begins with "svg".
    if (text.compare(at, 4, "<svg") != 0 || !std::isspace(static_cast<unsigned char>(text[at + 4])))
    {
        throw SourceError("the first element is not <svg>");
    }
    // The first '>' counts as the end of the element, so a value that contains one is refused
    // below as not closed.
    const size_t end = text.find('>', at);
    if (end == std::string::npos)
    {
        throw SourceError("the <svg> element is not closed");
    }
    std::map<std::string, std::string> attributes;
    size_t i = at + 4;
    while (i < end)
    {
        // The '/' of a self-closing element is skipped like a space, so it does not become a name.
        while (i < end && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '/'))
        {
            ++i;
        }
        const size_t nameStart = i;
        while (i < end && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
        {
            ++i;
        }
        if (i >= end)
        {
            break;
        }
        const std::string name = text.substr(nameStart, i - nameStart);
        // Passes the '=' and spaces up to the opening quote, which may be of either kind; the
        // value must then end with the same one.
        while (i < end && text[i] != '"' && text[i] != '\'')
        {
            ++i;
        }
        if (i >= end)
        {
            throw SourceError("attribute '" + name + "' of <svg> has no quoted value");
        }
        const char quote = text[i];
        const size_t valueEnd = text.find(quote, i + 1);
        if (valueEnd == std::string::npos || valueEnd > end)
        {
            throw SourceError("attribute '" + name + "' of <svg> is not closed");
        }
        // When a name is repeated, the last value stays.
        attributes[name] = text.substr(i + 1, valueEnd - i - 1);
        i = valueEnd + 1;
    }
    return attributes;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
    {
        words.push_back(word);
    }
    return words;
}

// Reads a whole number from 1 to 99999, with or without "px": "64px" and "64" both give 64. It
// also reads the frame count. Units such as "%" or "mm", signs and decimals are refused, as the
// PNG's size is later compared exactly.
int ParsePixels(const std::string& value, const char* what)
{
    std::string digits = value;
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "px") == 0)
    {
        digits.resize(digits.size() - 2);
    }
    // Five digits at most keep std::stoi from overflowing, and also the later product with the
    // scale, which is at most 8.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }) ||
        digits.size() > 5)
    {
        throw SourceError(std::string(what) + " must be a whole number of pixels, got '" + value + "'");
    }
    const int pixels = std::stoi(digits);
    // "0" and "000" pass the digit test and are caught here.
    if (pixels <= 0)
    {
        throw SourceError(std::string(what) + " must be above 0");
    }
    return pixels;
}

double ParseFraction(const std::string& value, const char* what)
{
    size_t used = 0;
    double number = -1.0;
    try
    {
        number = std::stod(value, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // std::stod stops at the first character it cannot use, so for "0.5x" it has used 3 of 4
    // characters and the value is refused. Text with no number at all leaves -1 and fails the
    // range check too.
    if (used != value.size() || number < 0.0 || number > 1.0)
    {
        throw SourceError(std::string(what) + " must be a number from 0 to 1, got '" + value + "'");
    }
    return number;
}

// Only the first letter's case is checked: "Level1" and "TRAPS" pass, "traps" and "My_Traps" do
// not.
bool IsPascalCase(const std::string& part)
{
    return !part.empty() && std::isupper(static_cast<unsigned char>(part[0])) &&
           std::all_of(part.begin(), part.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Looser than the folder rule: either case may start the name, and '_' is allowed after that.
// Frame names follow it too.
bool IsSpriteName(const std::string& part)
{
    return !part.empty() && std::isalpha(static_cast<unsigned char>(part[0])) &&
           std::all_of(part.begin(), part.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Enough for the signature (8 bytes), the first chunk's length and type (4 each), and the
    // width and height (4 each), which stand at offsets 16 and 20. A shorter file fails the read
    // below.
    std::array<unsigned char, 24> head{};
    if (!in || !in.read(reinterpret_cast<char*>(head.data()), head.size()))
    {
        throw SourceError("cannot read the rasterised " + path.string());
    }
    static const std::array<unsigned char, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin()) || std::string(&head[12], &head[16]) != "IHDR")
    {
        throw SourceError(path.string() + " is not a PNG file");
    }
    // PNG stores its numbers with the highest byte first, so they are put together by hand,
    // whatever the machine's byte order.
    auto big = [&head](size_t at) {
        return static_cast<int>((uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
                                (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]});
    };
    return {big(16), big(20)};
}

// Checks the names first, then the SVG's attributes, then the PNG, and throws at the first fault,
// so a sprite is returned only when all of it fits. The PNG must already have been rasterised at
// this scale.
Sprite ReadSprite(const fs::path& sourceDir, const fs::path& spriteDir, const std::string& relative, int scale)
{
    Sprite sprite;
    fs::path rel(relative);
    if (rel.extension() != ".svg")
    {
        throw SourceError("not an .svg file");
    }
    rel.replace_extension();
    // "Traps/Saw.svg" gives the path "Traps/Saw" and the name "Saw". The path has forward slashes
    // on any platform, as it is the key in the manifest.
    sprite.path = rel.generic_string();
    sprite.name = rel.filename().string();
    std::vector<std::string> parts;
    for (const auto& part : rel)
    {
        parts.push_back(part.string());
    }
    // Stops before the last part, the file's name, which has its own rule below.
    for (size_t i = 0; i + 1 < parts.size(); ++i)
    {
        if (!IsPascalCase(parts[i]))
        {
            throw SourceError("folder '" + parts[i] + "' is not PascalCase (like Traps or Level1)");
        }
    }
    if (!IsSpriteName(sprite.name))
    {
        throw SourceError("sprite name '" + sprite.name + "' must be letters, digits and '_'");
    }

    const std::string text = ReadFile(sourceDir / relative);
    const auto attributes = RootAttributes(text);
    auto get = [&attributes](const char* name) -> std::optional<std::string> {
        const auto found = attributes.find(name);
        if (found == attributes.end())
        {
            return std::nullopt;
        }
        return found->second;
    };
    const auto width = get("width");
    const auto height = get("height");
    if (!width || !height)
    {
        throw SourceError("the <svg> element needs width and height in pixels");
    }
    sprite.width = ParsePixels(*width, "width");
    sprite.height = ParsePixels(*height, "height");

    if (const auto frames = get("data-frames"))
    {
        const int count = ParsePixels(*frames, "data-frames");
        // A width of 128 splits into 4 frames of 32; 130 leaves 2 over and is refused, since the
        // cuts would drift across the pictures.
        if (sprite.width % count != 0)
        {
            throw SourceError("width " + std::to_string(sprite.width) + " does not split into " +
                              std::to_string(count) + " equal frames");
        }
        sprite.frames = count;
    }
    if (const auto names = get("data-frame-names"))
    {
        sprite.frameNames = Words(*names);
        // Compared with the frame count, so data-frames must have been read by now; without it a
        // single name is expected.
        if (static_cast<int>(sprite.frameNames.size()) != sprite.frames)
        {
            throw SourceError("data-frame-names has " + std::to_string(sprite.frameNames.size()) + " names for " +
                              std::to_string(sprite.frames) + " frames");
        }
        for (const std::string& name : sprite.frameNames)
        {
            if (!IsSpriteName(name))
            {
                throw SourceError("frame name '" + name + "' must be letters, digits and '_'");
            }
        }
    }
    else
    {
        for (int i = 0; i < sprite.frames; ++i)
        {
            // A single picture keeps its plain name; a sheet "Saw" of 3 frames gets Saw_0, Saw_1
            // and Saw_2.
            sprite.frameNames.push_back(sprite.frames == 1 ? sprite.name : sprite.name + "_" + std::to_string(i));
        }
    }
    if (const auto pivot = get("data-pivot"))
    {
        const auto values = Words(*pivot);
        if (values.size() != 2)
        {
            throw SourceError("data-pivot must be two fractions 'X Y'");
        }
        sprite.pivotX = ParseFraction(values[0], "pivot x");
        sprite.pivotY = ParseFraction(values[1], "pivot y");
    }
    if (const auto border = get("data-border"))
    {
        const auto values = Words(*border);
        if (values.size() != 4)
        {
            throw SourceError("data-border must be four pixel sizes 'LEFT TOP RIGHT BOTTOM'");
        }
        std::array<int, 4> sizes{};
        for (size_t i = 0; i < 4; ++i)
        {
            // A side may have no border, but ParsePixels refuses 0, so a plain "0" is taken here.
            sizes[i] = values[i] == "0" ? 0 : ParsePixels(values[i], "border");
        }
        const int frameWidth = sprite.width / sprite.frames;
        // Left and right are measured against one frame, not the whole sheet. In a frame 64 wide,
        // 32 and 32 leave nothing and are refused, while 31 and 32 leave one column to stretch.
        if (sizes[0] + sizes[2] >= frameWidth || sizes[1] + sizes[3] >= sprite.height)
        {
            throw SourceError("data-border leaves no middle to stretch");
        }
        sprite.border = sizes;
    }

    const fs::path png = spriteDir / (sprite.path + ".png");
    const auto [pngWidth, pngHeight] = PngSize(png);
    // Finds a PNG rasterised from an older SVG size or at another scale: a 64x32 source at scale 2
    // must give 128x64.
    if (pngWidth != sprite.width * scale || pngHeight != sprite.height * scale)
    {
        throw SourceError(png.string() + " is " + std::to_string(pngWidth) + "x" + std::to_string(pngHeight) +
                          ", expected " + std::to_string(sprite.width * scale) + "x" +
                          std::to_string(sprite.height * scale));
    }
    sprite.pngWidth = pngWidth;
    sprite.pngHeight = pngHeight;
    // Listed only when it is the picture at 1x (a file left from another build of another size is not).
    const fs::path small = spriteDir / (sprite.path + "@1x.png");
    // At scale 1 the main PNG is already this picture. Sheets and bordered sprites are left out,
    // as the manifest's "smaller" entry holds just a file and its size, with no frames or borders.
    if (scale > 1 && sprite.frames == 1 && !sprite.border && fs::is_regular_file(small))
    {
        const auto [smallWidth, smallHeight] = PngSize(small);
        // Another size is no error: the sprite simply goes without a smaller picture.
        if (smallWidth == sprite.width && smallHeight == sprite.height)
        {
            sprite.smallWidth = smallWidth;
            sprite.smallHeight = smallHeight;
        }
    }
    return sprite;
}

// Makes a JSON string. Control characters, which JSON does not allow inside one, become spaces,
// and bytes above ASCII pass through unchanged.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            out += ' ';
        }
        else
        {
            out += c;
        }
    }
    return out + "\"";
}

// Uses the stream's default of six significant digits, so 0.5 stays "0.5" without trailing zeros
// and a longer fraction is rounded.
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Serves both text and attribute values. The single quote needs no escape because the sheet puts
// its attributes in double quotes.
std::string EscapeXml(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void WriteText(const fs::path& path, const std::string& text)
{
    // A bare file name has no parent, and then there is no folder to make.
    if (path.has_parent_path())
    {
        fs::create_directories(path.parent_path());
    }
    // Written beside the target and renamed at the end, so a failed write leaves the earlier file
    // whole and a reader does not meet a half-written one.
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out)
        {
            throw SourceError("cannot write " + temporary.string());
        }
    }
    // The block above has closed the stream by now, so buffered text is in the file before it
    // takes its final name.
    fs::rename(temporary, path);
}

std::string Manifest(const std::vector<Sprite>& sprites, int scale)
{
    // Grows with the scale so that the size in the world does not: 64 pixels at 1x are 128 at
    // scale 2, and 64/100 and 128/200 are both 0.64 units.
    const int pixelsPerUnit = 100 * scale;
    std::ostringstream out;
    out << "{\n  \"format\": 1,\n  \"scale\": " << scale << ",\n  \"pixelsPerUnit\": " << pixelsPerUnit
        << ",\n  \"sprites\": {";
    bool first = true;
    for (const Sprite& sprite : sprites)
    {
        // Exact, because ReadSprite made sure that the 1x width divides by the frame count and the
        // PNG is a whole multiple of it.
        const int frameWidth = sprite.pngWidth / sprite.frames;
        out << (first ? "\n" : ",\n") << "    " << Quoted(sprite.path) << ": {";
        out << "\"file\": " << Quoted(sprite.path + ".png");
        out << ", \"width\": " << sprite.pngWidth << ", \"height\": " << sprite.pngHeight;
        out << ", \"pixelsPerUnit\": " << pixelsPerUnit;
        out << ", \"pivot\": [" << Number(sprite.pivotX) << ", " << Number(sprite.pivotY) << "]";
        out << ", \"frameWidth\": " << frameWidth << ", \"frameHeight\": " << sprite.pngHeight;
        out << ", \"frameCount\": " << sprite.frames << ", \"frames\": [";
        for (size_t i = 0; i < sprite.frameNames.size(); ++i)
        {
            out << (i == 0 ? "" : ", ") << Quoted(sprite.frameNames[i]);
        }
        out << "]";
        // Stays 0 when ReadSprite found no fitting 1x picture, and the key is then left out.
        if (sprite.smallWidth > 0)
        {
            out << ", \"smaller\": [{\"file\": " << Quoted(sprite.path + "@1x.png")
                << ", \"width\": " << sprite.smallWidth << ", \"height\": " << sprite.smallHeight << "}]";
        }
        if (sprite.border)
        {
            const auto& b = *sprite.border;
            // The source gives borders in 1x pixels, the manifest in pixels of the PNG: 12 at
            // scale 2 is written as 24.
            out << ", \"border\": [" << b[0] * scale << ", " << b[1] * scale << ", " << b[2] * scale << ", "
                << b[3] * scale << "]";
        }
        out << "}";
        first = false;
    }
    out << "\n  }\n}\n";
    return out.str();
}

// Every sprite in a flowing grid, each on a light checkerboard with its path
// under it; rendered to PNG by the build's contact-sheet target.
std::string ContactSheet(const std::vector<Sprite>& sprites, const std::string& spriteHref)
{
    // Works in two passes: the first gives each sprite its box, the second draws. The sheet's
    // height stands in the root element, before the pictures, and is known only once all of them
    // are placed.
    constexpr int SHEET_WIDTH = 2000;
    constexpr int BOX_HEIGHT = 150;
    constexpr int LABEL = 30;
    constexpr int GAP = 14;
    struct Placed
    {
        // Points into `sprites`, which must not change while the boxes are in use.
        const Sprite* sprite;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = GAP;
    // Leaves room for the title, whose baseline is at 36.
    int y = GAP + 50;
    std::string group;
    for (const Sprite& sprite : sprites)
    {
        const std::string folder = fs::path(sprite.path).parent_path().generic_string();
        // Backgrounds, maps and other big pictures get a taller box.
        const int boxHeight = sprite.height >= 500 ? 2 * BOX_HEIGHT : BOX_HEIGHT;
        // Shrinks to the box's height and never enlarges: a sprite 300 high gets 0.5, one 100 high
        // stays at 1.
        double zoom = std::min(1.0, static_cast<double>(boxHeight) / sprite.height);
        int w = static_cast<int>(sprite.width * zoom);
        // A very wide picture is limited by the sheet instead. 6000x300 at 0.5 would be 3000 wide,
        // so it is cut down to 1972 by 98.
        if (w > SHEET_WIDTH - 2 * GAP)
        {
            zoom = static_cast<double>(SHEET_WIDTH - 2 * GAP) / sprite.width;
            w = SHEET_WIDTH - 2 * GAP;
        }
        const int h = static_cast<int>(sprite.height * zoom);
        const bool newGroup = folder != group;
        // A new row starts with a new folder or when the slot would cross the right margin. A slot
        // is at least 150 wide, so that the label under a narrow sprite has room.
        if (newGroup || x + std::max(w, 150) > SHEET_WIDTH - GAP)
        {
            int rowBottom = y;
            // Looks at all boxes so far, not just the last row; earlier rows end higher up, so the
            // largest bottom belongs to the current one.
            for (const Placed& p : placed)
            {
                rowBottom = std::max(rowBottom, p.y + p.h + LABEL);
            }
            x = GAP;
            y = placed.empty() ? y : rowBottom + GAP;
            if (newGroup)
            {
                // Room for the folder's heading, which is drawn 10 above the row.
                y += 30;
                group = folder;
            }
        }
        placed.push_back({&sprite, x, y, w, h});
        x += std::max(w, 150) + GAP;
    }
    int height = 0;
    for (const Placed& p : placed)
    {
        height = std::max(height, p.y + p.h + LABEL + GAP);
    }
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << SHEET_WIDTH << "\" height=\"" << height
        << "\">\n<defs><pattern id=\"checker\" width=\"16\" height=\"16\" patternUnits=\"userSpaceOnUse\">"
        << "<rect width=\"16\" height=\"16\" fill=\"#f4f4f8\"/><rect width=\"8\" height=\"8\" fill=\"#dcdce6\"/>"
        << "<rect x=\"8\" y=\"8\" width=\"8\" height=\"8\" fill=\"#dcdce6\"/></pattern></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << GAP << "\" y=\"36\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"28\">"
        << sprites.size() << " sprites</text>\n";
    // Starts again from the empty name, as the placing pass did, so that headings come exactly
    // where room was left for them.
    group.clear();
    for (const Placed& p : placed)
    {
        const std::string folder = fs::path(p.sprite->path).parent_path().generic_string();
        if (folder != group)
        {
            group = folder;
            out << "<text x=\"" << GAP << "\" y=\"" << p.y - 10
                << "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"22\" fill=\"#443366\">"
                << EscapeXml(folder.empty() ? "(root)" : folder) << "</text>\n";
        }
        out << "<rect x=\"" << p.x << "\" y=\"" << p.y << "\" width=\"" << p.w << "\" height=\"" << p.h
            << "\" fill=\"url(#checker)\"/>\n";
        // Whole pixels, so the guide lines may sit slightly left of the true cuts: 150 over 4
        // frames gives 37, and the last line is at 111 instead of 112.5.
        const int frameWidth = p.w / p.sprite->frames;
        for (int i = 1; i < p.sprite->frames; ++i)
        {
            out << "<line x1=\"" << p.x + i * frameWidth << "\" y1=\"" << p.y << "\" x2=\"" << p.x + i * frameWidth
                << "\" y2=\"" << p.y + p.h << "\" stroke=\"#b0b0c8\" stroke-width=\"1\"/>\n";
        }
        // The box's sides were each rounded down, so the picture is stretched to fill it rather
        // than fitted with a thin gap.
        out << "<image x=\"" << p.x << "\" y=\"" << p.y << "\" width=\"" << p.w << "\" height=\"" << p.h
            << "\" preserveAspectRatio=\"none\" href=\"" << EscapeXml(spriteHref + p.sprite->path) << ".png\"/>\n";
        std::string label = p.sprite->name;
        if (p.sprite->frames > 1)
        {
            label += " (" + std::to_string(p.sprite->frames) + ")";
        }
        out << "<text x=\"" << p.x << "\" y=\"" << p.y + p.h + 20
            << "\" font-family=\"DejaVu Sans\" font-size=\"15\" fill=\"#222\">" << EscapeXml(label) << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace

// Reads the arguments, then all the sources, and writes only when each of them passed. Returns 2
// for a wrong command line, 1 for a fault in a source or an output, and 0 when the files are
// written.
int main(int argc, char** argv)
{
    // Stays 0 when --scale is missing, and atoi gives 0 for text that is no number, so the range
    // check below catches both.
    int scale = 0;
    fs::path sourceDir;
    fs::path spriteDir;
    fs::path outPath;
    fs::path sheetPath;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Moves `i` on to the option's value, so the loop does not take it for a source. It may
        // therefore be called only once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
            {
                std::cerr << "art_manifest: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--scale")
        {
            scale = std::atoi(value().c_str());
        }
        else if (arg == "--source-dir")
        {
            sourceDir = value();
        }
        else if (arg == "--sprite-dir")
        {
            spriteDir = value();
        }
        else if (arg == "--out")
        {
            outPath = value();
        }
        else if (arg == "--contact-sheet")
        {
            sheetPath = value();
        }
        else
        {
            // A mistyped option lands here as well; without an .svg ending, ReadSprite refuses it.
            sources.push_back(arg);
        }
    }
    if (scale < 1 || scale > 8 || sourceDir.empty() || spriteDir.empty() || outPath.empty() || sources.empty())
    {
        std::cerr << "usage: art_manifest --scale S --source-dir ART --sprite-dir SPRITES --out manifest.json "
                     "[--contact-sheet SHEET.svg] RELATIVE.svg...\n";
        return 2;
    }
    // Makes the output independent of the order of the arguments, and brings folders together for
    // the contact sheet, which starts a new group whenever the folder changes.
    std::sort(sources.begin(), sources.end());
    std::vector<Sprite> sprites;
    bool failed = false;
    for (const std::string& source : sources)
    {
        try
        {
            sprites.push_back(ReadSprite(sourceDir, spriteDir, source, scale));
        }
        catch (const std::exception& error)
        {
            // Reported and passed over, so one run shows the faulty sources together instead of
            // one at a time.
            std::cerr << (sourceDir / source).string() << ": error: " << error.what() << "\n";
            failed = true;
        }
    }
    // Nothing is written after a fault, so an earlier manifest stays as it was.
    if (failed)
    {
        return 1;
    }
    try
    {
        // Written before the sheet: if the sheet then fails, the new manifest is already in place
        // although the tool returns 1.
        WriteText(outPath, Manifest(sprites, scale));
        if (!sheetPath.empty())
        {
            // Image links are relative to the sheet, which must sit at or above the sprites.
            const fs::path sheetDir = fs::absolute(sheetPath).parent_path();
            // For a sheet at build/sheet.svg and sprites in build/sprites this gives "sprites",
            // and with the slash "sprites/Traps/Saw.png" is a working link. A sheet inside the
            // sprite folder gives ".", which becomes no prefix at all.
            std::string href = fs::relative(fs::absolute(spriteDir), sheetDir).generic_string();
            href = href.empty() || href == "." ? "" : href + "/";
            WriteText(sheetPath, ContactSheet(sprites, href));
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "art_manifest: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
