// SPDX-License-Identifier: GPL-2.0-or-later
// Child processes on Windows, with their standard streams in temporary files.
#include "support/command_run.h"

#include "platform/windows/windows_text.h"
#include "support/temporary_directory.h"

#include <windows.h>

namespace {

// Starts a program through CreateProcessW with its standard streams on inheritable file handles,
// and reads the files back once it has ended. The arguments are quoted one by one and joined with
// spaces, since Windows passes a process a single command line. A program that cannot start leaves
// the status at -1 and puts the Windows error number into the errors text.
HANDLE openInherited(const std::string& name, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(wideFromUtf8(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The command line the C runtime splits back into the same arguments.
std::wstring quoted(const std::string& argument)
{
    const std::wstring wide = wideFromUtf8(argument);
    // An empty argument needs quotes too, or it would vanish from the command line.
    if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos)
        return wide;
    std::wstring line = L"\"";
    // Backslashes are counted and held back until the next character settles their meaning. Before
    // a quote they double and one more escapes the quote, so one backslash and a quote become
    // three backslashes and a quote; before other characters they stay as they are.
    std::size_t backslashes = 0;
    for (const wchar_t c : wide) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // These backslashes stand before the closing quote, so they double to keep it from being
    // escaped.
    line.append(backslashes * 2, L'\\');
    return line + L"\"";
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input)
{
    TemporaryDirectory streams;
    const std::string in = streams.file("in");
    const std::string out = streams.file("out");
    const std::string err = streams.file("err");
    writeWholeFile(in, input);

    CommandResult result;
    std::wstring line;
    for (const std::string& argument : argv)
        line += (line.empty() ? L"" : L" ") + quoted(argument);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = openInherited(in, GENERIC_READ, OPEN_EXISTING);
    start.hStdOutput = openInherited(out, GENERIC_WRITE, CREATE_ALWAYS);
    start.hStdError = openInherited(err, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    DWORD started = ERROR_SUCCESS;
    // CreateProcessW may write to the command line, so it gets the string's own buffer. The TRUE
    // lets the child inherit the stream handles.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &process) != 0) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(process.hProcess, &status) != 0)
            result.status = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        // Read at once, before the CloseHandle calls can change the last error.
        started = GetLastError();
    }
    for (const HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError})
        CloseHandle(handle);
    result.output = readWholeFile(out);
    result.errors = readWholeFile(err);
    if (started != ERROR_SUCCESS)
        result.errors +=
            "cannot start '" + argv[0] + "': Windows error " + std::to_string(started) + "\n";
    return result;
}

bool programInstalled(const std::string& name)
{
    wchar_t found[MAX_PATH];
    // The .exe ending is added only to a name without an extension. The result is a length, zero
    // when nothing is found.
    return SearchPathW(nullptr, wideFromUtf8(name).c_str(), L".exe", MAX_PATH, found, nullptr) != 0;
}
