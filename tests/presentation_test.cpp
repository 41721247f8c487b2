// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the conversion of the framebuffer into window pixels: palette, scaling,
// letterboxing, dirty rows and the pointer overlay.
#include "platform/presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Builds small framebuffers, lets a Presenter turn them into window pixels, and compares both the
// pixels and the reported ChangedArea with values worked out by hand. Tests of partial updates
// follow one order: present once so that the presenter holds a state, clear the dirty rows,
// overwrite the window with Sentinel, change something, then present again with the same
// presenter. Whatever still shows Sentinel was not written. The later fixtures repeat such checks
// at whole factors on two conversion paths, and the last test covers shifted rows that are left to
// the caller until catchUp.
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t Red = 0xFFAA0000;        // index 4
constexpr std::uint32_t LightCyan = 0xFF55FFFF;  // index 11
constexpr std::uint32_t White = 0xFFFFFFFF;      // index 15
constexpr std::uint32_t Yellow = 0xFFFFFF55;     // index 14
// Its top byte is 0x12, while the colours of the standard table have 0xFF there, so a written
// pixel cannot be mistaken for an untouched one.
constexpr std::uint32_t Sentinel = 0x12345678;

// A window-sized pixel buffer, its rows a little wider than the picture as real
// surfaces often are.
struct Window {
    // The stride counts pixels, padding included: a width of 640 gives 643. The buffer starts out
    // as Sentinel, so a pixel that the first presentation misses shows up too.
    Window(int windowWidth, int windowHeight, int padding = 3)
        : width(windowWidth), height(windowHeight), stride(windowWidth + padding),
          pixels(static_cast<std::size_t>(stride) * windowHeight, Sentinel)
    {
    }

    Destination destination()
    {
        // The last value is the row pitch in bytes, not pixels: 643 pixels make 2572. The pointer
        // refers to this window's own vector, so the window must outlive the use of the
        // destination.
        return {pixels.data(), width, height, stride * static_cast<int>(sizeof(std::uint32_t))};
    }
    std::uint32_t at(int x, int y) const
    {
        // Rows lie a stride apart, not a width. There is no bounds check: an x just past the width
        // reads the padding, and a negative x reads the row before.
        return pixels[static_cast<std::size_t>(y) * stride + x];
    }
    void fill(std::uint32_t value) { std::fill(pixels.begin(), pixels.end(), value); }

    int width;
    int height;
    // Must stay declared ahead of pixels: members are initialised in the order of declaration, and
    // the size of the vector is computed from the stride.
    int stride;
    std::vector<std::uint32_t> pixels;
};

std::unique_ptr<Framebuffer> blankScreen()
{
    // make_unique value-initialises the screen. The tests count on untouched pixels being index 0,
    // which shows as black.
    auto screen = std::make_unique<Framebuffer>();
    // With the rows marked dirty, the first presentation has to convert the whole screen. Tests of
    // partial updates clear the marks afterwards themselves, since present takes the screen as
    // const.
    screen->dirtyRows.fill(true);
    return screen;
}

// Every pixel a colour of its own position, so that a pixel from the wrong place shows.
std::unique_ptr<Framebuffer> patternedScreen()
{
    auto screen = blankScreen();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // Steps of 7 per column and 3 per row give neighbours different indexes: (0,0) holds
            // 0, (1,0) holds 7 and (0,1) holds 3. A picture displaced by one pixel therefore fails
            // the comparison.
            screen->pixels[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) % FramebufferColours);
        }
    }
    return screen;
}

// A shown pointer at (x, y) whose masks leave every pixel as it is (screen 1, cursor 0)
// except where set otherwise.
PointerOverlay pointerAt(int x, int y, int hotX, int hotY)
{
    PointerOverlay pointer;
    pointer.shown = true;
    pointer.x = x;
    pointer.y = y;
    pointer.hotSpotX = hotX;
    pointer.hotSpotY = hotY;
    // Screen bits of 1 keep the pixel underneath. The cursor mask is not set here, so it keeps
    // what a new PointerOverlay holds, which has to be 0 for the pixel to pass unchanged.
    pointer.screenMask.fill(0xFFFF);
    return pointer;
}

// An overlay whose top-left mask row holds all four AND/XOR combinations in its first
// four columns and leaves every other pixel as it is.
PointerOverlay probePointer(int x, int y, int hotX = 0, int hotY = 0)
{
    PointerOverlay pointer = pointerAt(x, y, hotX, hotY);
    // Columns 0..3: screen 1 1 0 0, cursor 0 1 0 1.
    pointer.screenMask[0] = 0xCFFF;
    // The highest bit is the leftmost column. 0xCFFF clears the screen bits of columns 2 and 3,
    // and 0x5000 sets the cursor bits of columns 1 and 3, so columns 0 to 3 keep, invert, blacken
    // and whiten.
    pointer.cursorMask[0] = 0x5000;
    return pointer;
}

// A pointer that turns its whole 16x16 square white.
PointerOverlay solidPointer(int x, int y, int hotX = 0, int hotY = 0)
{
    PointerOverlay pointer = pointerAt(x, y, hotX, hotY);
    // The screen mask is ANDed with the pixel first, leaving 0, and the cursor mask is XORed in
    // next, giving index 15. The result is white whatever lies underneath.
    pointer.screenMask.fill(0);
    pointer.cursorMask.fill(0xFFFF);
    return pointer;
}

