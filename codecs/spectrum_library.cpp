// libspectrum's start-up and error hook.
#include "codecs/spectrum_library.h"

#include <libspectrum.h>

#include <cstdarg>
#include <cstdio>

namespace {

std::string lastMessage;

libspectrum_error keepMessage(libspectrum_error error, const char* format, va_list arguments)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    lastMessage = text;
    return error;
}

}  // namespace

void prepareSpectrumLibrary()
{
    static const bool started = [] {
        libspectrum_error_function = keepMessage;
        libspectrum_init();
        return true;
    }();
    (void)started;
    lastMessage.clear();
}

std::string spectrumLibraryError(const std::string& fallback)
{
    return lastMessage.empty() ? fallback : lastMessage;
}
