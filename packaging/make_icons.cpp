// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the program's icon, and the files' icon for each type named, into a hicolor tree:
// PNG images at the theme's sizes through libpng, and the scalable SVG as text, each from
// its one design; or, with --window-icons,
// the C++ source of the pictures the program gives its window at the sizes window
// managers show.
#include "packaging/icon_design.h"

#include "display/colour_mapping.h"
#include "platform/framebuffer.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns the two icon designs into files. For bitmaps, renderPicture samples a design at many
// points per pixel, and the result goes either to libpng or into generated C++ arrays; the SVG
// text is built from the same geometry without sampling. Helpers report failure as false, and main
// prints the message and stops at the first one, leaving the files already written in place. These
// sizes are multiples of 16, which both layouts require.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
// The window's icons: those of task bars and window switchers; docks and menus take the
// theme's icon through the desktop entry.
constexpr int WindowIconSizes[] = {16, 32, 48, 64, 128};
// Sixteen samples a pixel, so alpha can take 17 different levels.
constexpr int SamplesPerAxis = 4;
constexpr int ScalableSize = 256;
constexpr const char* IconName = "tapix";

// encodePng passes an array of these to libpng as raw bytes, so the order of the fields and their
// one-byte size must match the RGBA format named there.
struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

// Adding 0.5 before the cast rounds to the nearest value: 2040 over 16 is 127.5 and gives 128. The
// count must not be zero.
std::uint8_t channel(double sum, int count)
{
    return static_cast<std::uint8_t>(sum / count + 0.5);
}

// Each pixel averages a grid of samples: their coverage gives its alpha, their colours its
// colour.
std::vector<Rgba>
renderPicture(int size, const std::function<std::optional<std::uint32_t>(double, double)>& colourAt)
{
    // The pixels start as all zeros, so one that no sample covers stays fully transparent.
    std::vector<Rgba> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            double red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < SamplesPerAxis; ++sy) {
                for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                    // Samples sit at the centres of a 4x4 grid within the pixel, at offsets 0.125,
                    // 0.375, 0.625 and 0.875.
                    const std::optional<std::uint32_t> rgb =
                        colourAt(x + (sx + 0.5) / SamplesPerAxis, y + (sy + 0.5) / SamplesPerAxis);
                    if (!rgb) {
                        continue;
                    }
                    ++covered;
                    red += (*rgb >> 16) & 0xFF;
                    green += (*rgb >> 8) & 0xFF;
                    blue += *rgb & 0xFF;
                }
            }
            Rgba& pixel = pixels[static_cast<std::size_t>(y) * size + x];
            // The colour is averaged over the covered samples only and alpha carries the coverage,
            // so edges do not darken. A pixel with 8 of 16 samples in 0xFF0000 becomes red 255,
            // alpha 128. The test also prevents a division by zero.
            if (covered > 0) {
                pixel = {channel(red, covered), channel(green, covered), channel(blue, covered),
                         channel(255.0 * covered, SamplesPerAxis * SamplesPerAxis)};
            }
        }
    }
    return pixels;
}

std::vector<Rgba> renderIcon(int size)
{
    const IconGeometry geometry = iconGeometry(size);
    return renderPicture(size, [&geometry](double x, double y) -> std::optional<std::uint32_t> {
        const IconSample sample = sampleIcon(geometry, x, y);
        if (!sample.onTile) {
            return std::nullopt;
        }
        // On the tile, a point without a dot is opaque black; only points off the tile are
        // transparent.
        return sample.dotColour.value_or(0);
    });
}

std::vector<Rgba> renderDocument(int size)
{
    const DocumentGeometry geometry = documentGeometry(size);
    return renderPicture(
        size, [&geometry](double x, double y) { return sampleDocument(geometry, x, y); });
}

// libpng reports a failure by a jump back to here; nothing changes after the mark.
bool encodePng(png_structp png, png_infop info, std::FILE* file, int size, const Rgba* pixels)
{
    // The first pass returns 0 and goes on; a libpng error comes back here with another value. The
    // jump runs no destructors, so keep objects that own something out of this function. The
    // caller frees the libpng structures and closes the file.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        // Rows are tightly packed, size pixels each, so row y starts at pixel y * size.
        png_write_row(
            png, reinterpret_cast<png_const_bytep>(pixels + static_cast<std::size_t>(y) * size));
    }
    png_write_end(png, nullptr);
    return true;
}

bool writePng(const std::filesystem::path& path, int size, const std::vector<Rgba>& pixels)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // With null handlers libpng uses its own error handling, which jumps to the mark that
    // encodePng sets. That mark must therefore be set before any call that writes.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    const bool encoded = info != nullptr && encodePng(png, info, file, size, pixels.data());
    // This accepts null pointers, so it serves equally when either structure could not be created.
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even when encoding failed. Its result counts
    // because buffered data may only reach the disk, and fail, at that point. A failed file is not
    // removed.
    return std::fclose(file) == 0 && encoded;
}