// The window shows `inside` on the rectangle left..right, top..bottom (both corners
// included) and `outside` everywhere else.
testing::AssertionResult showsOnly(const Window& window, int left, int top, int right, int bottom,
                                   std::uint32_t inside, std::uint32_t outside)
{
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool in = x >= left && x <= right && y >= top && y <= bottom;
            const std::uint32_t pixel = window.at(x, y);
            // Stops at the first wrong pixel, going row by row, and names it. The coordinates are
            // printed before std::hex takes effect, so they read as decimal and the colour as
            // hexadecimal. The padding beyond the width is not looked at.
            if (pixel != (in ? inside : outside)) {
                return testing::AssertionFailure()
                    << "pixel " << x << "," << y << " is " << std::hex << pixel;
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(PresentationPalette, EveryIndexGivesItsStandardColour)
{
    const std::uint32_t expected[PaletteSize] = {
        0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
        0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
        0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
    };
    auto screen = blankScreen();
    for (int i = 0; i < PaletteSize; ++i) {
        // At 640x480 the scale is 1 and there are no bars, so source column 100 + i of row 7 is
        // found at the same place in the window.
        screen->pixels[7][100 + i] = static_cast<std::uint8_t>(i);
    }
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    for (int i = 0; i < PaletteSize; ++i) {
        EXPECT_EQ(window.at(100 + i, 7), expected[i]) << "index " << i;
    }
}

TEST(PresentationPalette, TheFurtherIndexesGiveTheSpectrumsOwnLevels)
{
    // Blue, yellow and white at 0xC0, then bright blue, yellow and black.
    const std::pair<int, std::uint32_t> expected[] = {
        {17, 0xFF0000C0}, {22, 0xFFC0C000}, {23, 0xFFC0C0C0},
        {25, 0xFF0000FF}, {30, 0xFFFFFF00}, {16, 0xFF000000},
    };
    auto screen = blankScreen();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // These indexes start at 16, past the standard sixteen. Adding 8 to one of them picks the
        // bright form of the same colour: 17 is blue at 0xC0 and 25 is blue at 0xFF.
        screen->pixels[9][200 + i] = static_cast<std::uint8_t>(expected[i].first);
    }
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(window.at(200 + static_cast<int>(i), 9), expected[i].second) << expected[i].first;
    }
}

TEST(PresentationPalette, DestinationFormatValuesAreWrittenAsGiven)
{
    std::array<std::uint32_t, FramebufferColours> palette{};
    for (int i = 0; i < FramebufferColours; ++i) {
        // Entry i becomes 0x1000 * i + 7, so index 9 gives 0x9007 and index 0 gives 7. The top
        // byte stays 0, which would reveal a conversion that forces an opaque alpha or swaps
        // channels.
        palette[i] = 0x1000u * static_cast<std::uint32_t>(i) + 7;
    }
    auto screen = blankScreen();
    screen->pixels[0][0] = 9;
    Window window(640, 480);
    Presenter presenter;
    // The palette is set before the first presentation, so no pixel has been converted with the
    // default colours yet.
    presenter.setPalette(palette);

    presenter.present(*screen, {}, window.destination());

    EXPECT_EQ(window.at(0, 0), 0x9007u);
    EXPECT_EQ(window.at(1, 0), 0x0007u);
}

class PresentationWholeFactor : public testing::TestWithParam<int> { };

TEST_P(PresentationWholeFactor, EachPixelBecomesASquareOfTheFactor)
{
    const int factor = GetParam();
    auto screen = blankScreen();
    screen->pixels[0][0] = 15;
    // One pixel inside the screen at an odd column, beside the two opposite corners, so that
    // errors in the column step and at the ends of the picture both show.
    screen->pixels[200][321] = 4;
    screen->pixels[479][639] = 11;
    Window window(640 * factor, 480 * factor);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    struct Block {
        int x;
        int y;
        std::uint32_t colour;
    };
    for (const Block block :
         {Block{0, 0, White}, Block{321, 200, Red}, Block{639, 479, LightCyan}}) {
        for (int dy = 0; dy < factor; ++dy) {
            for (int dx = 0; dx < factor; ++dx) {
                EXPECT_EQ(window.at(block.x * factor + dx, block.y * factor + dy), block.colour)
                    << "factor " << factor << " at " << block.x << "," << block.y;
            }
        }
    }
    // The four window pixels that touch the block from the left, right, top and bottom must still
    // be black, so a block that is one pixel too large fails. At factor 2 the block covers columns
    // 642 and 643, and 641 and 644 are checked.
    EXPECT_EQ(window.at(321 * factor - 1, 200 * factor), Black);
    EXPECT_EQ(window.at(322 * factor, 200 * factor), Black);
    EXPECT_EQ(window.at(321 * factor, 200 * factor - 1), Black);
    EXPECT_EQ(window.at(321 * factor, 201 * factor), Black);
}

INSTANTIATE_TEST_SUITE_P(Presentation, PresentationWholeFactor,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                         [](const testing::TestParamInfo<int>& caseInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return "Factor" + std::to_string(caseInfo.param);
                         });

TEST(PresentationScaling, FractionalScaleRepeatsTheNearestSourcePixel)
{
    // 800x600 is 1.25 times: window column c shows source column c * 4 / 5.
    auto screen = blankScreen();
    screen->pixels[1][1] = 15;  // window rows 2, columns 2 only
    screen->pixels[4][4] = 4;   // window rows 5..6, columns 5..6
    Window window(800, 600);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    // Column 1 gives 4 / 5 = 0, column 2 gives 8 / 5 = 1 and column 3 gives 12 / 5 = 2, so source
    // column 1 appears once. Rows follow the same rule.
    EXPECT_EQ(window.at(2, 2), White);
    EXPECT_EQ(window.at(1, 2), Black);
    EXPECT_EQ(window.at(3, 2), Black);
    EXPECT_EQ(window.at(2, 1), Black);
    EXPECT_EQ(window.at(2, 3), Black);
    // 5 * 4 / 5 and 6 * 4 / 5 are both 4, so source pixel 4 is shown twice in each direction,
    // while 7 * 4 / 5 is already 5.
    for (const auto& [x, y] :
         {std::pair{5, 5}, std::pair{6, 5}, std::pair{5, 6}, std::pair{6, 6}}) {
        EXPECT_EQ(window.at(x, y), Red) << x << "," << y;
    }
    EXPECT_EQ(window.at(7, 5), Black);
    EXPECT_EQ(window.at(5, 7), Black);
}

