// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: reading the options, and the help and version texts.
#include "app/command_line.h"

#include "platform/console.h"

#include <string_view>

#ifndef TAPIX_VERSION
#error "TAPIX_VERSION must name the project's version"
#endif

namespace {

// Sorts the program's arguments into a request and a list of file names, and answers the requests
// that need only text. readCommandLine does the reading and writes nothing; a wrong option is kept
// as a finished message in the result. answerCommandLine then prints what the request asks for and
// returns the exit status. Both are called before the static objects of default priority are
// constructed, so neither may come to rely on such an object.
constexpr int StatusAnswered = 0;
// HelpLines states these exit values to the user as well, so a change here needs the same change
// there.
constexpr int StatusMistake = 2;

// Constant data, so the table is ready when the help is printed ahead of the static constructors;
// a table of std::string objects would not be built by then.
constexpr const char* HelpLines[] = {
    "Usage: tapix [OPTION]... [--] [FILE.scr [TICKER.txt]]",
    "Edit a ZX Spectrum screen image (a 6912-byte .scr file) in a window.",
    "",
    "  -h, --help     show this help and exit",
    "  -V, --version  show the version and exit",
    "  --             end the options; the first file name ends them as well",
    "",
    "Without FILE.scr the editor starts with a blank screen. Without TICKER.txt the",
    "ticker shows tapix.cpp from the current directory, or else the title line.",
    "A file whose name starts with '-' opens as ./-name or after --.",
    "",
    "Mouse: the left button selects a cell, sets a pixel in the zoomed cell, picks the",
    "paper (left column) or ink (right column) and presses the buttons; the right",
    "button clears a pixel in the zoomed cell.",
    "",
    "Keys, in upper or lower case:",
    "  B    BRIGHT: toggle the selected cell's bright",
    "  I    INVERT: swap the cell's ink and paper pixels",
    "  C    COPY the cell's pattern and attribute",
    "  P    PASTE them into the selected cell",
    "  S    SAVE the screen as the next numbered NNNN.scr",
    "  W    show the screen in black and white for a second",
    "  Z    write every cell as the next numbered NNNN.spr listing",
    "  Esc  quit (closing the window quits too); with unsaved work press it twice",
    "  Ctrl+Z undo, Ctrl+Y redo; Alt+Enter toggles full screen",
    "",
    "Tools on the whole screen (the left button sets pixels, the right clears them):",
    "  F2 Select (at start)  F3 Pen  F4 Line  F5 Box  F6 Ellipse (Shift held at the",
    "  release: filled)  F7 Fill  F8 Text (keys type, Esc back to Select)",
    "  F9 Paint attributes with the brush (colours and BRIGHT set it)",
    "  F1 help page  F10 cell grid  F11 Spectrum colours  F12 show FLASH",
    "  Shift+F12 the brush's flash  cursor keys move the selected cell",
    "",
    "Exit status:",
    "  0    the help or the version was shown",
    "  1    ended with Esc, by closing the window or by SIGINT, SIGTERM or SIGHUP",
    "       (which first save unsaved work as the next numbered NNNN.scr)",
    "  2    start-up gave up (the screen file cannot be opened, no memory for the",
    "       screen, no window), or the command line is wrong",
    "  255  no pointing device or no display",
};

// The size test comes first because front() must not be called on an empty argument. It also makes
// "-" alone a file name.
bool isOption(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

const char* tapixVersion()
{
    return TAPIX_VERSION;
}

CommandLine readCommandLine(int argc, char* argv[])
{
    CommandLine commandLine;
    // Slot 0 is filled even when argc is 0, so file names start at index 1 in every case.
    commandLine.arguments.push_back(argc > 0 ? argv[0] : nullptr);
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Once a file name or "--" has been seen, everything is a file name: "tapix a.scr --help"
        // keeps both words, and "tapix -- -a.scr" gives the list tapix, -a.scr, null, with an
        // argumentCount of 2.
        if (optionsEnded || !isOption(argument)) {
            commandLine.arguments.push_back(argv[i]);
            optionsEnded = true;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            commandLine.request = CommandLineRequest::Help;
            // The rest goes unread, so "--help --bogus" shows the help while "--bogus --help" is a
            // mistake.
            break;
        } else if (argument == "-V" || argument == "--version") {
            commandLine.request = CommandLineRequest::Version;
            break;
        } else {
            commandLine.request = CommandLineRequest::Mistake;
            const std::string name(argument);
            commandLine.mistake = "tapix: unknown option '" + name +
                "' (see tapix --help; a file of that name opens as ./" + name + ")";
            break;
        }
    }
    // Reached after each break too, so argumentCount, which subtracts this null, holds for every
    // request.
    commandLine.arguments.push_back(nullptr);
    return commandLine;
}

int answerCommandLine(const CommandLine& commandLine)
{
    switch (commandLine.request) {
    case CommandLineRequest::Help:
        for (const char* line : HelpLines) {
            writeConsoleLine(line);
        }
        return StatusAnswered;
    case CommandLineRequest::Version:
        // The temporary string lives until the call has returned, which keeps the c_str() pointer
        // valid.
        writeConsoleLine((std::string("tapix ") + tapixVersion()).c_str());
        return StatusAnswered;
    case CommandLineRequest::Mistake:
        writeErrorLine(commandLine.mistake.c_str());
        return StatusMistake;
    // Run has nothing to print and falls through to status 0.
    case CommandLineRequest::Run: break;
    }
    return StatusAnswered;
}
