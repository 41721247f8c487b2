// SPDX-License-Identifier: GPL-2.0-or-later
// SDL2_image's table loaded on first use, so that the programs start without the library,
// SDL itself and the image libraries (libtiff, libjpeg, libwebp...).
#include "codecs/image_library.h"
#include "codecs/loaded/shared_object.h"

bool bindImageFunctions(ImageFunctions& f, std::string& reason)
{
    SharedObject library{"libSDL2_image-2.0.so.0", nullptr, {}};
    const bool found = openSharedObject(library) && findSymbol(library, "IMG_Init", f.init) &&
        findSymbol(library, "IMG_LoadPNG_RW", f.loadPng) &&
        findSymbol(library, "IMG_LoadJPG_RW", f.loadJpeg) &&
        findSymbol(library, "IMG_LoadBMP_RW", f.loadBmp) &&
        findSymbol(library, "IMG_SavePNG_RW", f.savePng) &&
        // SDL's own, found through SDL2_image, which brings it.
        findSymbol(library, "SDL_GetError", f.getError) &&
        findSymbol(library, "SDL_ClearError", f.clearError) &&
        findSymbol(library, "SDL_RWclose", f.closeStream) &&
        findSymbol(library, "SDL_AllocRW", f.allocateStream) &&
        findSymbol(library, "SDL_FreeRW", f.freeStream) &&
        findSymbol(library, "SDL_CreateRGBSurfaceWithFormatFrom", f.surfaceFrom) &&
        findSymbol(library, "SDL_ConvertSurfaceFormat", f.convertSurface) &&
        findSymbol(library, "SDL_ConvertPixels", f.convertPixels) &&
        findSymbol(library, "SDL_LockSurface", f.lockSurface) &&
        findSymbol(library, "SDL_UnlockSurface", f.unlockSurface) &&
        findSymbol(library, "SDL_FreeSurface", f.freeSurface);
    if (!found) {
        closeSharedObject(library);
        reason = library.reason;
    }
    return found;
}