TEST(PresentationScaling, WindowSmallerThanTheScreenSkipsRowsAndColumns)
{
    // 320x240 shows every second source pixel, the even ones.
    auto screen = blankScreen();
    screen->pixels[10][20] = 15;
    screen->pixels[11][21] = 4;
    Window window(320, 240);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    // Window column 10 shows source column 20 and window row 5 shows source row 10. The red pixel
    // at the odd position (21, 11) falls between the sampled ones, so its neighbours in the window
    // stay black.
    EXPECT_EQ(window.at(10, 5), White);
    EXPECT_EQ(window.at(11, 5), Black);
    EXPECT_EQ(window.at(10, 6), Black);
}

struct LetterboxCase {
    int width;
    int height;
    int pictureX;
    int pictureY;
    int pictureWidth;
    int pictureHeight;
};

class PresentationLetterbox : public testing::TestWithParam<LetterboxCase> { };

TEST_P(PresentationLetterbox, PictureKeepsFourToThreeBetweenBlackBars)
{
    const LetterboxCase c = GetParam();
    auto screen = blankScreen();
    // A screen of one colour that is not black makes the edge between picture and bars visible in
    // the window.
    for (auto& row : screen->pixels) {
        row.fill(14);
    }
    Window window(c.width, c.height);
    Presenter presenter;

    presenter.present(*screen, {}, window.destination());

    const PictureLayout layout = presenter.layout();
    EXPECT_EQ(layout.x, c.pictureX);
    EXPECT_EQ(layout.y, c.pictureY);
    EXPECT_EQ(layout.width, c.pictureWidth);
    EXPECT_EQ(layout.height, c.pictureHeight);
    // The corners passed to showsOnly are included, hence the - 1: a picture 640 wide from column
    // 180 ends at column 819.
    EXPECT_TRUE(showsOnly(window, c.pictureX, c.pictureY, c.pictureX + c.pictureWidth - 1,
                          c.pictureY + c.pictureHeight - 1, Yellow, Black));
}

// The bars share the spare space, rounded down on the left and top. 1000 - 640 leaves 360, so 180
// on the left. 801 - 800 leaves 1, so 0 on the left and one black column on the right. 700 - 525
// leaves 175, so 87 above and 88 below.
INSTANTIATE_TEST_SUITE_P(Presentation, PresentationLetterbox,
                         testing::Values(LetterboxCase{1000, 480, 180, 0, 640, 480},
                                         LetterboxCase{640, 600, 0, 60, 640, 480},
                                         LetterboxCase{1920, 1080, 240, 0, 1440, 1080},
                                         LetterboxCase{801, 600, 0, 0, 800, 600},
                                         LetterboxCase{700, 700, 0, 87, 700, 525}),
                         [](const testing::TestParamInfo<LetterboxCase>& caseInfo) {
                             return "Window" + std::to_string(caseInfo.param.width) + "x" +
                                 std::to_string(caseInfo.param.height);
                         });

