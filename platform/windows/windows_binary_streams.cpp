// SPDX-License-Identifier: GPL-2.0-or-later
// A converter's standard streams carry bytes on Windows too: no CR LF or Ctrl-Z
// translation, as a screen or tape may be written to standard output.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

const bool binaryStreams = [] {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();

}  // namespace
