// Temporary: the pieces of the value model and files service the codecs build on.
#include "codecs/pending_architecture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Converts between a screen file's bytes and ScreenImage, writes the image out as an assembler
// listing, and reads and writes whole files. A file stores pixel rows interleaved while the image
// keeps them in order from top to bottom; this function maps one to the other by swapping the
// row's low three bits with the next three. File row 1 is picture row 8, and 8 is 1, so the
// mapping is its own inverse.
constexpr int interleavedRow(int row)
{
    return (row & 0xC0) | ((row & 7) << 3) | ((row >> 3) & 7);
}
// The low five bits are the column within a 32-byte row: offset 33 is file row 1, column 1, which
// goes to picture row 8, index 257.
constexpr int bitmapIndexOfFileOffset(int offset)
{
    return interleavedRow(offset / BitmapRowBytes) * BitmapRowBytes + (offset & 31);
}

}  // namespace

ScreenImage decodeScreen(std::span<const std::uint8_t> bytes)
{
    ScreenFileData contents;
    // A short input leaves the rest of the screen at 0xFF, while bytes beyond a full screen are
    // ignored.
    contents.fill(0xFF);
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), contents.size()),
                contents.begin());
    ScreenImage image;
    for (int offset = 0; offset < BitmapBytes; ++offset)
        image.bitmap[bitmapIndexOfFileOffset(offset)] = contents[offset];
    std::copy_n(contents.begin() + BitmapBytes, AttributeBytes, image.attributes.begin());
    return image;
}

// Walks the same offset mapping as decodeScreen with the copy reversed, so decoding the result
// gives the same image back.
ScreenFileData encodeScreen(const ScreenImage& image)
{
    ScreenFileData contents;
    for (int offset = 0; offset < BitmapBytes; ++offset)
        contents[offset] = image.bitmap[bitmapIndexOfFileOffset(offset)];
    std::copy(image.attributes.begin(), image.attributes.end(), contents.begin() + BitmapBytes);
    return contents;
}

int listingColourByte(std::uint8_t attribute)
{
    int ink = zxToPcColour(static_cast<unsigned>(attributeInk(attribute)));
    int paper = zxToPcColour(static_cast<unsigned>(attributePaper(attribute)));
    // Bright is one bit for the whole cell, so it raises both colours: ink 4 and paper 1 become 12
    // and 9, packed as 0x9C.
    if (attributeBright(attribute) != 0) {
        ink += 8;
        paper += 8;
    }
    return ink | paper << 4;
}

std::string spriteListing(const ScreenImage& image)
{
    std::string listing;
    char text[64];
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const auto line = [&](int k) {
                return image.bitmap[cellLineIndex(column, row, k)];
            };
            const std::uint8_t attribute = image.attributes[cellAttributeIndex(column, row)];
            // The same packing as in listingColourByte; a change to one has to be made in the
            // other.
            int ink = zxToPcColour(static_cast<unsigned>(attributeInk(attribute)));
            int paper = zxToPcColour(static_cast<unsigned>(attributePaper(attribute)));
            if (attributeBright(attribute) != 0) {
                ink += 8;
                paper += 8;
            }
            // With two-digit columns and rows a line takes 47 characters and its terminator, which
            // fits the 64-byte buffer.
            const int length =
                std::snprintf(text, sizeof text,
                              "s%2.2d_%2.2d\tdb "
                              "#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X,#%2.2X\r\n",
                              column, row, line(0), line(1), line(2), line(3), line(4), line(5),
                              line(6), line(7), ink | paper << 4);
            listing.append(text, static_cast<std::size_t>(length));
        }
    }
    return listing;
}

// Gives at most maxBytes bytes: a longer file is cut there and the result is still true. Reading
// stops at that count, so a pipe is not waited on for more.
bool readInputFile(const std::string& name, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& reason)
{
    bytes.clear();
    const int descriptor = open(name.c_str(), O_RDONLY);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status { };
    // Only regular files and pipes are accepted. The status starts zeroed, so the directory test
    // below is well defined even when fstat fails.
    if (fstat(descriptor, &status) != 0 ||
        (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode))) {
        reason = std::strerror(S_ISDIR(status.st_mode) ? EISDIR : ENODEV);
        close(descriptor);
        return false;
    }
    while (bytes.size() < maxBytes) {
        const std::size_t start = bytes.size();
        const std::size_t want = std::min<std::size_t>(65536, maxBytes - start);
        bytes.resize(start + want);
        const ssize_t got = read(descriptor, bytes.data() + start, want);
        // Trims the buffer to what arrived, since a pipe may deliver less than was asked for.
        bytes.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got <= 0)
            break;
    }
    close(descriptor);
    return true;
}

// Writes to a temporary file and renames it over the target only once all steps have succeeded, so
// a failure leaves an existing file as it was.
bool writeOutputFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     std::string& reason)
{
    // The temporary file sits in the target's own directory, because rename cannot cross file
    // systems.
    std::string temporaryName = name + ".XXXXXX";
    const int descriptor = mkstemp(temporaryName.data());
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The mask can only be read by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; with a mask of 022 the mode becomes 0644, as for an ordinary new file.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(descriptor, 0666 & ~mask) == 0;
    std::size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        written = wrote > 0;
        done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
    // Saved now because close and remove may overwrite errno before the reason is made.
    int error = errno;
    // Delayed write errors can surface at close, so its failure counts, but it does not replace an
    // earlier error.
    if (close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporaryName.c_str(), name.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporaryName.c_str());
        reason = std::strerror(error);
    }
    return written;
}