TEST(PresentationMapping, PointsMapThroughTheBarsOntoTheScreen)
{
    const PictureLayout layout = pictureLayout(1000, 480);
    struct Case {
        int x;
        int y;
        int screenX;
        int screenY;
    };
    // The picture covers window columns 180 to 819, so 500 maps to 320. Points in the bars or
    // outside the window are clamped to the nearest edge: 10 becomes column 0, and 990 becomes
    // column 639.
    for (const Case c : {Case{180, 0, 0, 0}, Case{500, 240, 320, 240}, Case{819, 479, 639, 479},
                         Case{10, 100, 0, 100}, Case{990, 100, 639, 100}, Case{-40, -5, 0, 0},
                         Case{2000, 900, 639, 479}}) {
        const ScreenPoint point = screenPointAt(layout, c.x, c.y);
        EXPECT_EQ(point.x, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(point.y, c.screenY) << c.x << "," << c.y;
    }
    // At factor 2 both columns of a block lead to the same source pixel: 640 and 641 both halve to
    // 320, and row 3 halves to 1.
    const ScreenPoint doubled = screenPointAt(pictureLayout(1280, 960), 641, 3);
    EXPECT_EQ(doubled.x, 320);
    EXPECT_EQ(doubled.y, 1);
}

TEST(PresentationDirtyRows, OnlyTheDirtyRowsAreWrittenAndReported)
{
    auto screen = blankScreen();
    Window window(1280, 960);
    Presenter presenter;
    presenter.present(*screen, {}, window.destination());
    screen->dirtyRows.fill(false);
    // Clears the window but not the presenter's knowledge of what it last showed. The second
    // presentation is measured against that knowledge, not against the buffer.
    window.fill(Sentinel);

    screen->pixels[100][5] = 15;
    screen->pixels[101][5] = 15;
    screen->dirtyRows[100] = true;
    screen->dirtyRows[101] = true;
    screen->pixels[300][5] = 15;  // drawn, but not marked: must stay unseen
    const ChangedArea changed = presenter.present(*screen, {}, window.destination());

    // Two neighbouring source rows merge into one span. At factor 2, rows 100 and 101 become
    // window rows 200 to 203, and column 5 becomes columns 10 and 11.
    ASSERT_EQ(changed.rows.size(), 1u);
    EXPECT_EQ(changed.rows[0].first, 200);
    EXPECT_EQ(changed.rows[0].count, 4);
    EXPECT_EQ(changed.x, 10);
    EXPECT_EQ(changed.width, 2);
    for (int y = 0; y < 960; ++y) {
        const bool written = y >= 200 && y < 204;
        EXPECT_EQ(window.at(10, y), written ? White : Sentinel) << "row " << y;
        EXPECT_EQ(window.at(11, y), written ? White : Sentinel) << "row " << y;
        // Columns whose colour stayed are left alone.
        EXPECT_EQ(window.at(9, y), Sentinel) << "row " << y;
        EXPECT_EQ(window.at(12, y), Sentinel) << "row " << y;
    }
}

TEST(PresentationDirtyRows, SeparateRowsAreReportedAsSeparateSpansInsideThePicture)
{
    auto screen = blankScreen();
    Window window(1000, 480);
    Presenter presenter;
    presenter.present(*screen, {}, window.destination());
    screen->dirtyRows.fill(false);

    screen->pixels[3][0] = 15;
    screen->pixels[4][639] = 15;
    screen->pixels[50][100] = 4;
    screen->dirtyRows[3] = true;
    screen->dirtyRows[4] = true;
    screen->dirtyRows[50] = true;
    const ChangedArea changed = presenter.present(*screen, {}, window.destination());

    ASSERT_EQ(changed.rows.size(), 2u);
    EXPECT_EQ(changed.rows[0].first, 3);
    EXPECT_EQ(changed.rows[0].count, 2);
    EXPECT_EQ(changed.rows[1].first, 50);
    EXPECT_EQ(changed.rows[1].count, 1);
    // There is one column range for all the spans together. Row 3 changed at column 0 and row 4 at
    // column 639, so the range covers the 640 columns of the picture, starting after the left bar
    // of 180.
    EXPECT_EQ(changed.x, 180);
    EXPECT_EQ(changed.width, 640);
}

// One source pixel changed: the window columns that show it, at whole and fractional scales.
struct ChangedColumnsCase {
    const char* name;
    int width;
    int height;
    // A source column; x and count below are the window columns that must show it.
    int column;
    int x;
    int count;
};

class PresentationChangedColumns : public testing::TestWithParam<ChangedColumnsCase> { };

TEST_P(PresentationChangedColumns, OnlyTheColumnsShowingAChangedPixelAreWritten)
{
    const ChangedColumnsCase& c = GetParam();
    auto screen = blankScreen();
    Window window(c.width, c.height);
    Presenter presenter;
    presenter.present(*screen, {}, window.destination());
    screen->dirtyRows.fill(false);
    window.fill(Sentinel);

    screen->pixels[0][c.column] = 14;
    screen->dirtyRows[0] = true;
    const ChangedArea changed = presenter.present(*screen, {}, window.destination());

    EXPECT_EQ(changed.x, c.x);
    EXPECT_EQ(changed.width, c.count);
    const int top = presenter.layout().y;
    // The columns on both sides of the changed ones must be untouched. This needs x to be at least
    // 1 in each case.
    EXPECT_EQ(window.at(c.x - 1, top), Sentinel);
    for (int x = c.x; x < c.x + c.count; ++x) {
        EXPECT_EQ(window.at(x, top), Yellow) << "column " << x;
    }
    EXPECT_EQ(window.at(c.x + c.count, top), Sentinel);
}

// The expected x is the left bar plus column times scale: 3 * 7 = 21 at factor 7, and 180 + 1 =
// 181 beside the bar.
INSTANTIATE_TEST_SUITE_P(Presentation, PresentationChangedColumns,
                         testing::Values(ChangedColumnsCase{"Factor2", 1280, 960, 5, 10, 2},
                                         ChangedColumnsCase{"Factor7", 4480, 3360, 3, 21, 7},
                                         // Window columns 5 and 6 show source column 4.
                                         ChangedColumnsCase{"Scale1point25", 800, 600, 4, 5, 2},
                                         ChangedColumnsCase{"BetweenBars", 1000, 480, 1, 181, 1}),
                         [](const testing::TestParamInfo<ChangedColumnsCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(PresentationDirtyRows, DirtyRowsShowingTheSameColoursWriteNothing)
{
    auto screen = blankScreen();
    screen->pixels[40].fill(4);
    Window window(1280, 960);
    Presenter presenter;
    presenter.present(*screen, {}, window.destination());
    screen->dirtyRows.fill(false);
    window.fill(Sentinel);

    // Drawn over with what was there, or changed and changed back before it was shown.
    screen->pixels[40][7] = 15;
    screen->pixels[40][7] = 4;
    screen->dirtyRows[40] = true;
    // Row 41 is marked without having been touched, while row 40 was written twice and ended as it
    // began. A dirty mark asks for a comparison and does not by itself cause a write.
    screen->dirtyRows[41] = true;
    const ChangedArea changed = presenter.present(*screen, {}, window.destination());

    EXPECT_TRUE(changed.rows.empty());
    EXPECT_EQ(window.at(14, 80), Sentinel);
}

TEST(PresentationDirtyRows, NothingDirtyWritesNothing)
{
    auto screen = blankScreen();
    Window window(640, 480);
    Presenter presenter;
    presenter.present(*screen, solidPointer(20, 20), window.destination());
    screen->dirtyRows.fill(false);
    window.fill(Sentinel);

    // The same pointer at the same place counts as no change, although it is shown, so its rows
    // are neither rewritten nor reported.
    const ChangedArea changed =
        presenter.present(*screen, solidPointer(20, 20), window.destination());

    EXPECT_TRUE(changed.rows.empty());
    EXPECT_EQ(window.at(20, 20), Sentinel);
}

TEST(PresentationDirtyRows, NewSizeOrInvalidateRedrawsEverythingWithBlackBars)
{
    auto screen = blankScreen();
    screen->pixels[0][0] = 15;
    Presenter presenter;
    Window first(640, 480);
    presenter.present(*screen, {}, first.destination());
    screen->dirtyRows.fill(false);

    Window wide(1000, 480);
    // No row is dirty, yet the new window size makes the presenter draw the whole window. The
    // report then covers the bars as well: columns 0 to 999, not just the picture's 640 from
    // column 180.
    const ChangedArea resized = presenter.present(*screen, {}, wide.destination());
    ASSERT_EQ(resized.rows.size(), 1u);
    EXPECT_EQ(resized.rows[0].first, 0);
    EXPECT_EQ(resized.rows[0].count, 480);
    EXPECT_EQ(resized.x, 0);
    EXPECT_EQ(resized.width, 1000);
    EXPECT_EQ(wide.at(0, 0), Black);
    EXPECT_EQ(wide.at(180, 0), White);

    wide.fill(Sentinel);
    // The size is the same as before and nothing is dirty, so without this call the window would
    // keep Sentinel.
    presenter.invalidate();
    presenter.present(*screen, {}, wide.destination());
    EXPECT_EQ(wide.at(999, 479), Black);
    EXPECT_EQ(wide.at(180, 0), White);
}

struct MaskCase {
    int column;
    std::uint32_t expected;
};

TEST(PresentationPointer, MasksCombineWithThePixelsUnderThePointer)
{
    // Under the pointer lies colour 4 (red); 4 XOR 15 is 11 (light cyan).
    auto screen = blankScreen();
    screen->pixels[50].fill(4);
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, probePointer(100, 50), window.destination());

    // Column 102 clears the pixel to 0 and column 103 turns that 0 into 15. Columns 104 and 115
    // lie in the pointer's square too, but their mask bits keep the red.
    for (const MaskCase c : {MaskCase{100, Red}, MaskCase{101, LightCyan}, MaskCase{102, Black},
                             MaskCase{103, White}, MaskCase{104, Red}, MaskCase{115, Red}}) {
        EXPECT_EQ(window.at(c.column, 50), c.expected) << "column " << c.column;
    }
    EXPECT_EQ(screen->pixels[50][102], 4) << "the framebuffer itself is left alone";
}

TEST(PresentationPointer, KeepsAndInvertsTheSpectrumsOwnColours)
{
    // Under the pointer lies the Spectrum's red (16 + 4); inverted it is its light cyan.
    auto screen = blankScreen();
    screen->pixels[50].fill(20);
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, probePointer(100, 50), window.destination());

    for (const MaskCase c :
         {MaskCase{100, 0xFFC00000}, MaskCase{101, 0xFF00FFFF}, MaskCase{102, Black},
          MaskCase{103, White}, MaskCase{104, 0xFFC00000}}) {
        EXPECT_EQ(window.at(c.column, 50), c.expected) << "column " << c.column;
    }
}

TEST(PresentationPointer, HotSpotIsThePointOnThePosition)
{
    auto screen = blankScreen();
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, solidPointer(100, 50, 2, 3), window.destination());

    // The square starts at the position minus the hot spot, (100 - 2, 50 - 3) = (98, 47), and ends
    // 15 further on at (113, 62). The other four points lie one pixel outside it.
    EXPECT_EQ(window.at(98, 47), White);
    EXPECT_EQ(window.at(113, 62), White);
    EXPECT_EQ(window.at(97, 47), Black);
    EXPECT_EQ(window.at(98, 46), Black);
    EXPECT_EQ(window.at(114, 62), Black);
    EXPECT_EQ(window.at(113, 63), Black);
}

