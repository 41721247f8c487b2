// SPDX-License-Identifier: GPL-2.0-or-later
// SDL2_image as the picture codec reaches it: a table of the functions it calls, SDL's own
// among them, bound at link time or loaded on first use, started once.
#pragma once

#include <SDL_image.h>

#include <string>

struct ImageFunctions {
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_LoadPNG_RW) loadPng = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJpeg = nullptr;
    decltype(&IMG_LoadBMP_RW) loadBmp = nullptr;
    decltype(&IMG_SavePNG_RW) savePng = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_ClearError) clearError = nullptr;
    decltype(&SDL_RWclose) closeStream = nullptr;
    decltype(&SDL_AllocRW) allocateStream = nullptr;
    decltype(&SDL_FreeRW) freeStream = nullptr;
    decltype(&SDL_CreateRGBSurfaceWithFormatFrom) surfaceFrom = nullptr;
    decltype(&SDL_ConvertSurfaceFormat) convertSurface = nullptr;
    decltype(&SDL_ConvertPixels) convertPixels = nullptr;
    decltype(&SDL_LockSurface) lockSurface = nullptr;
    decltype(&SDL_UnlockSurface) unlockSurface = nullptr;
    decltype(&SDL_FreeSurface) freeSurface = nullptr;
};

// Fills the table: codecs/linked/ takes the functions the program was linked with,
// codecs/loaded/ opens the library. False, with the reason, when it cannot be had.
bool bindImageFunctions(ImageFunctions& functions, std::string& reason);

// The library, bound and started on first use; nullptr, with the reason, when it cannot
// be had (the reason stays the same on every later call).
const ImageFunctions* prepareImageLibrary(std::string& reason);
