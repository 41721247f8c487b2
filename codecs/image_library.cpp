// SPDX-License-Identifier: GPL-2.0-or-later
// SDL2_image's start-up, over whichever table the program was built with.
#include "codecs/image_library.h"

namespace {

struct Started {
    ImageFunctions functions;
    bool bound = false;
    std::string reason;
};

}  // namespace

const ImageFunctions* prepareImageLibrary(std::string& reason)
{
    static const Started started = [] {
        Started s;
        s.bound = bindImageFunctions(s.functions, s.reason);
        if (s.bound)
            s.functions.init(IMG_INIT_PNG | IMG_INIT_JPG);
        return s;
    }();
    if (!started.bound) {
        reason = started.reason;
        return nullptr;
    }
    return &started.functions;
}