TEST(PresentationPointer, IsScaledWithThePicture)
{
    auto screen = blankScreen();
    Window window(1280, 960);
    Presenter presenter;

    presenter.present(*screen, probePointer(10, 20), window.destination());

    // Mask column 3 lies at source column 13, hence window columns 26 and 27. Source row 20 fills
    // window rows 40 and 41. Column 25 belongs to mask column 2, which is black.
    EXPECT_EQ(window.at(26, 40), White);  // column 3 of the mask, scaled twice
    EXPECT_EQ(window.at(27, 41), White);
    EXPECT_EQ(window.at(25, 40), Black);
}

struct EdgeCase {
    int x;
    int y;
    int hotX;
    int hotY;
    // The part of the square left on the screen, both corners included. The window has factor 1,
    // so these are window pixels as well.
    int visibleLeft;
    int visibleTop;
    int visibleRight;
    int visibleBottom;
};

class PresentationPointerEdges : public testing::TestWithParam<EdgeCase> { };

TEST_P(PresentationPointerEdges, IsCutAtTheScreenEdges)
{
    const EdgeCase c = GetParam();
    auto screen = blankScreen();
    Window window(640, 480);
    Presenter presenter;

    presenter.present(*screen, solidPointer(c.x, c.y, c.hotX, c.hotY), window.destination());

    EXPECT_TRUE(showsOnly(window, c.visibleLeft, c.visibleTop, c.visibleRight, c.visibleBottom,
                          White, Black));
}

// With the position at 0 and a hot spot of 5, the square runs from -5 to 10 and 0 to 10 remains.
// With a hot spot of 15 it runs from -15 to 0, leaving a single column. At (639, 479) one pixel is
// left.
INSTANTIATE_TEST_SUITE_P(Presentation, PresentationPointerEdges,
                         testing::Values(EdgeCase{639, 479, 0, 0, 639, 479, 639, 479},
                                         EdgeCase{0, 0, 5, 5, 0, 0, 10, 10},
                                         EdgeCase{630, 0, 0, 8, 630, 0, 639, 7},
                                         EdgeCase{0, 470, 15, 0, 0, 470, 0, 479}),
                         [](const testing::TestParamInfo<EdgeCase>& caseInfo) {
                             return "At" + std::to_string(caseInfo.param.x) + "_" +
                                 std::to_string(caseInfo.param.y);
                         });

