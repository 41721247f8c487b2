// SPDX-License-Identifier: GPL-2.0-or-later
// .scr screen files and .spr listings on disk, through the files service.
#pragma once

#include "model/screen_image.h"
#include "platform/files.h"

#include <string>

// False, with the reason, when the file cannot be opened (or is not a regular file or
// pipe); the image is then untouched. Missing bytes read as 0xFF.
bool loadScreenFile(const std::string& fileName, ScreenImage& image, std::string& reason);

// Writes the image as the next numbered NNNN.scr, the number taken from the counter.
SaveResult saveScreenFile(const ScreenImage& image, int& fileCounter);
// Writes the sprite listing of the image as the next numbered NNNN.spr.
SaveResult saveSpriteListing(const ScreenImage& image, int& fileCounter);