std::string hexColour(std::uint32_t rgb)
{
    // Exactly enough for the hash sign, six digits and the terminating zero, so the colour must
    // not exceed 0xFFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
    return text;
}

std::string number(double value)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 64.0 is written as 64, and 12.8 as
    // 12.8.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The same layout as the 256-pixel image, every dot round.
std::string scalableIcon()
{
    // At 256 the pitch is 32, left is 48, top is 16 and the radius 12.8, so the centre for column
    // 0, row 0 is (64, 32).
    const IconGeometry geometry = iconGeometry(ScalableSize);
    const std::string size = std::to_string(ScalableSize);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    // The corner radius is one pitch, as in sampleIcon.
    svg += "  <rect width=\"" + size + "\" height=\"" + size + "\" rx=\"" +
        std::to_string(geometry.pitch) + "\" fill=\"#000000\"/>\n";
    for (int row = 0; row < IconRows; ++row) {
        for (int column = 0; column < IconColumns; ++column) {
            const std::optional<std::uint32_t> colour = iconDot(column, row);
            if (!colour) {
                continue;
            }
            svg += "  <circle cx=\"" + number(geometry.left + (column + 0.5) * geometry.pitch) +
                "\" cy=\"" + number(geometry.top + (row + 0.5) * geometry.pitch) + "\" r=\"" +
                number(geometry.dotRadius) + "\" fill=\"" + hexColour(*colour) + "\"/>\n";
        }
    }
    return svg + "</svg>\n";
}

// The files' icon at the 256-pixel layout, every dot round.
std::string scalableDocument()
{
    const DocumentGeometry geometry = documentGeometry(ScalableSize);
    const double u = geometry.unit;
    // Takes a point in sixteenths of the size and writes it in pixels: at(14, 4) gives 224,64.
    const auto at = [u](double x, double y) {
        return number(x * u) + "," + number(y * u);
    };
    const std::string size = std::to_string(ScalableSize);
    // This fragment opens with the quote that closes the fill attribute, so it must directly
    // follow a fill colour. A stroke is centred on its path and the clip path cuts off the outer
    // half; a width of 2 * 8 = 16 thus leaves the 8 pixels of edge inside the page that
    // sampleDocument draws.
    const std::string edge = "\" stroke=\"" + hexColour(PaletteRgb[PcIntensity]) +
        "\" stroke-width=\"" + number(2 * geometry.outline) + "\" stroke-linejoin=\"round\"";
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    const double foldLeft = PageRight - FoldDepth;
    const double bottom = ScalableSize / u;
    // The page's outline with the folded corner cut off, given in the same points as the polygon
    // drawn next. Change both together, or the clip will no longer match the edge.
    svg += "  <clipPath id=\"page\"><polygon points=\"" + at(PageLeft, 0) + " " + at(foldLeft, 0) +
        " " + at(PageRight, FoldDepth) + " " + at(PageRight, bottom) + " " + at(PageLeft, bottom) +
        "\"/></clipPath>\n";
    svg += "  <polygon clip-path=\"url(#page)\" points=\"" + at(PageLeft, 0) + " " +
        at(foldLeft, 0) + " " + at(PageRight, FoldDepth) + " " + at(PageRight, bottom) + " " +
        at(PageLeft, bottom) + "\" fill=\"" + hexColour(PaletteRgb[PcWhite]) + edge + "/>\n";
    // SVG paints in document order, so the flap must come after the page, which would otherwise
    // cover it.
    svg += "  <polygon clip-path=\"url(#page)\" points=\"" + at(foldLeft, 0) + " " +
        at(PageRight, FoldDepth) + " " + at(foldLeft, FoldDepth) + "\" fill=\"" +
        hexColour(PaletteRgb[PcLightGrey]) + edge + "/>\n";
    // At unit 16 this is a rectangle at (80, 80), 112 wide and 144 high. It has to precede the
    // circles that lie on it.
    svg += "  <rect x=\"" + number(ScreenLeft * u) + "\" y=\"" + number(ScreenTop * u) +
        "\" width=\"" + number((ScreenRight - ScreenLeft) * u) + "\" height=\"" +
        number((ScreenBottom - ScreenTop) * u) + "\" fill=\"#000000\"/>\n";
    for (int row = 0; row < IconRows; ++row) {
        for (int column = 0; column < IconColumns; ++column) {
            const std::optional<std::uint32_t> colour = iconDot(column, row);
            if (!colour) {
                continue;
            }
            // Column 0, row 0 is centred at (6 + 0.5) * 16 = 104 both ways, with radius 6.4.
            svg += "  <circle cx=\"" + number((DocumentDotsLeft + column + 0.5) * u) + "\" cy=\"" +
                number((DocumentDotsTop + row + 0.5) * u) + "\" r=\"" + number(geometry.dotRadius) +
                "\" fill=\"" + hexColour(*colour) + "\"/>\n";
        }
    }
    return svg + "</svg>\n";
}