TEST(PresentationPointer, RowsUnderTheOldPositionAreRestoredWhenItMoves)
{
    auto screen = blankScreen();
    screen->pixels[210].fill(4);
    Window window(640, 480);
    Presenter presenter;
    presenter.present(*screen, solidPointer(100, 200), window.destination());
    // From here on no row is marked, so the presenter must find out by itself that the rows of the
    // old and the new pointer position need redrawing.
    screen->dirtyRows.fill(false);
    ASSERT_EQ(window.at(100, 210), White);

    const ChangedArea changed =
        presenter.present(*screen, solidPointer(300, 400), window.destination());

    // Row 210 gets its red back and row 200 its black, so the restored pixels come from the
    // framebuffer and not from a fixed background.
    EXPECT_EQ(window.at(100, 210), Red);
    EXPECT_EQ(window.at(100, 200), Black);
    EXPECT_EQ(window.at(315, 415), White);
    ASSERT_EQ(changed.rows.size(), 2u);
    EXPECT_EQ(changed.rows[0].first, 200);
    EXPECT_EQ(changed.rows[0].count, 16);
    EXPECT_EQ(changed.rows[1].first, 400);
    EXPECT_EQ(changed.rows[1].count, 16);
}

TEST(PresentationPointer, HidingThePointerRestoresThePicture)
{
    auto screen = blankScreen();
    screen->pixels[60].fill(14);
    Window window(640, 480);
    Presenter presenter;
    presenter.present(*screen, solidPointer(50, 50), window.destination());
    screen->dirtyRows.fill(false);

    PointerOverlay hidden = solidPointer(50, 50);
    // Position and masks are unchanged. The switch of this flag alone must bring back the pixels
    // of the 16 rows.
    hidden.shown = false;
    presenter.present(*screen, hidden, window.destination());

    EXPECT_EQ(window.at(50, 50), Black);
    EXPECT_EQ(window.at(60, 60), Yellow);
}

TEST(PresentationPointer, DirtyRowsUnderAStillPointerKeepIt)
{
    auto screen = blankScreen();
    Window window(640, 480);
    Presenter presenter;
    presenter.present(*screen, solidPointer(50, 50), window.destination());
    screen->dirtyRows.fill(false);

    screen->pixels[55].fill(4);
    screen->dirtyRows[55] = true;
    presenter.present(*screen, solidPointer(50, 50), window.destination());

    // The square covers columns 50 to 65. The changed row is redrawn beneath it, so the red shows
    // at 49 and 66, right beside the pointer, while the pointer stays white.
    EXPECT_EQ(window.at(55, 55), White);
    EXPECT_EQ(window.at(49, 55), Red);
    EXPECT_EQ(window.at(66, 55), Red);
}

// The conversions of whole factors: the portable one and, on processors that have it, the
// one with 32-byte stores, which works in groups of eight source pixels and writes every
// row of a block itself.
constexpr ConversionPath Paths[] = {ConversionPath::Portable, ConversionPath::Avx2};

std::string pathName(ConversionPath path)
{
    return path == ConversionPath::Portable ? "Portable" : "Avx2";
}

