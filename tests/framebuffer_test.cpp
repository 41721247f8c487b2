// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the software framebuffer: clipping, lines, rectangles, images and dirty rows.
#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<int, int>;

// Draws into the one global framebuffer and compares the outcome pixel by pixel and row by row
// with sets worked out separately. The fixture brings that shared state back to a cleared graphics
// screen with no dirty rows before each test, and tests that loop over drawing cases often call
// SetUp again themselves. Its helpers turn the raw arrays into sets of lit pixels and lists of
// dirty rows, or build the expected shapes. Images are treated as opaque buffers: they are
// captured from the screen and judged by what they draw when put back.
class FramebufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scripted::reset();
        framebufferSetMode(VideoModeGraphics);
        // Has to come last, because setting the graphics mode marks every row dirty and the
        // dirty-row checks need to start from none.
        framebuffer().dirtyRows.fill(false);
    }

    // The array is indexed row first, the reverse of the argument order. Nothing is checked here,
    // so x must lie in 0..639 and y in 0..479.
    static int pixel(int x, int y) { return framebuffer().pixels[y][x]; }

    // Every pixel that is not 0, as (x, y).
    static std::set<Point> litPixels()
    {
        // A pixel drawn in colour 0 cannot be told from an untouched one, so what is to be found
        // here must be drawn in another colour.
        std::set<Point> lit;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if (pixel(x, y) != 0) {
                    lit.insert({x, y});
                }
            }
        }
        return lit;
    }

    // Rows come out in ascending order, so tests can compare the result directly with a written
    // list.
    static std::vector<int> dirtyRows()
    {
        std::vector<int> rows;
        for (int y = 0; y < ScreenHeight; ++y) {
            if (framebuffer().dirtyRows[y]) {
                rows.push_back(y);
            }
        }
        return rows;
    }

    // The pixels from a to b in unit steps along a horizontal, vertical or 45-degree line.
    static std::set<Point> straightRun(Point a, Point b)
    {
        std::set<Point> run;
        const int sx = b.first > a.first ? 1 : (b.first < a.first ? -1 : 0);
        const int sy = b.second > a.second ? 1 : (b.second < a.second ? -1 : 0);
        // The loop ends only on meeting b exactly, so any other slope would run on for ever: from
        // (0, 0) to (3, 1) it would step through (1, 1) and (2, 2) and miss. Both ends are
        // included, and equal ends give one pixel.
        for (Point p = a;; p = {p.first + sx, p.second + sy}) {
            run.insert(p);
            if (p == b) {
                break;
            }
        }
        return run;
    }

    // Every pixel of the rectangle, corners included.
    static std::set<Point> block(int x1, int y1, int x2, int y2)
    {
        // Expects x1 <= x2 and y1 <= y2; swapped corners would give an empty set.
        std::set<Point> pixels;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                pixels.insert({x, y});
            }
        }
        return pixels;
    }

    // getImage is given no buffer length, so the buffer has to be sized by imageSize for the same
    // corners beforehand.
    static std::vector<std::uint8_t> grab(int x1, int y1, int x2, int y2)
    {
        std::vector<std::uint8_t> buffer(imageSize(x1, y1, x2, y2));
        getImage(x1, y1, x2, y2, buffer.data());
        return buffer;
    }
};

// The points lie one step past each edge, past two corners and at the ends of the int range. The
// dirty rows are checked as well, since a rejected pixel must not cause a row to be presented.
TEST_F(FramebufferTest, PixelsOffTheScreenChangeNothing)
{
    const std::vector<Point> outside = {
        {-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-1, -1}, {640, 480}, {INT_MIN, INT_MAX},
    };
    setColour(15);

    for (const auto& [x, y] : outside) {
        setPixel(x, y);
    }

    EXPECT_TRUE(litPixels().empty());
    EXPECT_TRUE(dirtyRows().empty());
}

TEST_F(FramebufferTest, PixelsOnTheCornersAreDrawn)
{
    setColour(12);

    setPixel(0, 0);
    setPixel(639, 0);
    setPixel(0, 479);
    setPixel(639, 479);

    EXPECT_EQ(litPixels(), (std::set<Point>{{0, 0}, {639, 0}, {0, 479}, {639, 479}}));
    EXPECT_EQ(pixel(639, 479), 12);
}

