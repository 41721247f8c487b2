// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry on Windows: the wide command line handed on as UTF-8, so that any
// file name reaches the files service whatever the system's code page.
#include "app/tapix.h"
#include "platform/windows/windows_text.h"

#include <string>
#include <vector>

int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(utf8FromWide(argv[i]));
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return tapixMain(argc, pointers.data());
}