// A test's name from its conversion and its case's name.
template <typename Case>
std::string pathAndCaseName(const testing::TestParamInfo<std::tuple<ConversionPath, Case>>& info)
{
    // Works for any case type with a name member. The path in front keeps the names apart when the
    // same case runs on both paths, as in Portable_Factor5 and Avx2_Factor5.
    return pathName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// A window of the given size showing the picture at a whole factor, from (left, top).
struct WindowCase {
    const char* name;
    int factor;
    int width;
    int height;
    // The widths of the left and top bars in window pixels. A picture of 1280 in a window of 1400
    // gives 60.
    int left;
    int top;
};

// The standard colours, then the Spectrum's own, 0xAARRGGBB.
constexpr std::uint32_t Standard[FramebufferColours] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
    0xFF000000, 0xFF0000C0, 0xFF00C000, 0xFF00C0C0, 0xFFC00000, 0xFFC000C0, 0xFFC0C000, 0xFFC0C0C0,
    0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

// A presenter on the case's conversion; the test is skipped where this processor lacks it.
template <typename Case>
class PresenterOnPath : public testing::TestWithParam<std::tuple<ConversionPath, Case>> {
protected:
    void SetUp() override
    {
        // The path is chosen before anything is presented. GoogleTest does not run the test body
        // after a skip in SetUp. The base class depends on a template parameter, so GetParam needs
        // the this-> to be found.
        if (!presenter.useConversion(std::get<0>(this->GetParam()))) {
            GTEST_SKIP() << "this processor lacks the conversion";
        }
    }

    const Case& testCase() const { return std::get<1>(this->GetParam()); }

    // GoogleTest builds a new fixture for each test, so no presenter state passes from one case to
    // the next.
    Presenter presenter;
};

// Every pixel of the window: the screen scaled `factor` times at (left, top), black around
// it; when `only` is set, the source pixels outside it must still show `Sentinel`.
struct SourceArea {
    // Source coordinates; first and last are both included.
    int row;
    int first;
    int last;
};

testing::AssertionResult showsScaled(const Window& window, const Framebuffer& screen, int factor,
                                     int left, int top, const SourceArea* only = nullptr)
{
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            // Integer division rounds towards zero, so at factor 2 the bar pixel just left of the
            // picture would give -1 / 2 = 0 and pass for column 0. Negative distances are
            // therefore turned into -1 before dividing.
            const int column = x - left < 0 ? -1 : (x - left) / factor;
            const int row = y - top < 0 ? -1 : (y - top) / factor;
            const bool inPicture =
                column >= 0 && column < ScreenWidth && row >= 0 && row < ScreenHeight;
            std::uint32_t expected = inPicture ? Standard[screen.pixels[row][column]] : Black;
            // With an area given, the bars count as outside it too and must still hold Sentinel,
            // so a partial update that repaints them fails.
            if (only != nullptr &&
                !(row == only->row && column >= only->first && column <= only->last)) {
                expected = Sentinel;
            }
            if (window.at(x, y) != expected) {
                return testing::AssertionFailure()
                    << "pixel " << x << "," << y << " is " << std::hex << window.at(x, y)
                    << ", not " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

// Columns first..last of one row changed, at whole factors with and without bars: spans
// that start and end inside a group of eight, shorter than one, and at the last column.
struct SpanCase : WindowCase {
    // The window's part comes from the base class, which is why the cases below are written with
    // two inner pairs of braces.
    SourceArea changed;
};

class PresentationChangedSpan : public PresenterOnPath<SpanCase> { };

TEST_P(PresentationChangedSpan, WritesExactlyTheChangedPixelsInTheirColours)
{
    const auto& c = testCase();
    auto screen = patternedScreen();
    Window window(c.width, c.height);

    presenter.present(*screen, {}, window.destination());
    // Checks the full conversion first, so that a failure further down can be put down to the
    // partial update.
    ASSERT_TRUE(showsScaled(window, *screen, c.factor, c.left, c.top));

    screen->dirtyRows.fill(false);
    window.fill(Sentinel);
    for (int x = c.changed.first; x <= c.changed.last; ++x) {
        auto& pixel = screen->pixels[c.changed.row][x];
        // Adding 5 changes the colour as well as the index. The table has equal blacks at 0, 16
        // and 24 and equal whites at 15 and 31, and none of these are 5 apart, even when the sum
        // wraps, as from 30 to 3. Otherwise the reported span could come out shorter.
        pixel = static_cast<std::uint8_t>((pixel + 5) % FramebufferColours);
    }
    screen->dirtyRows[c.changed.row] = true;
    const ChangedArea changed = presenter.present(*screen, {}, window.destination());

    // Columns 1 to 7 at factor 2 beside a bar of 60 start at 60 + 2 = 62 and are 7 * 2 = 14 wide.
    EXPECT_EQ(changed.x, c.left + c.changed.first * c.factor);
    EXPECT_EQ(changed.width, (c.changed.last - c.changed.first + 1) * c.factor);
    EXPECT_TRUE(showsScaled(window, *screen, c.factor, c.left, c.top, &c.changed));
}

// Counted in eights from column 0, 3 to 19 starts and ends within a group, 8 to 23 fills two
// groups exactly, 0 to 8 is one group and a pixel more, and 639 stands alone at the end of the
// row.
INSTANTIATE_TEST_SUITE_P(
    Presentation, PresentationChangedSpan,
    testing::Combine(
        testing::ValuesIn(Paths),
        testing::Values(
            SpanCase{{"Factor1Columns3to19", 1, 640, 480, 0, 0}, {5, 3, 19}},
            SpanCase{{"Factor2LastColumn", 2, 1280, 960, 0, 0}, {7, 639, 639}},
            SpanCase{{"Factor2BarsBesideColumns1to7", 2, 1400, 960, 60, 0}, {100, 1, 7}},
            SpanCase{{"Factor3BarsAboveColumns631to639", 3, 1920, 1500, 0, 30}, {479, 631, 639}},
            SpanCase{{"Factor3BarsBesideColumns0to8", 3, 2000, 1440, 40, 0}, {0, 0, 8}},
            SpanCase{{"Factor4Columns8to23", 4, 2560, 1920, 0, 0}, {0, 8, 23}},
            SpanCase{{"Factor5Columns5to17", 5, 3200, 2400, 0, 0}, {240, 5, 17}})),
    pathAndCaseName<SpanCase>);

// Rows whose pixels move one column left, a new one coming in at the right (the running
// ticker), beside dirty rows that did not change: after each of several moves the whole
// window shows the screen, as a presentation from scratch would.
using ShiftCase = WindowCase;

class PresentationShiftedRows : public PresenterOnPath<ShiftCase> { };

TEST_P(PresentationShiftedRows, ShowTheMovedRowsExactly)
{
    const auto& c = testCase();
    auto screen = patternedScreen();
    Window window(c.width, c.height);
    presenter.present(*screen, {}, window.destination());

    // A strip inside the row, and whole rows from edge to edge.
    const SourceArea moved[] = {{0, 0, 639}, {427, 64, 575}, {432, 64, 575}, {479, 0, 639}};
    // Later moves start from the state the earlier ones left in the presenter, so an error in what
    // it remembers of a moved row would show in the second or third step.
    for (int step = 1; step <= 3; ++step) {
        screen->dirtyRows.fill(false);
        // Rows 427 and 432 lie inside this block of marked rows and do move. The others are marked
        // but unchanged, and must keep their picture.
        for (int row = 420; row < 455; ++row) {
            screen->dirtyRows[row] = true;
        }
        for (const SourceArea& area : moved) {
            auto& pixels = screen->pixels[area.row];
            // Moves the pixels after the first one place to the left. The ranges overlap, which
            // std::copy allows because the destination begins before the source. The last pixel is
            // left over and gets the new colour below.
            std::copy(pixels.begin() + area.first + 1, pixels.begin() + area.last + 1,
                      pixels.begin() + area.first);
            pixels[area.last] = static_cast<std::uint8_t>((step * 5 + area.row) % 32);
            screen->dirtyRows[area.row] = true;
        }
        presenter.present(*screen, {}, window.destination());
        // No area is passed, so the whole window is compared, including the bars and the rows that
        // did not move.
        ASSERT_TRUE(showsScaled(window, *screen, c.factor, c.left, c.top)) << "move " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presentation, PresentationShiftedRows,
    testing::Combine(testing::ValuesIn(Paths),
                     testing::Values(ShiftCase{"Factor1", 1, 640, 480, 0, 0},
                                     ShiftCase{"Factor2BarsBeside", 2, 1400, 960, 60, 0},
                                     ShiftCase{"Factor3BarsAbove", 3, 1920, 1500, 0, 30},
                                     ShiftCase{"Factor5", 5, 3200, 2400, 0, 0})),
    pathAndCaseName<ShiftCase>);

// The pointer cut at the picture's edge beside the bars, then moved away: its square is
// drawn up to the edge and no further, and restored when it leaves.
struct EdgeInBarsCase {
    const char* name;
    int width;
    int height;
    int factor;
    int left;
    int top;
    int pointerX;
    int pointerY;
    int hotX;
    int hotY;
    int visibleLeft;  // source columns and rows
    int visibleTop;
    int visibleRight;
    int visibleBottom;
};

class PresentationPointerInBars : public PresenterOnPath<EdgeInBarsCase> { };

TEST_P(PresentationPointerInBars, StopsAtThePictureEdgeAndIsRestored)
{
    const auto& c = testCase();
    auto screen = blankScreen();
    Window window(c.width, c.height);

    presenter.present(*screen, solidPointer(c.pointerX, c.pointerY, c.hotX, c.hotY),
                      window.destination());

    // Turns inclusive source bounds into window pixels. Columns 630 to 639 at factor 2 beside a
    // bar of 60 become 1320 to 1339, and the right bar begins at 1340.
    EXPECT_TRUE(showsOnly(window, c.left + c.visibleLeft * c.factor,
                          c.top + c.visibleTop * c.factor,
                          c.left + (c.visibleRight + 1) * c.factor - 1,
                          c.top + (c.visibleBottom + 1) * c.factor - 1, White, Black));

    screen->dirtyRows.fill(false);
    presenter.present(*screen, solidPointer(300, 200), window.destination());

    // The pointer now has its hot spot at 0 and covers source columns 300 to 315 and rows 200 to
    // 215. Black everywhere else proves that the old square is gone, though no row was marked
    // dirty.
    EXPECT_TRUE(showsOnly(window, c.left + 300 * c.factor, c.top + 200 * c.factor,
                          c.left + 316 * c.factor - 1, c.top + 216 * c.factor - 1, White, Black));
}

// In the left-edge case the hot spot of 9 puts the square at columns -9 to 6, so seven columns
// remain. At (633, 475) the square is cut to columns 633 to 639 and rows 475 to 479.
INSTANTIATE_TEST_SUITE_P(
    Presentation, PresentationPointerInBars,
    testing::Combine(testing::ValuesIn(Paths),
                     testing::Values(EdgeInBarsCase{"Factor2BottomRight", 1400, 960, 2, 60, 0, 630,
                                                    470, 0, 0, 630, 470, 639, 479},
                                     EdgeInBarsCase{"Factor2TopLeft", 1400, 960, 2, 60, 0, 0, 0, 5,
                                                    5, 0, 0, 10, 10},
                                     EdgeInBarsCase{"Factor3BottomRight", 1920, 1500, 3, 0, 30, 633,
                                                    475, 0, 0, 633, 475, 639, 479},
                                     EdgeInBarsCase{"Factor3LeftEdge", 2000, 1440, 3, 40, 0, 0, 100,
                                                    9, 0, 0, 100, 6, 115})),
    pathAndCaseName<EdgeInBarsCase>);

}  // namespace

// Rows left to the caller at factor 1 are listed as shifted and only their new column is
// written; catching up writes them whole, with what came over them meanwhile.
TEST(PresentationLeavingShiftedRows, ListsThemUnwrittenAndCatchesUpExactly)
{
    auto screen = patternedScreen();
    // Without padding, a pixel's index in the vector is row * 640 + column, and whole vectors can
    // be compared directly.
    Window window(640, 480, 0);
    Presenter presenter;
    presenter.reportRowChanges(true);
    presenter.leaveShiftedRows(true);
    presenter.present(*screen, {}, window.destination());
    // The first presentation writes the whole window, so no row is left behind yet.
    EXPECT_FALSE(presenter.rowsBehind());

    // What comes in differs from what stood at the strip's end, so the new column is 511.
    auto shiftStrip = [&](int row, std::uint8_t incoming) {
        auto& pixels = screen->pixels[row];
        // Moves columns 1 to 511 one place left and leaves column 511 to the incoming pixel.
        // Columns from 512 on stay as they are.
        std::copy(pixels.begin() + 1, pixels.begin() + 512, pixels.begin());
        pixels[511] = incoming;
        screen->dirtyRows[row] = true;
    };
    for (int step = 1; step <= 3; ++step) {
        screen->dirtyRows.fill(false);
        const std::vector<std::uint32_t> before = window.pixels;
        shiftStrip(427, static_cast<std::uint8_t>(step));
        shiftStrip(432, static_cast<std::uint8_t>(step + 16));
        const ChangedArea& changed = presenter.present(*screen, {}, window.destination());
        ASSERT_EQ(changed.rowChanges.size(), 2U);
        for (const RowChange& change : changed.rowChanges) {
            EXPECT_TRUE(change.shifted) << change.row;
        }
        // Only the new columns were written.
        std::vector<std::uint32_t> expected = before;
        // The expectation starts from the window as it was before the step, so the rest of the
        // strip must still show its old, unmoved pixels although the framebuffer has moved on.
        expected[427 * 640 + 511] = paletteArgb8888()[static_cast<std::size_t>(step)];
        expected[432 * 640 + 511] = paletteArgb8888()[static_cast<std::size_t>(step + 16)];
        EXPECT_EQ(window.pixels, expected) << "step " << step;
        EXPECT_TRUE(presenter.rowsBehind());
    }
    // An ordinary change over a row left behind, and the pointer over the other.
    screen->dirtyRows.fill(false);
    // Flipping the lowest bit gives a different index whatever was there. The pointer presented
    // next covers rows 420 to 435, so it crosses the rows that are still behind.
    screen->pixels[432][100] ^= 1;
    screen->dirtyRows[432] = true;
    presenter.present(*screen, solidPointer(300, 420), window.destination());
    // Takes no framebuffer, just the destination, so the presenter fills in the missing rows from
    // what it has kept of the screen and the pointer.
    presenter.catchUp(window.destination());

    EXPECT_FALSE(presenter.rowsBehind());
    // A presenter with no history draws the same screen and pointer in full. The window that went
    // through the steps and the catching up must match it pixel for pixel.
    Presenter fresh;
    Window expected(640, 480, 0);
    fresh.present(*screen, solidPointer(300, 420), expected.destination());
    EXPECT_EQ(window.pixels, expected.pixels);
}
