// SPDX-License-Identifier: GPL-2.0-or-later
// SDL2_image's table loaded on first use, so that the editor starts without the library
// and its image libraries (libtiff, libjpeg, libwebp...).
#include "codecs/image_library.h"
#include "codecs/loaded/shared_object.h"

bool bindImageFunctions(ImageFunctions& f, std::string& reason)
{
    SharedObject library{"libSDL2_image-2.0.so.0", nullptr, {}};
    const bool found = openSharedObject(library) && findSymbol(library, "IMG_Init", f.init) &&
        findSymbol(library, "IMG_LoadPNG_RW", f.loadPng) &&
        findSymbol(library, "IMG_LoadJPG_RW", f.loadJpeg) &&
        findSymbol(library, "IMG_LoadBMP_RW", f.loadBmp) &&
        findSymbol(library, "IMG_SavePNG_RW", f.savePng);
    if (!found) {
        closeSharedObject(library);
        reason = library.reason;
    }
    return found;
}
