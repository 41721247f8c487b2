// SPDX-License-Identifier: GPL-2.0-or-later
// libspectrum's start-up and error hook, over whichever table the program was built with.
#include "codecs/spectrum_library.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Binds and starts libspectrum once and holds its latest error text here. The library reports
// through keepMessage, prepareSpectrumLibrary clears the text, and spectrumLibraryError reads it,
// so the error must be fetched before the next prepare.
std::string lastMessage;

libspectrum_error keepMessage(libspectrum_error error, const char* format, va_list arguments)
{
    // Longer messages are cut to 255 characters.
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    lastMessage = text;
    return error;
}

struct Started {
    SpectrumFunctions functions;
    bool bound = false;
    std::string reason;
};

}  // namespace

const SpectrumFunctions* prepareSpectrumLibrary(std::string& reason)
{
    // Runs on the first call only, so a failed bind is remembered and not tried again.
    static const Started started = [] {
        Started s;
        s.bound = bindSpectrumFunctions(s.functions, s.reason);
        if (s.bound) {
            *s.functions.errorFunction = keepMessage;
            s.functions.init();
        }
        return s;
    }();
    lastMessage.clear();
    if (!started.bound) {
        reason = started.reason;
        return nullptr;
    }
    return &started.functions;
}

std::string spectrumLibraryError(const std::string& fallback)
{
    return lastMessage.empty() ? fallback : lastMessage;
}