// 20 wraps to 4 and -1 to 15. The remainder operator alone would leave -1 negative, so the low
// four bits are what counts.
TEST_F(FramebufferTest, ColoursAreTakenModuloSixteen)
{
    setColour(20);
    EXPECT_EQ(getColour(), 4);
    setPixel(3, 3);
    EXPECT_EQ(pixel(3, 3), 4);

    setColour(-1);
    EXPECT_EQ(getColour(), 15);
}

struct LineCase {
    std::string name;
    Point from;
    Point to;
    // The visible part, a straight run between these two pixels; empty when none is.
    std::vector<Point> visible;
};

TEST_F(FramebufferTest, LinesAreCutAtEveryEdge)
{
    // In "far ends" the two x values lie 4294967294 apart, more than a 32-bit int holds, so
    // clipping needs wider arithmetic. That line follows x = y and leaves the screen at the
    // bottom, at (479, 479). In "bottom right corner" x - y stays 160, so the line comes in
    // exactly at (639, 479).
    const std::vector<LineCase> cases = {
        {"left", {-10, 5}, {10, 5}, {{0, 5}, {10, 5}}},
        {"right", {630, 7}, {700, 7}, {{630, 7}, {639, 7}}},
        {"top", {3, -20}, {3, 4}, {{3, 0}, {3, 4}}},
        {"bottom", {3, 470}, {3, 500}, {{3, 470}, {3, 479}}},
        {"top left corner", {-5, -5}, {5, 5}, {{0, 0}, {5, 5}}},
        {"bottom right corner", {650, 490}, {630, 470}, {{639, 479}, {630, 470}}},
        {"across the whole row", {-100000, 240}, {100000, 240}, {{0, 240}, {639, 240}}},
        {"far ends", {INT_MIN + 1, INT_MIN + 1}, {INT_MAX, INT_MAX}, {{0, 0}, {479, 479}}},
        {"wholly outside", {-10, -10}, {-1, -20}, {}},
        {"past a corner", {645, -3}, {700, -60}, {}},
    };

    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once per test, so the screen has to be cleared by hand for each case.
        // The colour is chosen again after it.
        SetUp();
        setColour(9);
        moveTo(c.from.first, c.from.second);

        lineTo(c.to.first, c.to.second);

        const std::set<Point> expected =
            c.visible.empty() ? std::set<Point>{} : straightRun(c.visible[0], c.visible[1]);
        EXPECT_EQ(litPixels(), expected);
        // The pen ends at the requested point, not at the last visible pixel. A following line
        // would otherwise start from the screen's edge and have the wrong slope.
        EXPECT_EQ(framebuffer().currentX, c.to.first);
        EXPECT_EQ(framebuffer().currentY, c.to.second);
    }
}

// The first line climbs 2 rows over 5 columns, so its offsets are 0.4, 0.8, 1.2 and 1.6, which
// round to 0, 1, 1 and 2. The second is steep and steps along y instead, with the same offsets in
// x. No offset falls on a half, so the test does not settle which way a tie goes.
TEST_F(FramebufferTest, LineDrawsBothEndsAndRoundsToTheNearestPixel)
{
    setColour(1);

    moveTo(10, 20);
    lineTo(15, 22);
    moveTo(30, 20);
    lineTo(32, 25);

    EXPECT_EQ(litPixels(),
              (std::set<Point>{
                  {10, 20},
                  {11, 20},
                  {12, 21},
                  {13, 21},
                  {14, 22},
                  {15, 22},
                  {30, 20},
                  {30, 21},
                  {31, 22},
                  {31, 23},
                  {32, 24},
                  {32, 25},
              }));
}

