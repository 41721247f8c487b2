// SPDX-License-Identifier: GPL-2.0-or-later
// Tests for drawing cells into the screen view and the zoom view, the selection frame
// and the whole-view redraws.
#include "display/cell_rendering.h"

#include "model/screen_image.h"
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

// Draws cells on the scripted backend and reads the resulting pixels back from the framebuffer.
// The fixture resets the backend and replaces the shared screenImage before each test, so a test
// sets up only the cells it needs. setCell or fillVariedImage writes the image, a draw call paints
// it, and the expect helpers work out each pixel from the pattern bits and hand-written PC
// colours, not from the colour mapping code. The screen view spans x 0 to 511 and y 16 to 399, and
// the zoom view starts at (512, 16).
constexpr int Blue = 1;
constexpr int Yellow = 14;

// One cell's pattern lines, top first: every kind of bit position at least once.
constexpr std::array<std::uint8_t, 8> Pattern = {0x80, 0x01, 0xF0, 0x0F, 0xAA, 0x55, 0x00, 0xFF};

int pixel(int x, int y)
{
    // Rows come first in the framebuffer, so the indices are swapped against the argument order.
    return framebuffer().pixels[y][x];
}

bool patternBit(const std::array<std::uint8_t, 8>& pattern, int bit, int line)
{
    // Bit 0 is the leftmost pixel and sits in the top bit of the byte: for 0xF0, bits 0 to 3 are
    // set and bits 4 to 7 are clear.
    return (pattern[line] & (0x80 >> bit)) != 0;
}

// Shared by the fixture and the free helpers, so cells would carry over from one test to the next
// if SetUp did not replace it.
ScreenImage screenImage;

class CellRenderingTest : public testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        setVideoMode(18);
        screenImage = ScreenImage{};
        for (int i = 0; i < AttributeBytes; ++i) {
            screenImage.attributes[i] = 0x38;
        }
    }

    // The bitmap is linear, with 32 bytes to a pixel line and 256 to a row of cells. Cell (3, 2)
    // has its attribute at index 67 and its pattern bytes at 515, 547 and so on up to 739.
    static void setCell(int column, int row, std::uint8_t attribute,
                        const std::array<std::uint8_t, 8>& pattern)
    {
        screenImage.attributes[row * 32 + column] = attribute;
        for (int line = 0; line < 8; ++line) {
            screenImage.bitmap[row * 256 + line * 32 + column] = pattern[line];
        }
    }

    // The cell's 16x16 block in the screen view: ink for set pixels, paper for clear ones.
    static void expectScreenViewCell(int column, int row, int ink, int paper)
    {
        for (int line = 0; line < 8; ++line) {
            for (int bit = 0; bit < 8; ++bit) {
                const int expected = patternBit(Pattern, bit, line) ? ink : paper;
                const int x = column * 16 + 2 * bit;
                const int y = 16 + row * 16 + 2 * line;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                    ASSERT_EQ(pixel(x + dx, y + dy), expected)
                        << "pixel (" << bit << ", " << line << ") at (" << x + dx << ", " << y + dy
                        << ")";
                }
            }
        }
    }
};

// The ink and paper are PC colours. Attribute 0xDC holds Spectrum ink 4 and paper 3, which map to
// 2 and 5, and the bright bit adds 8 to each.
struct ScreenViewCase {
    const char* name;
    CellDrawMode mode;
    std::uint8_t attribute;
    int ink;
    int paper;
};

TEST_F(CellRenderingTest, ScreenViewCellsInBothModes)
{
    constexpr ScreenViewCase Cases[] = {
        {"red on blue", CellDrawMode::Colour, 0x0A, 4, 1},
        {"bright white on black", CellDrawMode::Colour, 0x47, 15, 0},
        {"flash drawn like no flash", CellDrawMode::Colour, 0xB8, 0, 7},
        {"bright flash green on magenta", CellDrawMode::Colour, 0xDC, 2 + 8, 5 + 8},
        {"white on blue in black and white", CellDrawMode::BlackWhite, 0x0F, 0, 15},
        {"black on black in black and white", CellDrawMode::BlackWhite, 0x00, 0, 15},
    };
    // The same cell is drawn again with no reset between cases, so each draw must fully replace
    // the one before.
    for (const ScreenViewCase& c : Cases) {
        SCOPED_TRACE(c.name);
        setCell(3, 2, c.attribute, Pattern);

        drawCell(screenImage, 3, 2, c.mode);

        expectScreenViewCell(3, 2, c.ink, c.paper);
    }
    // The neighbours are untouched.
    EXPECT_EQ(pixel(47, 48), 0);
    // Cell (3, 2) covers 48 to 63 on both axes, so these probes lie one pixel outside its edges.
    EXPECT_EQ(pixel(64, 48), 0);
    EXPECT_EQ(pixel(48, 47), 0);
    EXPECT_EQ(pixel(48, 64), 0);
}

