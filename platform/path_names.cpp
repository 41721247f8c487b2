// SPDX-License-Identifier: GPL-2.0-or-later
// The parts of a path, over the separators of the system built for.
#include "platform/files.h"

namespace {

// Scans back to the index just past the last separator; a path ending in one gives its own size,
// hence an empty base name.
std::size_t baseNameStart(const std::string& path)
{
    for (std::size_t at = path.size(); at > 0; --at) {
        if (isPathSeparator(path[at - 1])) {
            return at;
        }
    }
    return 0;
}

}  // namespace

std::string fileBaseName(const std::string& path)
{
    return path.substr(baseNameStart(path));
}

std::string fileExtension(const std::string& path)
{
    // Cut to the base name first, so a dot in a folder name never counts.
    const std::string base = fileBaseName(path);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? std::string() : base.substr(dot + 1);
}

std::string fileStem(const std::string& path)
{
    std::string base = fileBaseName(path);
    // A leading dot does not split the name: ".profile" stays whole here, though fileExtension
    // gives "profile".
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    return base;
}
