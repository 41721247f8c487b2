// SPDX-License-Identifier: GPL-2.0-or-later
// SDL2_image's table bound at link time, for the programs that link the library.
#include "codecs/image_library.h"

bool bindImageFunctions(ImageFunctions& f, std::string&)
{
    f.init = IMG_Init;
    f.loadPng = IMG_LoadPNG_RW;
    f.loadJpeg = IMG_LoadJPG_RW;
    f.loadBmp = IMG_LoadBMP_RW;
    f.savePng = IMG_SavePNG_RW;
    return true;
}