TEST_F(CellRenderingTest, FirstPixelOfCellZeroInBothViews)
{
    // With only the top left bit set, the step from ink 4 to paper 1 shows the scale: 2 pixels in
    // the screen view, 16 in the zoom view.
    setCell(0, 0, 0x0A, {0x80, 0, 0, 0, 0, 0, 0, 0});

    drawCell(screenImage, 0, 0, CellDrawMode::Colour);
    drawCell(screenImage, 0, 0, CellDrawMode::Zoom);

    EXPECT_EQ(pixel(0, 16), 4);
    EXPECT_EQ(pixel(1, 17), 4);
    EXPECT_EQ(pixel(2, 16), 1);
    EXPECT_EQ(pixel(0, 18), 1);
    EXPECT_EQ(pixel(512, 16), 4);
    EXPECT_EQ(pixel(527, 31), 4);
    EXPECT_EQ(pixel(528, 16), 1);
    EXPECT_EQ(pixel(512, 32), 1);
}

TEST_F(CellRenderingTest, ZoomFillsSixteenPixelSquaresAndDrawsTheColumns)
{
    setCell(30, 20, 0xC7, Pattern);  // flash, bright, paper black, ink white

    // The zoom view has one fixed place, so cell (30, 20) appears from (512, 16) just as cell (0,
    // 0) does.
    drawCell(screenImage, 30, 20, CellDrawMode::Zoom);

    for (int line = 0; line < 8; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
            const int expected = patternBit(Pattern, bit, line) ? 15 : 0;
            for (int y = 16 + 16 * line; y < 32 + 16 * line; ++y) {
                for (int x = 512 + 16 * bit; x < 528 + 16 * bit; ++x) {
                    ASSERT_EQ(pixel(x, y), expected) << "(" << x << ", " << y << ")";
                }
            }
        }
    }
    // The columns in bright, the PAPER marker at 0 and the INK marker at 7.
    EXPECT_EQ(pixel(530, 180), 9);
    // Swatch n starts at y 160 + 16n, so y 276 falls in swatch 7 and the y 180 probed above falls
    // in swatch 1.
    EXPECT_EQ(pixel(600, 276), 15);
    EXPECT_EQ(pixel(519, 160), Yellow);
    EXPECT_EQ(pixel(519, 272), 0);
    EXPECT_EQ(pixel(583, 272), Yellow);
    EXPECT_EQ(pixel(583, 160), 0);
    // The screen view is not drawn.
    EXPECT_EQ(pixel(480, 336), 0);
}

// A one-pixel frame ring: blue at even distances, yellow at odd, the side edges deciding
// the corners.
int expectedFrameColour(int dx, int dy)
{
    // The sides must be tested first. Corner (15, 0) is blue because dy is 0, while the rule for
    // the top edge would make it yellow because dx is odd.
    if (dx == 0 || dx == 15) {
        return dy % 2 == 0 ? Blue : Yellow;
    }
    return dx % 2 == 0 ? Blue : Yellow;
}

// The left and top values are written out as a check on the cell geometry: cell (7, 11) starts at
// x 7 * 16 = 112 and y 16 + 11 * 16 = 192.
struct FrameCase {
    int column;
    int row;
    int left;
    int top;
};

TEST_F(CellRenderingTest, SelectionFrameAlternatesAndSidesDecideTheCorners)
{
    constexpr FrameCase Cases[] = {{0, 0, 0, 16}, {31, 23, 496, 384}, {7, 11, 112, 192}};
    for (const FrameCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.column << ", " << c.row << ")");
        setCell(c.column, c.row, 0x20, Pattern);  // green paper, black ink
        drawCell(screenImage, c.column, c.row, CellDrawMode::Colour);

        drawSelectionFrame(c.column, c.row);

        for (int dy = 0; dy < 16; ++dy) {
            for (int dx = 0; dx < 16; ++dx) {
                // The frame takes the outermost pixels of the cell's own block, so the 14x14
                // pixels inside must still show the pattern.
                const bool ring = dx == 0 || dx == 15 || dy == 0 || dy == 15;
                const int expected = ring ? expectedFrameColour(dx, dy)
                                          : (patternBit(Pattern, dx / 2, dy / 2) ? 0 : 2);
                ASSERT_EQ(pixel(c.left + dx, c.top + dy), expected)
                    << "(" << c.left + dx << ", " << c.top + dy << ")";
            }
        }
        // The drawing colour left behind by the call is checked too, not just the pixels.
        EXPECT_EQ(getColour(), Yellow);
    }
    // These are the corners of cell (31, 23), framed in the second pass, so they also show that
    // drawing the third cell left them alone.
    EXPECT_EQ(pixel(511, 384), Blue);
    EXPECT_EQ(pixel(496, 399), Yellow);
    EXPECT_EQ(pixel(496, 384), Blue);
    EXPECT_EQ(pixel(511, 399), Yellow);
}

