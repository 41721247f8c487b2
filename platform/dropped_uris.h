// SPDX-License-Identifier: GPL-2.0-or-later
// The URI lists of the desktop's drag and drop (text/uri-list) read into local file names,
// or refusals that say why a dropped item names no file here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DroppedItem {
    std::string name;     // the local file's name, or the URI as it came when refused
    std::string refusal;  // empty for a local file
};

// The items of a text/uri-list: one URI a line (CR LF or LF), # lines left out. A file
// URI on no host, on localhost or on this machine's own host name is a local file (its
// %XX escapes decoded); any other URI, and a name that would hold a NUL, is refused.
std::vector<DroppedItem> droppedItemsOfUriList(std::string_view list, std::string_view hostName);
