// SPDX-License-Identifier: GPL-2.0-or-later
// The files service in a web page: files live in the page's memory. The page puts there
// each file dropped on it or picked with its file button; each output file is kept there
// too (and in Module.savedFiles for the page) and handed to the browser as a download
// under its name.
#include "platform/web/web_files.h"
#include "platform/files.h"
#include "platform/new_file.h"

#include <emscripten.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

std::map<std::string, std::vector<std::uint8_t>>& store()
{
    static std::map<std::string, std::vector<std::uint8_t>> files = {
        {WebDefaultTickerName,
         std::vector<std::uint8_t>(WebDefaultTickerText.begin(), WebDefaultTickerText.end())},
    };
    return files;
}

// clang-format off
EM_JS(void, downloadFile, (const char* name, const std::uint8_t* bytes, std::size_t size), {
    const copy = HEAPU8.slice(bytes, bytes + size);
    Module.savedFiles = Module.savedFiles || {};
    Module.savedFiles[UTF8ToString(name)] = copy;
    const blob = new Blob([copy], {type: "application/octet-stream"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});
// clang-format on

}  // namespace

bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason)
{
    const auto found = store().find(name);
    if (found == store().end()) {
        bytes.clear();
        reason = std::strerror(ENOENT);
        return false;
    }
    const std::vector<std::uint8_t>& kept = found->second;
    bytes.assign(kept.begin(),
                 kept.begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, kept.size())));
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
    std::string reason;
    return readInputFile(name, maxBytes, bytes, reason);
}

namespace {

// The page keeps every numbered copy in its store and offers each as a download.
class WebUnnamedFile final : public UnnamedFile {
public:
    std::vector<std::uint8_t> bytes;

    Naming giveName(const std::string& name, std::string& reason) override
    {
        if (store().contains(name)) {
            reason = std::strerror(EEXIST);
            return Naming::Taken;
        }
        store()[name] = bytes;
        downloadFile(name.c_str(), bytes.data(), bytes.size());
        return Naming::Named;
    }
};

}  // namespace

std::unique_ptr<UnnamedFile> prepareUnnamedFile(std::span<const std::uint8_t> bytes, std::string&)
{
    auto prepared = std::make_unique<WebUnnamedFile>();
    prepared->bytes.assign(bytes.begin(), bytes.end());
    return prepared;
}

bool nameInUse(const std::string& name)
{
    return store().contains(name);
}

bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes, std::string&)
{
    store()[name].assign(bytes.begin(), bytes.end());
    downloadFile(name.c_str(), bytes.data(), bytes.size());
    return true;
}

// Called by the page with a file it was given; a later file of the same name replaces it.
extern "C" EMSCRIPTEN_KEEPALIVE void tapixKeepFile(const char* name, const std::uint8_t* bytes,
                                                   std::size_t size)
{
    store()[name].assign(bytes, bytes + size);
}

bool isPathSeparator(char c)
{
    return c == '/';
}

// The page's files are whole in memory: any of them may be a picture, snapshot or tape.
bool isRegularFile(const std::string& name)
{
    return store().contains(name);
}

// A page has no standard streams.
bool readStandardInput(std::size_t, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    reason = std::strerror(EBADF);
    return false;
}

bool writeStandardOutput(std::span<const std::uint8_t>, std::string& reason)
{
    reason = std::strerror(EBADF);
    return false;
}

void withoutStandardError(const std::function<void()>& work)
{
    work();
}

// A page has no terminal.
bool standardErrorIsTerminal()
{
    return false;
}
