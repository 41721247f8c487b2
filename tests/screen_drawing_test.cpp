// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing on the whole bitmap: the line point by point, the ellipse and the fill by their
// properties, boxes, glyphs, the brush on the cells whose pixels change.
#include "model/screen_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

// Gives a test its own image with a clear bitmap and BlankAttribute in the cells. The attribute
// values expected further down build on that start: ink 0, paper 7, bright and flash off, which is
// 0x38.
std::unique_ptr<ScreenImage> blankImage()
{
    auto image = std::make_unique<ScreenImage>();
    blankScreenImage(*image);
    return image;
}

// Scans row by row and from left to right, so the points come out ordered by y and then x, without
// duplicates. Expected lists have to be in that same order before they are compared.
Points setPixels(const ScreenImage& image)
{
    Points points;
    for (int y = 0; y < ScreenPixelHeight; ++y) {
        for (int x = 0; x < ScreenPixelWidth; ++x) {
            if (pixelSet(image, {x, y})) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

// Puts y before x in the comparison to match the order of setPixels. The points are taken by
// value, so the caller's list keeps its drawing order. Duplicates are not removed, so a point
// listed twice makes the comparison fail.
Points sorted(Points points)
{
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    return points;
}

struct LineCase {
    PixelPoint from;
    PixelPoint to;
    Points pixels;  // worked out by hand from the integer line's steps
};

TEST(ScreenDrawing, LinesFollowTheIntegerLineStepByStep)
{
    // The longer axis moves one pixel per step and the other is rounded to the nearest. From (0,
    // 0) to (5, 2), y is 2x / 5: 0.4 gives 0, 0.8 and 1.2 give 1, 1.6 gives 2. The cases cover
    // both directions, a steep line, a single point, and the horizontal, vertical and diagonal
    // ones. Only the resulting set of pixels is compared, not the order of plotting.
    const LineCase cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{3, 7}, {1, 0}, {{3, 7}, {3, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {1, 1}, {1, 0}}},
        {{7, 1}, {0, 3}, {{7, 1}, {6, 1}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 3}, {0, 3}}},
        {{10, 10}, {10, 10}, {{10, 10}}},
        {{0, 4}, {6, 4}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    };
    for (const LineCase& c : cases) {
        auto image = blankImage();
        ChangedCells changed;
        drawLine(*image, c.from, c.to, {}, changed);
        EXPECT_EQ(setPixels(*image), sorted(c.pixels))
            << "from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(ScreenDrawing, ALineAcrossTheScreenHasOnePixelPerColumnAndStaysOnIt)
{
    auto image = blankImage();
    ChangedCells changed;
    drawLine(*image, {0, 0}, {255, 191}, {}, changed);
    const Points pixels = setPixels(*image);
    ASSERT_EQ(pixels.size(), 256U);
    EXPECT_EQ(pixels.front(), std::pair(0, 0));
    EXPECT_EQ(pixels.back(), std::pair(255, 191));
    // A line off the screen at one end draws the part on it and nothing else.
    ChangedCells clipped;
    drawLine(*image, {250, 5}, {300, 5}, {}, clipped);
    // Byte 31 of a row holds x 248 to 255 with the leftmost pixel in the top bit, so pixels 250 to
    // 255 are the low six bits, 0x3F. The diagonal drawn earlier crosses row 5 near the left edge
    // and adds nothing to this byte.
    EXPECT_EQ(image->bitmap[5 * BitmapRowBytes + 31], 0x3F);
}

TEST(ScreenDrawing, BoxesAreOutlinedOrFilledFromEitherCorner)
{
    auto outline = blankImage();
    auto filled = blankImage();
    ChangedCells changed;
    // The outline is dragged from bottom right to top left and the filled box from bottom left to
    // top right. Both corners belong to the box, so each covers x 2 to 6 and y 1 to 4: 20 pixels
    // filled, 14 on the edge.
    drawBox(*outline, {6, 4}, {2, 1}, false, {}, changed);
    drawBox(*filled, {2, 4}, {6, 1}, true, {}, changed);
    Points edge;
    Points all;
    // Walking y outside and x inside yields the points in the order of setPixels, so no sorting is
    // needed.
    for (int y = 1; y <= 4; ++y) {
        for (int x = 2; x <= 6; ++x) {
            all.emplace_back(x, y);
            if (y == 1 || y == 4 || x == 2 || x == 6) {
                edge.emplace_back(x, y);
            }
        }
    }
    EXPECT_EQ(setPixels(*outline), edge);
    EXPECT_EQ(setPixels(*filled), all);
}

// The ellipse's pixels inside its rectangle, as rows of flags.
struct Shape {
    int width;
    int height;
    std::vector<std::vector<bool>> rows;
    // Answers false for a position outside the rectangle, which lets reachedFromOutside walk
    // around the shape. The range checks have to come before the lookup, and the lookup takes the
    // row first.
    bool at(int i, int j) const
    {
        return i >= 0 && j >= 0 && i < width && j < height && rows[j][i];
    }
};

// Draws on a fresh image and cuts out the rectangle. The corners passed are top right and bottom
// left, so the drawing must put them in order itself; both are inclusive, hence the - 1. The
// rectangle has to lie on the screen.
Shape ellipseShape(int left, int top, int width, int height, bool filled)
{
    auto image = blankImage();
    ChangedCells changed;
    drawEllipse(*image, {left + width - 1, top}, {left, top + height - 1}, filled, {}, changed);
    Shape shape{width, height, {}};
    for (int j = 0; j < height; ++j) {
        shape.rows.emplace_back();
        for (int i = 0; i < width; ++i) {
            shape.rows.back().push_back(pixelSet(*image, {left + i, top + j}));
        }
    }
    // Nothing outside the rectangle.
    std::size_t inside = 0;
    for (const auto& row : shape.rows) {
        inside += static_cast<std::size_t>(std::count(row.begin(), row.end(), true));
    }
    // The count over the whole screen equals the count inside the rectangle only if no pixel was
    // set elsewhere.
    EXPECT_EQ(setPixels(*image).size(), inside);
    return shape;
}

// Compares each pixel with its mirror image in both directions, then asks for at least one pixel
// on each of the four sides. A failed ASSERT leaves only this helper, which therefore has to
// return void, and the calling test goes on.
void expectSymmetricAndTouching(const Shape& shape, const std::string& name)
{
    bool top = false, bottom = false, left = false, right = false;
    for (int j = 0; j < shape.height; ++j) {
        for (int i = 0; i < shape.width; ++i) {
            ASSERT_EQ(shape.at(i, j), shape.at(shape.width - 1 - i, j))
                << name << " at " << i << "," << j;
            ASSERT_EQ(shape.at(i, j), shape.at(i, shape.height - 1 - j))
                << name << " at " << i << "," << j;
        }
        left = left || shape.at(0, j);
        right = right || shape.at(shape.width - 1, j);
    }
    for (int i = 0; i < shape.width; ++i) {
        top = top || shape.at(i, 0);
        bottom = bottom || shape.at(i, shape.height - 1);
    }
    EXPECT_TRUE(top && bottom && left && right) << name;
}

// Pixels reached from outside the rectangle through clear pixels, 4-connected.
std::vector<std::vector<bool>> reachedFromOutside(const Shape& shape)
{
    // The grid is one cell larger than the shape on each side, so position (i, j) is kept at [j +
    // 1][i + 1] and (-1, -1) at [0][0]. Callers have to add the same offset.
    std::vector<std::vector<bool>> reached(
        static_cast<std::size_t>(shape.height + 2),
        std::vector<bool>(static_cast<std::size_t>(shape.width + 2)));
    // The clear ring around the shape joins all four sides, so one starting corner is enough to
    // enter through a gap anywhere.
    std::vector<std::pair<int, int>> pending{{-1, -1}};
    while (!pending.empty()) {
        // The pair is copied before pop_back, because a reference to the last element would be
        // dangling afterwards.
        const auto [i, j] = pending.back();
        pending.pop_back();
        // The bounds are tested first because reached is indexed right after them. A position can
        // be pending several times; the reached test drops the repeats and so brings the loop to
        // an end.
        if (i < -1 || j < -1 || i > shape.width || j > shape.height || reached[j + 1][i + 1] ||
            shape.at(i, j)) {
            continue;
        }
        reached[j + 1][i + 1] = true;
        pending.insert(pending.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
    }
    return reached;
}

TEST(ScreenDrawing, EllipsesAreSymmetricTouchEachSideAndCloseWithoutGaps)
{
    std::vector<std::pair<int, int>> sizes = {{256, 192}, {255, 191}, {2, 100}, {100, 2}, {200, 3}};
    for (int width = 1; width <= 14; ++width) {
        for (int height = 1; height <= 14; ++height) {
            sizes.emplace_back(width, height);
        }
    }
    for (const auto& [width, height] : sizes) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        // The screen is 256 pixels wide, so the two widest shapes must start at column 0. The
        // others start at column 20, inside a bitmap byte, and a width of 200 still ends at 219.
        const int left = width > 200 ? 0 : 20;
        const Shape outline = ellipseShape(left, 0, width, height, false);
        const Shape filled = ellipseShape(left, 0, width, height, true);
        expectSymmetricAndTouching(outline, name);
        expectSymmetricAndTouching(filled, name);

        const auto outside = reachedFromOutside(outline);
        for (int j = 0; j < height; ++j) {
            // Filled, each row is one run, and the outline's ends on that row are its ends.
            const auto& row = filled.rows[j];
            const auto first = std::find(row.begin(), row.end(), true);
            // The reverse search stops at the last set pixel, and base() points one past it, so
            // first and last bound the run as a half-open range.
            const auto last = std::find(row.rbegin(), row.rend(), true).base();
            // In a row with no set pixel, first would be the end and last the beginning, which is
            // no valid range. The ASSERT has to stop the test before all_of walks it.
            ASSERT_NE(first, row.end()) << name << " row " << j;
            EXPECT_TRUE(std::all_of(first, last, [](bool set) { return set; }))
                << name << " row " << j;
            for (int i = 0; i < width; ++i) {
                // Every pixel of the filled shape is on the outline or enclosed by it.
                const bool enclosed = !outline.at(i, j) && !outside[j + 1][i + 1];
                EXPECT_EQ(filled.at(i, j), outline.at(i, j) || enclosed)
                    << name << " at " << i << "," << j;
            }
        }
        // Below three pixels in either direction there may be no pixel left between the two sides,
        // so the check starts at 3x3, where the middle is (1, 1).
        if (width >= 3 && height >= 3) {
            // The middle is inside the curve, so the curve is closed.
            const int i = (width - 1) / 2;
            const int j = (height - 1) / 2;
            EXPECT_FALSE(outline.at(i, j)) << name;
            EXPECT_FALSE(outside[j + 1][i + 1]) << name;
        }
    }
}

// Pixel centres within the ellipse through the middles of the rectangle's outer edges:
// the top row spans |2i + 1 - 7| <= 4.
TEST(ScreenDrawing, ASmallEllipseHasTheShapeItsRectangleGives)
{
    // With a width of 7, column 1 gives |3 - 7| = 4 and is in, while column 0 gives 6 and is out,
    // so the top row runs from column 1 to 5.
    const Shape shape = ellipseShape(0, 0, 7, 5, false);
    const std::vector<std::vector<bool>> expected = {
        {false, true, true, true, true, true, false},
        {true, false, false, false, false, false, true},
        {true, false, false, false, false, false, true},
        {true, false, false, false, false, false, true},
        {false, true, true, true, true, true, false},
    };
    EXPECT_EQ(shape.rows, expected);
}

TEST(ScreenDrawing, FillTakesTheFourConnectedRegionOfTheClickedValue)
{
    auto image = blankImage();
    ChangedCells changed;
    // A box with a diagonal step in its wall: 4-connected filling does not pass it.
    drawBox(*image, {0, 0}, {7, 7}, false, {}, changed);
    // The wall is dented inwards: (3, 0) is opened and (2, 1), (3, 1) and (4, 1) close the way
    // behind it. The neighbours of (3, 0) on the screen are all set, so the fill must leave it
    // clear.
    plotPixel(*image, {3, 0}, {false, {}}, changed);
    plotPixel(*image, {3, 1}, {true, {}}, changed);
    plotPixel(*image, {2, 1}, {true, {}}, changed);
    plotPixel(*image, {4, 1}, {true, {}}, changed);
    const Points walls = setPixels(*image);
    ChangedCells filled;
    floodFill(*image, {5, 5}, {}, filled);
    Points expected = walls;
    for (int y = 1; y <= 6; ++y) {
        for (int x = 1; x <= 6; ++x) {
            // Of the 6 by 6 interior, the three dent pixels are walls already, which leaves 33 to
            // add. Adding them again would put duplicates in the list.
            if (!(y == 1 && x >= 2 && x <= 4)) {
                expected.emplace_back(x, y);
            }
        }
    }
    EXPECT_EQ(setPixels(*image), sorted(expected));
    // The whole box lies within x and y 0 to 7, so its pixels share the single cell (0, 0).
    EXPECT_EQ(filled.size(), 1U);

    // Clearing from a set pixel takes the walls and everything joined to them.
    floodFill(*image, {0, 0}, {false, {}}, filled);
    EXPECT_EQ(setPixels(*image), Points{});
}

TEST(ScreenDrawing, FillingAPixelThatHasTheValueAlreadyChangesNothing)
{
    auto image = blankImage();
    ChangedCells changed;
    // Clearing a pixel that is clear must leave the list empty, so the count after the second
    // fill, one entry per cell of the screen, comes from that fill alone.
    floodFill(*image, {100, 100}, {false, {}}, changed);
    EXPECT_TRUE(changed.empty());
    floodFill(*image, {100, 100}, {true, {}}, changed);
    EXPECT_TRUE(std::all_of(image->bitmap.begin(), image->bitmap.end(),
                            [](std::uint8_t byte) { return byte == 0xFF; }));
    EXPECT_EQ(changed.size(), static_cast<std::size_t>(AttributeBytes));
}

TEST(ScreenDrawing, TheBrushColoursOnlyTheCellsWhosePixelsChange)
{
    auto image = blankImage();
    ChangedCells first;
    plotPixel(*image, {9, 0}, {}, first);  // cell (1, 0) already has its pixel
    // The brush fields are ink, paper, bright and flash, and nullopt keeps what the cell has. Here
    // 0x38 becomes 2 + 7 * 8 + 64 = 0x7A.
    const PixelPen red{true, Brush{2, std::nullopt, true, std::nullopt}};
    ChangedCells changed;
    drawLine(*image, {0, 0}, {23, 0}, red, changed);
    EXPECT_EQ(image->attributes[0], 0x7A);  // ink 2, bright, paper 7 kept
    // One pixel of this cell was set beforehand, but the line changes the other seven, and a
    // single changed pixel is enough to colour the cell.
    EXPECT_EQ(image->attributes[1], 0x7A);
    EXPECT_EQ(image->attributes[2], 0x7A);
    EXPECT_EQ(image->attributes[3], BlankAttribute);
    ASSERT_EQ(changed.size(), 3U);
    EXPECT_EQ(changed.at(2), (CellPosition{2, 0}));

    // Drawing over pixels that are set already changes no attribute.
    image->attributes[4] = 0x38;
    plotPixel(*image, {32, 3}, {}, changed);
    // A fresh list separates the second plot from the first, which did change the pixel and marked
    // its cell.
    ChangedCells again;
    plotPixel(*image, {32, 3}, red, again);
    EXPECT_EQ(image->attributes[4], 0x38);
    EXPECT_TRUE(again.empty());
}

TEST(ScreenDrawing, AGlyphFillsLinesOneToSevenAndClearsTheRestOfItsCell)
{
    auto image = blankImage();
    ChangedCells changed;
    // The cell starts fully set, so the lines and columns the glyph leaves empty show whether they
    // are really cleared.
    for (int line = 0; line < CellLines; ++line) {
        image->bitmap[cellLineIndex(3, 2, line)] = 0xFF;
    }
    const GlyphRowBytes capitalA = {0x78, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00};
    writeGlyph(*image, 3, 2, capitalA, Brush{std::nullopt, 1, std::nullopt, std::nullopt}, changed);
    const std::uint8_t expected[CellLines] = {0x00, 0x3C, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00};
    for (int line = 0; line < CellLines; ++line) {
        EXPECT_EQ(image->bitmap[cellLineIndex(3, 2, line)], expected[line]) << line;
    }
    EXPECT_EQ(image->attributes[cellAttributeIndex(3, 2)], 0x08);
    EXPECT_TRUE(changed.marked(3, 2));
}

TEST(Brush, KeptFieldsStayAndTheOthersAreReplaced)
{
    struct Case {
        Brush brush;
        std::uint8_t before;
        std::uint8_t after;
    };
    // Ink is bits 0 to 2, paper bits 3 to 5, bright bit 6 and flash bit 7. Paper 2 on 0xC7 sets 2
    // * 8 and gives 0xD7. A false switch clears its bit, unlike nullopt: bright off turns 0xC5
    // into 0x85.
    const Case cases[] = {
        {{}, 0xC5, 0xC5},
        {{3, std::nullopt, std::nullopt, std::nullopt}, 0xFF, 0xFB},
        {{std::nullopt, 2, std::nullopt, std::nullopt}, 0xC7, 0xD7},
        {{std::nullopt, std::nullopt, false, std::nullopt}, 0xC5, 0x85},
        {{std::nullopt, std::nullopt, std::nullopt, true}, 0x38, 0xB8},
        {{0, 7, true, false}, 0x80, 0x78},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.brush.appliedTo(c.before), c.after) << int{c.before};
    }
    EXPECT_EQ(Brush::of(0xD5), (Brush{5, 2, true, true}));
    EXPECT_TRUE(Brush{}.keepsAll());
    // The switch goes round in three steps: keep, on, off and back to keep.
    EXPECT_EQ(nextSwitch(std::nullopt), std::optional<bool>(true));
    EXPECT_EQ(nextSwitch(true), std::optional<bool>(false));
    EXPECT_EQ(nextSwitch(false), std::nullopt);
}

TEST(ScreenDrawing, PaintingGivesTheFieldsAndKeepsThePixels)
{
    auto image = blankImage();
    image->bitmap[cellLineIndex(5, 5, 3)] = 0x5A;
    ChangedCells changed;
    paintCell(*image, 5, 5, Brush{std::nullopt, 0, std::nullopt, true}, changed);
    EXPECT_EQ(image->attributes[cellAttributeIndex(5, 5)], 0x80);
    EXPECT_EQ(image->bitmap[cellLineIndex(5, 5, 3)], 0x5A);
    ChangedCells again;
    // The cell already has 0x80, so the same brush gives no new value and the cell is not marked.
    paintCell(*image, 5, 5, Brush{std::nullopt, 0, std::nullopt, true}, again);
    EXPECT_TRUE(again.empty());
}

// The largest drawings finish well within one pass of the main loop (10 ms), even in the
// sanitizer build: the best of three tries.
TEST(ScreenDrawing, TheLargestDrawingsFinishWithinOnePass)
{
    using Clock = std::chrono::steady_clock;
    const std::function<void(ScreenImage&, ChangedCells&)> drawings[] = {
        [](ScreenImage& image, ChangedCells& changed) {
            floodFill(image, {128, 96}, {true, Brush{1, 2, true, true}}, changed);
        },
        [](ScreenImage& image, ChangedCells& changed) {
            drawBox(image, {0, 0}, {255, 191}, false, {true, Brush{1, 2, true, true}}, changed);
        },
        [](ScreenImage& image, ChangedCells& changed) {
            drawLine(image, {0, 0}, {255, 191}, {true, Brush{1, 2, true, true}}, changed);
        },
    };
    for (const auto& draw : drawings) {
        auto best = Clock::duration::max();
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Each try needs a new image, since a repeated fill would find its pixels already set
            // and have nothing to do. It is made before the clock starts, so its cost is not
            // measured.
            auto image = blankImage();
            ChangedCells changed;
            const auto start = Clock::now();
            draw(*image, changed);
            // The smallest of the three times counts, so one try held up by other work on the
            // machine does not fail the test.
            best = std::min(best, Clock::now() - start);
        }
        EXPECT_LT(best, std::chrono::milliseconds(10));
    }
}

}  // namespace
