// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the tool table's dispatch on a table of its own: which hook of which entry a
// pass's button, pointer and key reach.
#include "app/session.h"
#include "app/tool.h"
#include "platform/scripted/scripted_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A global, because the hooks are plain functions that receive nothing but the session and so have
// nowhere else to record a call.
std::vector<std::string> calls;

// The letter is a template argument, so each tool gets functions of its own and the record tells
// whose hook ran.
template <char Name> void pressed(Session&)
{
    calls.push_back(std::string(1, Name) + " press");
}
template <char Name> void dragged(Session&)
{
    calls.push_back(std::string(1, Name) + " drag");
}
template <char Name> void released(Session&)
{
    calls.push_back(std::string(1, Name) + " release");
}
template <char Name> void keyed(Session&)
{
    calls.push_back(std::string(1, Name) + " key");
}
// The order of the hooks has to match the fields of Tool: press, drag, release, key.
template <char Name> constexpr Tool recorder()
{
    return {"", pressed<Name>, dragged<Name>, released<Name>, keyed<Name>};
}

constexpr Tool A = recorder<'a'>();
constexpr Tool B = recorder<'b'>();
constexpr Tool Current = recorder<'c'>();
constexpr Tool Right = recorder<'r'>();

// Three areas side by side, each 80 wide. The steps use x 8, 88 and 168 for them, and 300 for a
// place outside all three.
constexpr Region Left{0, 0, 80, 80};
constexpr Region Middle{80, 0, 160, 80};
constexpr Region Far{160, 0, 240, 80};

// The right button's entry covers the same area as A and comes first, so a dispatch that ignored
// the button would reach it. The nullptr entry stands for the session's current tool.
constexpr ToolEntry Table[] = {
    {Trigger::Held, PointerButton::Right, 0, Left, &Right},
    {Trigger::Click, PointerButton::Left, 0, Left, &A},
    {Trigger::KeyOrPointer, PointerButton::Left, 'B', Middle, &B},
    {Trigger::Click, PointerButton::Left, 0, Far, nullptr},
    {Trigger::Key, PointerButton::Left, 'K', NoRegion, &A},
};

// The key defaults to 0, meaning none, so pointer steps can leave it out.
struct Step {
    int x;
    bool held;
    int key = 0;
};

// Plays the steps as the main loop does for the left button and gives the calls made.
class ToolDispatch : public testing::Test {
protected:
    // Also called by hand between table cases. The mouse is added after the session is replaced,
    // as the new session would discard it.
    void SetUp() override
    {
        scripted::reset();
        calls.clear();
        session = Session{};
        session.theMouse.emplace(MouseUnits::Cells);
    }

    std::vector<std::string> play(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            session.pointerX = step.x;
            session.pointerY = 8;
            session.keyCode = step.key;
            // The button state is taken on every step, even when the table is not run: that is how
            // a release with no key reaches the pressed tool.
            takeButtonState(session, PointerButton::Left, step.held);
            if (step.held || step.key != 0) {
                runToolEntries(session, Table, PointerButton::Left);
            }
        }
        // The record grows over several calls of play() until SetUp() clears it.
        return calls;
    }

    Session session;
};

using Calls = std::vector<std::string>;

// The press belongs to A. Dragging onto the middle area calls B's drag without a press of B, and
// letting go at x 300 still releases A.
TEST_F(ToolDispatch, APressDragsWhereThePointerIsAndIsReleasedWhereItWentDown)
{
    EXPECT_EQ(play({{8, false}, {8, true}, {16, true}, {88, true}, {88, true}, {300, false}}),
              (Calls{"a press", "a drag", "b drag", "b drag", "a release"}));
}

TEST_F(ToolDispatch, TheTriggersAnswerKeysAsTheyShould)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        Calls calls;
    } Cases[] = {
        {"a click with a key held down runs no click entry", {{8, true, 'X'}}, {}},
        {"the key of a key-or-pointer entry anywhere", {{300, false, 'B'}}, {"b key"}},
        {"any key over a key-or-pointer entry", {{88, false, 'X'}}, {"b key"}},
        {"its key while clicked on runs it once", {{88, true, 'B'}}, {"b key"}},
        {"a key-only entry by its key", {{300, false, 'K'}}, {"a key"}},
        {"the right button's entry is not the left's", {{8, true}}, {"a press"}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_EQ(play(c.steps), c.calls);
    }
}

// The tool is changed while the button is down: the next drag goes to B, but the release goes to
// the tool that took the press. The result holds the calls of both play() runs.
TEST_F(ToolDispatch, AnEntryWithoutAToolUsesTheSessionsCurrentToolAndReleasesTheOnePressed)
{
    session.currentTool = &Current;
    play({{168, true}, {168, true}});
    session.currentTool = &B;

    EXPECT_EQ(play({{168, true}, {168, false}}),
              (Calls{"c press", "c drag", "b drag", "c release"}));
}

}  // namespace