bool writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing before the test flushes the buffer, so a late write error is noticed too. A file
    // that could not be opened also ends as a failure here.
    file.close();
    return !file.fail();
}

// The window icons as arrays of 0xAARRGGBB pixels, row by row, for the window backend.
std::string windowIconsSource()
{
    std::string source =
        "// Drawn by make_icons from the program's icon design; not to be edited.\n"
        "#include \"platform/sdl/desktop/program_icons.h\"\n\n"
        "namespace sdl {\n\nnamespace {\n\n";
    // The rows of the final table are gathered while the arrays are written, because the table
    // names the arrays and must follow them in the source.
    std::string table;
    for (const int size : WindowIconSizes) {
        const std::string name = "icon" + std::to_string(size);
        source += "constexpr std::uint32_t " + name + "[] = {";
        // Counts pixels through the whole picture, eight to a line of source. As the sizes are
        // multiples of 8, each pixel row still starts on a new line.
        int column = 0;
        for (const Rgba& pixel : renderIcon(size)) {
            // The longest entry is a line break, four spaces, ten characters of number and a
            // comma: 16 characters and the terminating zero.
            char text[24];
            std::snprintf(text, sizeof text, "%s0x%02X%02X%02X%02X,",
                          column % 8 == 0 ? "\n    " : " ", pixel.alpha, pixel.red, pixel.green,
                          pixel.blue);
            source += text;
            ++column;
        }
        source += "\n};\n\n";
        table += "    {" + std::to_string(size) + ", " + name + "},\n";
    }
    source += "constexpr ProgramIcon icons[] = {\n" + table + "};\n\n}  // namespace\n\n";
    source += "std::span<const ProgramIcon> programIcons()\n{\n    return icons;\n}\n\n}  // "
              "namespace sdl\n";
    return source;
}

bool makeFolder(const std::filesystem::path& path)
{
    std::error_code error;
    // The error code is tested, not the return value, which is false also when the folder already
    // exists.
    std::filesystem::create_directories(path, error);
    return !error;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--window-icons") {
        if (!writeText(argv[2], windowIconsSource())) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc < 2) {
        std::fputs("usage: make_icons HICOLOR-FOLDER [MIME-TYPE...] | make_icons --window-icons "
                   "SOURCE.cpp\n",
                   stderr);
        // Wrong usage exits with 2, a failed write with 1.
        return 2;
    }
    // Each file type named gets the files' icon under its icon name (the slash a dash).
    std::vector<std::string> typeIcons;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        // A type such as image/png becomes image-png, which also keeps the slash from naming a
        // subfolder.
        std::replace(name.begin(), name.end(), '/', '-');
        typeIcons.push_back(name);
    }
    const std::filesystem::path theme = argv[1];
    for (const int size : IconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = theme / sizeName / "apps";
        // The order matters: the folder must exist before the file in it can be opened, and a
        // failure to make it skips the write.
        if (!makeFolder(folder) ||
            !writePng(folder / (std::string(IconName) + ".png"), size, renderIcon(size))) {
            std::fprintf(stderr, "make_icons: cannot write the %s icon\n", sizeName.c_str());
            return 1;
        }
        if (typeIcons.empty()) {
            continue;
        }
        const std::filesystem::path types = theme / sizeName / "mimetypes";
        // Drawn once for each size and shared by all the types, whose icons differ only in file
        // name.
        const std::vector<Rgba> document = renderDocument(size);
        for (const std::string& name : typeIcons) {
            // Making the folder again for each name does no harm, since an existing folder counts
            // as success.
            if (!makeFolder(types) || !writePng(types / (name + ".png"), size, document)) {
                std::fprintf(stderr, "make_icons: cannot write the %s %s icon\n", sizeName.c_str(),
                             name.c_str());
                return 1;
            }
        }
    }
    const std::filesystem::path scalable = theme / "scalable" / "apps";
    if (!makeFolder(scalable) ||
        !writeText(scalable / (std::string(IconName) + ".svg"), scalableIcon())) {
        std::fputs("make_icons: cannot write the scalable icon\n", stderr);
        return 1;
    }
    const std::filesystem::path scalableTypes = theme / "scalable" / "mimetypes";
    // With no types named the loop does not run, and this folder is not created.
    for (const std::string& name : typeIcons) {
        if (!makeFolder(scalableTypes) ||
            !writeText(scalableTypes / (name + ".svg"), scalableDocument())) {
            std::fprintf(stderr, "make_icons: cannot write the scalable %s icon\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