TEST_F(FramebufferTest, LineToContinuesFromWhereTheLastOneEnded)
{
    setColour(2);
    moveTo(0, 0);

    lineTo(3, 0);
    lineTo(3, 3);
    // A line of no length must end, and leaves both the picture and the pen as they were.
    lineTo(3, 3);

    EXPECT_EQ(litPixels(),
              (std::set<Point>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(framebuffer().currentX, 3);
    EXPECT_EQ(framebuffer().currentY, 3);
}

TEST_F(FramebufferTest, MoveToDrawsNothing)
{
    setColour(15);

    moveTo(100, 100);

    EXPECT_TRUE(litPixels().empty());
    EXPECT_EQ(framebuffer().currentX, 100);
    EXPECT_EQ(framebuffer().currentY, 100);
}

struct RectangleCase {
    std::string name;
    // Opposite corners in either order, both included in the rectangle.
    int x1, y1, x2, y2;
    // What is left of the rectangle on the screen.
    int visibleX1, visibleY1, visibleX2, visibleY2;
    // How many of its edge pixels are on the screen.
    std::size_t outlinePixels;
};

TEST_F(FramebufferTest, RectanglesAreCutAtEveryEdge)
{
    // An 21 by 11 rectangle has 2 * 21 + 2 * 9 = 60 edge pixels, each corner counted once. Over
    // the left edge, columns 0 to 4 remain: 5 on top, 5 below and 3 between them on the right
    // side, 13 in all, because the cut itself gets no edge. With the whole screen inside, all four
    // sides lie off it and nothing is drawn.
    const std::vector<RectangleCase> cases = {
        {"inside", 100, 50, 120, 60, 100, 50, 120, 60, 60},
        {"corners swapped", 120, 60, 100, 50, 100, 50, 120, 60, 60},
        {"over the left edge", -5, 10, 4, 14, 0, 10, 4, 14, 13},
        {"over the top edge", 10, -5, 14, 4, 10, 0, 14, 4, 13},
        {"over the right edge", 630, 100, 650, 110, 630, 100, 639, 110, 29},
        {"over the bottom edge", 20, 470, 24, 490, 20, 470, 24, 479, 23},
        {"the whole screen and more", -1, -1, 640, 480, 0, 0, 639, 479, 0},
        {"one pixel", 7, 7, 7, 7, 7, 7, 7, 7, 1},
    };

    for (const RectangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<Point> visible = block(c.visibleX1, c.visibleY1, c.visibleX2, c.visibleY2);

        SetUp();
        setColour(4);
        drawRectangle(RectangleFilled, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(litPixels(), visible);

        SetUp();
        setColour(4);
        drawRectangle(RectangleOutline, c.x1, c.y1, c.x2, c.y2);
        const std::set<Point> outline = litPixels();
        EXPECT_EQ(outline.size(), c.outlinePixels);
        // Together with the count, these two conditions fix the outline exactly: it has as many
        // pixels as there are visible ones on the four edge lines. Plain equality with the corners
        // works whichever way round they were given.
        for (const auto& [x, y] : outline) {
            EXPECT_TRUE(visible.count({x, y}));
            EXPECT_TRUE(x == c.x1 || x == c.x2 || y == c.y1 || y == c.y2) << x << "," << y;
        }
    }
}

TEST_F(FramebufferTest, OutlineAndFilledRectangleShareTheOuterEdge)
{
    setColour(6);
    drawRectangle(RectangleOutline, 100, 50, 120, 60);
    const std::set<Point> outline = litPixels();
    // Both shapes are drawn in the same place, so the outline has to be wiped or it would pass for
    // part of the filling.
    SetUp();
    setColour(6);
    drawRectangle(RectangleFilled, 100, 50, 120, 60);
    const std::set<Point> filled = litPixels();

    // The four sides share their corners, and the set keeps each of these once.
    std::set<Point> edge = straightRun({100, 50}, {120, 50});
    edge.merge(straightRun({100, 60}, {120, 60}));
    edge.merge(straightRun({100, 50}, {100, 60}));
    edge.merge(straightRun({120, 50}, {120, 60}));
    EXPECT_EQ(outline, edge);
    EXPECT_EQ(filled, block(100, 50, 120, 60));
}

// An unknown mode must not fall through to the outline or the filled shape.
TEST_F(FramebufferTest, OtherRectangleModesDrawNothing)
{
    setColour(15);

    drawRectangle(1, 10, 10, 20, 20);
    drawRectangle(3, 10, 10, 20, 20);
    drawRectangle(-1, 10, 10, 20, 20);

    EXPECT_TRUE(litPixels().empty());
}

TEST_F(FramebufferTest, GetAndPutOnePixelLeftMovesTheTickerStrip)
{
    constexpr int Top = 427;
    constexpr int Bottom = 461;
    // Neighbouring columns differ by 7 modulo 16 and neighbouring rows by 3, so a shift by one
    // pixel in either direction changes the value everywhere.
    auto pattern = [](int x, int y) {
        return (x * 7 + y * 3) % 16;
    };
    // One row more is filled above and below the strip, to show that the copy does not spill over.
    for (int y = Top - 1; y <= Bottom + 1; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            framebuffer().pixels[y][x] = static_cast<std::uint8_t>(pattern(x, y));
        }
    }

    const std::vector<std::uint8_t> strip = grab(1, Top, 512, Bottom);
    putImage(0, Top, strip.data(), ImageReplace);

    for (int y = Top - 1; y <= Bottom + 1; ++y) {
        const bool moved = y >= Top && y <= Bottom;
        for (int x = 0; x < ScreenWidth; ++x) {
            // Columns 0 to 511 take the value of their right neighbour. Column 512 is only read,
            // so it keeps its own value and afterwards equals column 511.
            const int expected = moved && x < 512 ? pattern(x + 1, y) : pattern(x, y);
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(FramebufferTest, ImageSizeHoldsEveryPixel)
{
    // The corners are inclusive, so this is 512 columns by 35 rows, 17920 pixels. Only a lower
    // bound is checked, which leaves the buffer room for more than pixels.
    EXPECT_GE(imageSize(1, 427, 512, 461), std::size_t{512} * 35);
    EXPECT_GE(imageSize(0, 0, 0, 0), std::size_t{1});
}

TEST_F(FramebufferTest, PutImagePartlyOffTheScreenDrawsWhatIsOnIt)
{
    // A 4x3 image with colours 1..12, row by row.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // None of the colours is 0, so litPixels finds each pixel of the image that reaches
            // the screen.
            framebuffer().pixels[10 + y][10 + x] = static_cast<std::uint8_t>(1 + y * 4 + x);
        }
    }
    const std::vector<std::uint8_t> image = grab(10, 10, 13, 12);

    struct Case {
        std::string name;
        int x, y;
        std::set<std::pair<Point, int>> expected;
    };
    // At (-2, -1) the image loses its first two columns and its first row, so the screen's (0, 0)
    // shows column 2 of row 1, which is 1 + 1 * 4 + 2 = 7. At x = -4 the last of the 4 columns
    // falls on -1, the nearest place to the left where nothing shows.
    const std::vector<Case> cases = {
        {"over the top left", -2, -1, {{{0, 0}, 7}, {{1, 0}, 8}, {{0, 1}, 11}, {{1, 1}, 12}}},
        {"over the bottom right",
         638,
         478,
         {{{638, 478}, 1}, {{639, 478}, 2}, {{638, 479}, 5}, {{639, 479}, 6}}},
        {"over the right edge",
         637,
         0,
         {{{637, 0}, 1},
          {{638, 0}, 2},
          {{639, 0}, 3},
          {{637, 1}, 5},
          {{638, 1}, 6},
          {{639, 1}, 7},
          {{637, 2}, 9},
          {{638, 2}, 10},
          {{639, 2}, 11}}},
        {"wholly left of it", -4, 0, {}},
        {"wholly below it", 0, 480, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the source pixels left at (10, 10), which would otherwise count as drawn. The
        // image itself lives on in its buffer.
        SetUp();

        putImage(c.x, c.y, image.data(), ImageReplace);

        std::set<std::pair<Point, int>> drawn;
        for (const Point& p : litPixels()) {
            drawn.insert({p, pixel(p.first, p.second)});
        }
        EXPECT_EQ(drawn, c.expected);
        // An image wholly off the screen must mark no row; one that shows must mark at least one.
        EXPECT_EQ(dirtyRows().empty(), c.expected.empty());
    }
}

TEST_F(FramebufferTest, GetImageReadsPixelsOffTheScreenAsZero)
{
    setColour(5);
    drawRectangle(RectangleFilled, 0, 0, 639, 479);
    // The image keeps its full 4 by 4 size, with zeros in the two columns and two rows that lie
    // off the screen. The screen is filled with 5, so those zeros show as a change when the image
    // is put back at (100, 100).
    const std::vector<std::uint8_t> corner = grab(-2, -2, 1, 1);

    putImage(100, 100, corner.data(), ImageReplace);

    for (int y = 100; y <= 103; ++y) {
        for (int x = 100; x <= 103; ++x) {
            const int expected = x >= 102 && y >= 102 ? 5 : 0;
            EXPECT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(FramebufferTest, PutImageActionsCombineWithThePixelsUnder)
{
    // Together the two values cover all four pairings of an under bit with an image bit, so a
    // wrong operation cannot give the expected result by chance.
    constexpr std::uint8_t Under = 0b1010;
    constexpr std::uint8_t Image = 0b0110;
    // The inverted image ignores what lies under it and is held to four bits: 0110 becomes 1001,
    // with no higher bits set.
    const std::vector<std::pair<int, int>> cases = {
        {ImageOr, 0b1110},      {ImageAnd, 0b0010}, {ImageInverted, 0b1001},
        {ImageReplace, 0b0110}, {ImageXor, 0b1100},
    };
    framebuffer().pixels[0][0] = Image;
    const std::vector<std::uint8_t> image = grab(0, 0, 0, 0);

    for (const auto& [action, expected] : cases) {
        SCOPED_TRACE(action);
        // Each action overwrites this pixel, so it is set again before the next one.
        framebuffer().pixels[5][5] = Under;

        putImage(5, 5, image.data(), action);

        EXPECT_EQ(pixel(5, 5), expected);
    }
}

TEST_F(FramebufferTest, DrawingMarksExactlyTheRowsItTouched)
{
    // Only the image's middle row differs from a cleared screen.
    framebuffer().pixels[1][4] = 9;
    std::vector<std::uint8_t> image(imageSize(0, 0, 9, 2));
    getImage(0, 0, 9, 2, image.data());
    // The screen has to be blank again before the cases run, so that the image's middle row is a
    // real change when it is put back and its outer rows are not.
    framebuffer().pixels[1][4] = 0;
    framebuffer().dirtyRows.fill(false);

    struct Case {
        std::string name;
        std::function<void()> draw;
        std::vector<int> rows;
    };
    // The replacing image covers rows 30 to 32 but changes only 31. The exclusive-or image marks
    // row 478 too, although its blank first row alters nothing there, so skipping unchanged rows
    // belongs to replacing alone. Its third row would fall on 480 and is cut off.
    const std::vector<Case> cases = {
        {"pixel", [] { setPixel(5, 7); }, {7}},
        {"filled rectangle", [] { drawRectangle(RectangleFilled, 3, 10, 9, 12); }, {10, 11, 12}},
        {"outline rectangle", [] { drawRectangle(RectangleOutline, 3, 14, 9, 16); }, {14, 15, 16}},
        {"line",
         [] {
             moveTo(0, 20);
             lineTo(5, 25);
         },
         {20, 21, 22, 23, 24, 25}},
        // A replaced row that stays as it was (most of the ticker's strip) needs no
        // presenting.
        {"image replacing", [&image] { putImage(50, 30, image.data(), ImageReplace); }, {31}},
        {"image over the bottom",
         [&image] { putImage(50, 478, image.data(), ImageXor); },
         {478, 479}},
        {"off the screen",
         [] {
             setPixel(-1, 40);
             moveTo(-5, 0);
             lineTo(-5, 479);
         },
         {}},
        {"reading",
         [] {
             std::vector<std::uint8_t> copy(imageSize(0, 0, 9, 9));
             getImage(0, 0, 9, 9, copy.data());
         },
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the flags are cleared between cases. The pixels stay, which does no harm because
        // the drawing cases use separate rows, and rows 30 to 32 are still blank when the
        // replacing image arrives.
        framebuffer().dirtyRows.fill(false);
        setColour(3);

        c.draw();

        EXPECT_EQ(dirtyRows(), c.rows);
    }
}

TEST_F(FramebufferTest, GraphicsModeClearsTheScreenAndMarksEveryRow)
{
    setColour(7);
    drawRectangle(RectangleFilled, 0, 0, 639, 479);
    framebuffer().dirtyRows.fill(false);

    // The screen is already in this mode, so setting it again must clear and mark everything all
    // the same, without a shortcut for an unchanged mode.
    framebufferSetMode(VideoModeGraphics);

    EXPECT_TRUE(litPixels().empty());
    EXPECT_EQ(dirtyRows().size(), std::size_t{ScreenHeight});
    EXPECT_EQ(framebuffer().videoMode, VideoModeGraphics);
}

// The configuration is worked out from the mode at the moment of the call: the first copy keeps
// 640 by 480 after the switch, while a query made in the startup mode reports no pixels.
TEST_F(FramebufferTest, VideoConfigFollowsTheMode)
{
    const VideoConfig graphics = queryVideoConfig();
    framebufferSetMode(VideoModeStartup);
    const VideoConfig text = queryVideoConfig();

    EXPECT_EQ(graphics.xPixels, 640);
    EXPECT_EQ(graphics.yPixels, 480);
    EXPECT_EQ(text.xPixels, 0);
    EXPECT_EQ(text.yPixels, 0);
}

}  // namespace
