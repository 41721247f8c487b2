// SPDX-License-Identifier: GPL-2.0-or-later
// Tests for the control panel: its static drawing, the button highlight and the status
// line.
#include "display/control_panel.h"

#include "platform/framebuffer.h"
#include "platform/graphics_surface.h"
#include "platform/scripted/scripted_backend.h"
#include "support/click_regions.h"
#include "support/dotted_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The tests draw on the scripted backend's framebuffer and read single pixels back, against
// coordinates written out here instead of taken from the panel's own geometry. ButtonTable drives
// the checks of click regions, of the static drawing and of the highlight during a press. For a
// press, the callbacks note in the shared record what the screen showed while the action ran and
// while the program waited. The status line tests write one message over another and look for
// leftovers.
constexpr int Black = 0;
constexpr int Grey = 7;
constexpr int Yellow = 14;
constexpr int White = 15;

int pixel(int x, int y)
{
    // The framebuffer is indexed by row first, then column.
    return framebuffer().pixels[y][x];
}

struct ButtonCase {
    PanelButton button;
    const char* label;
    int left, top, right, bottom;
    int labelX, labelY;
};

// The buttons form one column in steps of 32, each bottom edge being the next one's top. Labels
// start 11 rows below the top and are centred on x 585: BRIGHT takes 72 columns from 549, COPY 48
// from 561.
constexpr std::array<ButtonCase, 5> ButtonTable = {{
    {PanelButton::Bright, "BRIGHT", 528, 296, 638, 328, 549, 307},
    {PanelButton::Invert, "INVERT", 528, 328, 638, 360, 549, 339},
    {PanelButton::Copy, "COPY", 528, 360, 638, 392, 561, 371},
    {PanelButton::Paste, "PASTE", 528, 392, 638, 424, 555, 403},
    {PanelButton::Save, "SAVE", 528, 424, 638, 456, 561, 435},
}};