TEST_F(CellRenderingTest, DrawingTheCellAgainRemovesTheFrame)
{
    setCell(5, 5, 0x0A, Pattern);
    drawCell(screenImage, 5, 5, CellDrawMode::Colour);
    drawSelectionFrame(5, 5);

    // The frame lies wholly inside the cell's block, so repainting the cell is enough to erase it.
    drawCell(screenImage, 5, 5, CellDrawMode::Colour);

    expectScreenViewCell(5, 5, 4, 1);
}

// A varied image: bytes from a fixed recurrence and cells cycling through known colours.
struct KnownAttribute {
    std::uint8_t attribute;
    int ink;
    int paper;
};

constexpr std::array<KnownAttribute, 6> Attributes = {{
    {0x38, 0, 7},
    {0x0A, 4, 1},
    {0x47, 15, 0},
    {0x7A, 12, 15},
    {0x21, 1, 2},
    {0xB5, 3, 6},
}};

const KnownAttribute& cellAttribute(int column, int row)
{
    // Adding 5 per row, modulo 6 entries, gives vertical neighbours different colours as well as
    // horizontal ones: cell (0, 1) takes entry 5 and cell (1, 1) entry 0. An attribute read from
    // an adjacent cell therefore shows up.
    return Attributes[static_cast<std::size_t>(column + 5 * row) % Attributes.size()];
}

void fillVariedImage()
{
    std::uint32_t seed = 12345;
    for (int i = 0; i < BitmapBytes; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives the same image on each
        // run. Bits 16 to 23 are used because the lowest bits of such a recurrence repeat after a
        // few steps.
        seed = seed * 1103515245u + 12345u;
        screenImage.bitmap[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 32; ++column) {
            screenImage.attributes[row * 32 + column] = cellAttribute(column, row).attribute;
        }
    }
}

// Every Spectrum pixel's 2x2 block, in colour or in black and white.
void expectWholeScreenView(CellDrawMode mode)
{
    // Needs fillVariedImage first, since the colours come from cellAttribute and not from the
    // stored attributes. Pixel (10, 9) is read from byte 289 with mask 0x20, belongs to cell (1,
    // 1) and is drawn from (20, 34).
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool set = (screenImage.bitmap[y * 32 + x / 8] & (0x80 >> (x % 8))) != 0;
            const KnownAttribute& colours = cellAttribute(x / 8, y / 8);
            const int expected = mode == CellDrawMode::BlackWhite
                ? (set ? 0 : 15)
                : (set ? colours.ink : colours.paper);
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                ASSERT_EQ(pixel(2 * x + dx, 16 + 2 * y + dy), expected)
                    << "Spectrum pixel (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(CellRenderingTest, RedrawScreenViewInBothModes)
{
    fillVariedImage();
    // Colour runs second on the same framebuffer, so it must overwrite every black and white
    // pixel.
    for (CellDrawMode mode : {CellDrawMode::BlackWhite, CellDrawMode::Colour}) {
        redrawScreenView(screenImage, mode);

        expectWholeScreenView(mode);
    }
    // Neither the zoom view nor the rows around the screen view are touched.
    for (int x = 0; x < 640; ++x) {
        // Rows 15 and 400 are the ones directly above and below the screen view.
        ASSERT_EQ(pixel(x, 15), 0);
        ASSERT_EQ(pixel(x, 400), 0);
    }
    EXPECT_EQ(pixel(512, 16), 0);
    EXPECT_EQ(pixel(639, 143), 0);
}

TEST_F(CellRenderingTest, LoadedScreenViewEqualsTheColourRedraw)
{
    fillVariedImage();

    drawLoadedScreenView(screenImage);

    expectWholeScreenView(CellDrawMode::Colour);
    EXPECT_EQ(pixel(512, 16), 0);
    EXPECT_EQ(pixel(0, 400), 0);
}

}  // namespace
