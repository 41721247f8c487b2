// SPDX-License-Identifier: GPL-2.0-or-later
// Dropped URIs to local file names.
#include "platform/dropped_uris.h"

#include <optional>

namespace {

// Cuts a dropped list into lines and turns each URI into a decoded local path or a refusal that
// keeps the URI's text. droppedItemsOfUriList splits the lines, itemOfUri judges scheme and host,
// and decodedPath with hexDigit turns escapes into bytes. Nothing is kept between calls, and the
// items stay in list order.
constexpr std::string_view FileScheme = "file://";

std::optional<int> hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return std::nullopt;
}

// The path with its %XX escapes decoded; a % without two hex digits stands for itself.
std::string decodedPath(std::string_view path)
{
    std::string decoded;
    for (std::size_t at = 0; at < path.size(); ++at) {
        // at + 2 is the second digit's index, so an escape that ends the path still counts: in
        // "/a%20" the % is at 2, and 4 < 5.
        if (path[at] == '%' && at + 2 < path.size()) {
            const std::optional<int> high = hexDigit(path[at + 1]);
            const std::optional<int> low = hexDigit(path[at + 2]);
            if (high && low) {
                decoded += static_cast<char>(*high * 16 + *low);
                // The loop's own step passes the third character. A decoded byte is not looked at
                // again, so %2541 gives %41, not A.
                at += 2;
                continue;
            }
        }
        decoded += path[at];
    }
    return decoded;
}

DroppedItem itemOfUri(std::string_view uri, std::string_view hostName)
{
    const DroppedItem refused{std::string(uri), "not a local file"};
    if (uri.substr(0, FileScheme.size()) != FileScheme) {
        return refused;
    }
    const std::string_view rest = uri.substr(FileScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return refused;
    }
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost" && host != hostName) {
        return refused;
    }
    std::string name = decodedPath(rest.substr(slash));
    // Tested after decoding, because %00 becomes a NUL only then.
    if (name.find('\0') != std::string::npos) {
        return {std::string(uri), "its name holds a NUL character"};
    }
    return {std::move(name), ""};
}

}  // namespace

std::vector<DroppedItem> droppedItemsOfUriList(std::string_view list, std::string_view hostName)
{
    std::vector<DroppedItem> items;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // Without a last newline, end + 1 would wrap to 0 and the same line would come round
        // forever.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        items.push_back(itemOfUri(line, hostName));
    }
    return items;
}