// Checks a frame one pixel thick, with all four bounds included, and names the first pixel that
// differs. What lies inside the frame is not looked at.
testing::AssertionResult outlineIs(int left, int top, int right, int bottom, int colour)
{
    for (int x = left; x <= right; ++x) {
        for (int y : {top, bottom}) {
            if (pixel(x, y) != colour) {
                return testing::AssertionFailure()
                    << "(" << x << ", " << y << ") is " << pixel(x, y);
            }
        }
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x : {left, right}) {
            if (pixel(x, y) != colour) {
                return testing::AssertionFailure()
                    << "(" << x << ", " << y << ") is " << pixel(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

class ControlPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the mode set next belongs to the fresh state the test
        // draws in.
        scripted::reset();
        setVideoMode(18);
    }
};

TEST_F(ControlPanelTest, EachClickRegionCoversItsOutlineAndNoTwoOverlap)
{
    for (std::size_t i = 0; i < ButtonTable.size(); ++i) {
        const ButtonCase& c = ButtonTable[i];
        SCOPED_TRACE(c.label);
        const Region region = buttonRegion(buttonGeometry(c.button));

        // The bottom edge is the next button's top edge and a click there is the next
        // button's; below SAVE it starts a grid step of its own that no button takes.
        EXPECT_TRUE(regionCovers(region, {c.left, c.top, c.right, c.bottom - 1}));
        EXPECT_TRUE(regionStaysOn(region, {c.left, c.top, c.right, c.bottom}));
        // The bottom edge's grid step must lie outside the region: for BRIGHT, y 328 already
        // belongs to INVERT.
        EXPECT_FALSE(region.holds(gridPosition(c.left), gridPosition(c.bottom)));
        // Starting at i + 1 compares each pair once, ten pairs for five buttons.
        for (std::size_t j = i + 1; j < ButtonTable.size(); ++j) {
            EXPECT_TRUE(regionsApart(region, buttonRegion(buttonGeometry(ButtonTable[j].button))))
                << "and " << ButtonTable[j].label;
        }
    }
}

TEST_F(ControlPanelTest, ButtonsAreYellowOutlinesWithTheirLabelsInside)
{
    drawControlPanel();

    for (const ButtonCase& c : ButtonTable) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(outlineIs(c.left, c.top, c.right, c.bottom, Yellow));
        // Text drawn at size 2 takes 12 columns a character and 14 rows, so BRIGHT fills x
        // 549..620 and y 307..320. The scan below uses the same box.
        EXPECT_TRUE(dottedTextAt(c.labelX, c.labelY, c.label, 2, Yellow));
        // Inside the outline only the label's dots are lit.
        const int labelRight = c.labelX + 12 * static_cast<int>(std::strlen(c.label)) - 1;
        int lit = 0;
        for (int y = c.top + 1; y < c.bottom; ++y) {
            for (int x = c.left + 1; x < c.right; ++x) {
                const bool inLabel =
                    x >= c.labelX && x <= labelRight && y >= c.labelY && y <= c.labelY + 13;
                if (!inLabel) {
                    ASSERT_EQ(pixel(x, y), Black) << "(" << x << ", " << y << ")";
                } else if (pixel(x, y) != Black) {
                    ++lit;
                }
            }
        }
        EXPECT_GT(lit, 0);
    }
    // The outline's right neighbour column stays black.
    EXPECT_EQ(pixel(639, 300), Black);
    EXPECT_EQ(pixel(527, 300), Black);
}

TEST_F(ControlPanelTest, HintAndCaptionsStandAtTheirPlaces)
{
    drawControlPanel();

    EXPECT_TRUE(dottedTextAt(515, 80, "<- Click there first", 1, White));
    EXPECT_TRUE(dottedTextAt(537, 149, "PAPER", 1, Yellow));
    EXPECT_TRUE(dottedTextAt(607, 149, "INK", 1, Yellow));
    // The hint's cells span x 515..634 and y 80..86, inside the zoom view.
    for (int y = 79; y <= 87; ++y) {
        // Twenty characters of 6 columns from x 515 end at 634, so 514 and 635 are the first
        // columns outside the hint.
        EXPECT_EQ(pixel(514, y), Black);
        EXPECT_EQ(pixel(635, y), Black);
    }
    for (int x = 512; x <= 639; ++x) {
        EXPECT_EQ(pixel(x, 79), Black);
        EXPECT_EQ(pixel(x, 87), Black);
    }
}

// What the action saw at the moment of the wait.
struct FlashRecord {
    // True only if the highlight was lit when the action ran, not merely that it ran.
    bool actionRan = false;
    // A list, so that a second wait during one press would show as a second entry and fail the
    // comparison.
    std::vector<bool> highlightAtWait;
    std::vector<bool> actionRanAtWait;
};

// The callbacks capture nothing and reach the test's state through these two globals, so both must
// be set before pressButton is called.
FlashRecord record;
const ButtonCase* flashedButton = nullptr;

bool highlightOn(const ButtonCase& c)
{
    // The highlight is a white frame two pixels inside the yellow one, 530..636 by 298..326 for
    // BRIGHT, with a black ring between them.
    return outlineIs(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2, White);
}

TEST_F(ControlPanelTest, FlashHighlightsDuringTheActionAndTheWait)
{
    drawControlPanel();
    for (const ButtonCase& c : ButtonTable) {
        SCOPED_TRACE(c.label);
        // Waits add up over the whole loop, so each press is measured against the count before it.
        const std::size_t waitsBefore = scripted::waits().size();
        record = {};
        flashedButton = &c;
        scripted::onWait([](int) {
            record.highlightAtWait.push_back(highlightOn(*flashedButton));
            // Copies the flag as it stands at the wait. A wait that came before the action would
            // store false.
            record.actionRanAtWait.push_back(record.actionRan);
        });

        pressButton(c.button, [] {
            record.actionRan = highlightOn(*flashedButton);
            return true;
        });

        ASSERT_EQ(scripted::waits().size(), waitsBefore + 1);
        EXPECT_EQ(scripted::waits().back().milliseconds, 200);
        EXPECT_EQ(record.highlightAtWait, std::vector<bool>{true});
        EXPECT_EQ(record.actionRanAtWait, std::vector<bool>{true});
        // After the press the highlight is painted out in black, and the outline and label must
        // have survived it.
        EXPECT_TRUE(outlineIs(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2, Black));
        EXPECT_TRUE(outlineIs(c.left, c.top, c.right, c.bottom, Yellow));
        EXPECT_TRUE(dottedTextAt(c.labelX, c.labelY, c.label, 2, Yellow));
        EXPECT_EQ(pixel(c.left + 1, c.top + 1), Black);
        EXPECT_EQ(pixel(c.left + 3, c.top + 3), Black);
    }
}

TEST_F(ControlPanelTest, FailedActionEndsAtOnceWithoutAWait)
{
    drawControlPanel();
    const ButtonCase& save = ButtonTable[4];
    record = {};
    flashedButton = &save;

    pressButton(PanelButton::Save, [] {
        record.actionRan = highlightOn(*flashedButton);
        // A false result must skip the wait, yet the highlight still has to be cleared.
        return false;
    });

    EXPECT_TRUE(record.actionRan);
    EXPECT_TRUE(scripted::waits().empty());
    // SAVE's outline of 528..638 by 424..456, moved in by two pixels on each side.
    EXPECT_TRUE(outlineIs(530, 426, 636, 454, Black));
    EXPECT_TRUE(outlineIs(528, 424, 638, 456, Yellow));
}

TEST_F(ControlPanelTest, StatusMessageCoversThePreviousOne)
{
    // Both messages have 15 characters, 90 columns from x 539 to 628, so 538 and 629 below are the
    // columns just outside.
    showStatus("0001.scr saved!");
    showStatus("Temporarily B/W");

    EXPECT_TRUE(dottedTextAt(539, 464, "Temporarily B/W", 1, Grey));
    EXPECT_EQ(getColour(), Grey);
    for (int y = 463; y <= 471; ++y) {
        EXPECT_EQ(pixel(538, y), Black);
        EXPECT_EQ(pixel(629, y), Black);
    }
}

// A text of all 16 cells reaches the display's edge (x 634); any shorter text that
// follows covers it whole.
TEST_F(ControlPanelTest, AShorterMessageClearsTheLineUpToTheDisplaysEdge)
{
    struct Case {
        const char* longer;
        const char* shorter;
        // The shorter text filled up with blanks to 16 cells, so the comparison also takes in the
        // cells where the longer text left its dots.
        const char* shown;
    };
    const Case cases[] = {
        {"0001.scr failed!", "Temporarily B/W", "Temporarily B/W "},
        {"10000.scr saved!", "Ink undone!", "Ink undone!     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shorter);
        showStatus(c.longer);
        EXPECT_TRUE(dottedTextAt(539, 464, c.longer, 1, Grey));

        showStatus(c.shorter);

        EXPECT_TRUE(dottedTextAt(539, 464, c.shown, 1, Grey));
        for (int y = 464; y <= 470; ++y) {
            // Sixteen cells of 6 columns from 539 end at 634, so this is the first column past the
            // line.
            EXPECT_EQ(pixel(635, y), Black);
        }
        EXPECT_EQ(getColour(), Grey);
    }
}

TEST_F(ControlPanelTest, ColorMessageBlanksTheLineAroundIt)
{
    showStatus("Temporarily B/W");
    // Five blanks on either side make this 15 cells, as wide as the message it replaces.
    showStatus("     Color     ");

    EXPECT_TRUE(dottedTextAt(539, 464, "     Color     ", 1, Grey));
}

}  // namespace
