// SPDX-License-Identifier: GPL-2.0-or-later
// The files service on Windows: wide-character calls with UTF-8 names inside, binary
// reads, and output files flushed to disk before they get their names.
#include "platform/files.h"
#include "platform/new_file.h"
#include "platform/stream_chunks.h"
#include "platform/windows/windows_text.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr DWORD ReadChunkBytes = 65536;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int TemporaryNameTries = 100;

// The same words as on POSIX systems, so messages read alike everywhere.
std::string reasonOf(DWORD error)
{
    int code = EIO;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: code = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: code = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: code = EEXIST; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: code = ENOSPC; break;
    case ERROR_DIRECTORY: code = EISDIR; break;
    case ERROR_FILENAME_EXCED_RANGE: code = ENAMETOOLONG; break;
    default: break;
    }
    return std::strerror(code);
}

// Opens for reading; folders open too (backup semantics), so they can be told apart.
HANDLE openForReading(const std::string& name)
{
    return CreateFileW(wideFromUtf8(name).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool isFolder(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(file, &information) != 0 &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Appends up to maxBytes; a read error counts as the end, as does a pipe's closed end.
void readUpTo(HANDLE file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    while (bytes.size() < maxBytes) {
        const std::size_t start = bytes.size();
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(ReadChunkBytes, maxBytes - start));
        bytes.resize(start + want);
        DWORD got = 0;
        const bool read = ReadFile(file, bytes.data() + start, want, &got, nullptr) != 0;
        bytes.resize(start + got);
        if (!read || got == 0) {
            return;
        }
    }
}

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(ReadChunkBytes, bytes.size() - done));
        DWORD wrote = 0;
        if (WriteFile(file, bytes.data() + done, want, &wrote, nullptr) == 0 || wrote == 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

// A file of a name nobody has, beside the output: CREATE_NEW never takes an existing one.
HANDLE createTemporary(const std::wstring& name, std::wstring& temporaryName, DWORD& error)
{
    const DWORD seed = GetCurrentProcessId() * 7919u + GetTickCount();
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        temporaryName = name + L"." + std::to_wstring(seed + static_cast<DWORD>(attempt)) + L".tmp";
        const HANDLE file = CreateFileW(temporaryName.c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return INVALID_HANDLE_VALUE;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Writes the bytes to a new temporary file beside `name` and flushes them to disk, so
// that a crash never leaves a short file under the name it gets later.
bool writePrepared(const std::wstring& name, std::span<const std::uint8_t> bytes,
                   std::wstring& temporaryName, DWORD& error)
{
    const HANDLE file = createTemporary(name, temporaryName, error);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool written = writeAll(file, bytes) && FlushFileBuffers(file) != 0;
    if (!written) {
        error = GetLastError();
    }
    if (CloseHandle(file) == 0 && written) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(temporaryName.c_str());
    }
    return written;
}

}  // namespace

bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason)
{
    bytes.clear();
    const HANDLE file = openForReading(name);
    if (file == INVALID_HANDLE_VALUE) {
        reason = reasonOf(GetLastError());
        return false;
    }
    const DWORD type = GetFileType(file);
    // Pipes count, as on POSIX systems, so that a screen can come from another program.
    if (type == FILE_TYPE_DISK && isFolder(file)) {
        reason = std::strerror(EISDIR);
        CloseHandle(file);
        return false;
    }
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        reason = std::strerror(ENODEV);
        CloseHandle(file);
        return false;
    }
    readUpTo(file, maxBytes, bytes);
    CloseHandle(file);
    return true;
}

// Read, not mapped: there is no page of it to give back.
bool openInputBytes(const std::string& name, std::size_t maxBytes, InputBytes& input,
                    std::string& reason)
{
    input = InputBytes{};
    return readInputFile(name, maxBytes, input.read, reason);
}

void releaseInputPages(std::span<const std::uint8_t>) { }

bool readTextFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const HANDLE file = openForReading(name);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size{};
    const bool regular =
        GetFileType(file) == FILE_TYPE_DISK && !isFolder(file) && GetFileSizeEx(file, &size) != 0;
    if (regular) {
        readUpTo(file, std::min(maxBytes, static_cast<std::size_t>(size.QuadPart)), bytes);
    }
    CloseHandle(file);
    return regular;
}

namespace {

// Flushed under a temporary name; the move without MOVEFILE_REPLACE_EXISTING fails on a
// name that anything has, also one another process took since it was checked.
class WindowsUnnamedFile final : public UnnamedFile {
public:
    std::wstring temporaryName;

    ~WindowsUnnamedFile() override
    {
        if (!temporaryName.empty()) {
            DeleteFileW(temporaryName.c_str());
        }
    }

    Naming giveName(const std::string& name, std::string& reason) override
    {
        if (MoveFileExW(temporaryName.c_str(), wideFromUtf8(name).c_str(),
                        MOVEFILE_WRITE_THROUGH) != 0) {
            temporaryName.clear();
            return Naming::Named;
        }
        const DWORD error = GetLastError();
        reason = reasonOf(error);
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Naming::Taken
                                                                           : Naming::Failed;
    }
};

}  // namespace

std::unique_ptr<UnnamedFile> prepareUnnamedFile(std::span<const std::uint8_t> bytes,
                                                std::string& reason)
{
    auto prepared = std::make_unique<WindowsUnnamedFile>();
    DWORD error = ERROR_SUCCESS;
    if (!writePrepared(L".tapix", bytes, prepared->temporaryName, error)) {
        prepared->temporaryName.clear();
        reason = reasonOf(error);
        return nullptr;
    }
    return prepared;
}

bool nameInUse(const std::string& name)
{
    return GetFileAttributesW(wideFromUtf8(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason)
{
    const std::wstring wideName = wideFromUtf8(name);
    if (wideName.empty()) {
        reason = std::strerror(ENOENT);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = std::strerror(EISDIR);
        return false;
    }
    std::wstring temporaryName;
    DWORD error = ERROR_SUCCESS;
    if (!writePrepared(wideName, bytes, temporaryName, error)) {
        reason = reasonOf(error);
        return false;
    }
    // A name the user chose replaces the file it names.
    if (MoveFileExW(temporaryName.c_str(), wideName.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        error = GetLastError();
        DeleteFileW(temporaryName.c_str());
        reason = reasonOf(error);
        return false;
    }
    return true;
}

bool isPathSeparator(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

bool isRegularFile(const std::string& name)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(wideFromUtf8(name)), ignored);
}

bool readStandardInput(std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    return readChunks(maxBytes, bytes, reason, [](std::uint8_t* chunk, std::size_t size) {
        return static_cast<long long>(_read(0, chunk, static_cast<unsigned>(size)));
    });
}

bool writeStandardOutput(std::span<const std::uint8_t> bytes, std::string& reason)
{
    return writeChunks(bytes, reason, [](const std::uint8_t* chunk, std::size_t size) {
        return static_cast<long long>(_write(1, chunk, static_cast<unsigned>(size)));
    });
}

// Standard error is left as it is here: a library's own messages, if any, reach it.
void withoutStandardError(const std::function<void()>& work)
{
    work();
}

bool standardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}
