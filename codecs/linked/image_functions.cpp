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
    f.getError = SDL_GetError;
    f.clearError = SDL_ClearError;
    f.closeStream = SDL_RWclose;
    f.allocateStream = SDL_AllocRW;
    f.freeStream = SDL_FreeRW;
    f.surfaceFrom = SDL_CreateRGBSurfaceWithFormatFrom;
    f.convertSurface = SDL_ConvertSurfaceFormat;
    f.convertPixels = SDL_ConvertPixels;
    f.lockSurface = SDL_LockSurface;
    f.unlockSurface = SDL_UnlockSurface;
    f.freeSurface = SDL_FreeSurface;
    return true;
}
