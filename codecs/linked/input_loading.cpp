// SPDX-License-Identifier: GPL-2.0-or-later
// With the libraries bound at link time, a file is decoded where it is asked for.
#include "codecs/input_decoding.h"

bool loadInputFile(const std::string& fileName, ScreenImage& image, std::string& reason)
{
    return loadInputFileHere(fileName, image, reason);
}
