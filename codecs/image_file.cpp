// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures through SDL2_image, the one file that knows it (GIF has a reader of its own).
#include "codecs/image_file.h"

#include "codecs/byte_order.h"
#include "codecs/gif_file.h"
#include "codecs/image_library.h"
#include "codecs/picture_structure.h"
#include "platform/files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The frame size from a JPEG's start-of-frame marker.
bool jpegSize(std::span<const std::uint8_t> b, long long& width, long long& height)
{
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return false;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size())
                return false;
            height = bigEndian16(b, at + 5);
            width = bigEndian16(b, at + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        at += 2 + static_cast<std::size_t>(bigEndian16(b, at + 2));
    }
    return false;
}

// SDL_image ignores a short read, so libpng would go on reading stale bytes past the end
// of a cut PNG without end: every chunk up to IEND must lie whole within the file.
bool pngChunksWhole(std::span<const std::uint8_t> b)
{
    constexpr std::size_t SignatureBytes = 8;
    constexpr std::size_t ChunkFrameBytes = 12;  // length, type, CRC
    std::size_t at = SignatureBytes;
    std::size_t releaseAt = ReleaseStepBytes;
    bool first = true;
    while (at + ChunkFrameBytes <= b.size()) {
        if (at >= releaseAt) {
            releaseInputPages(b.first(at));
            releaseAt = at + ReleaseStepBytes;
        }
        const std::uint64_t length = bigEndian32(b, at);
        const bool header = std::memcmp(&b[at + 4], "IHDR", 4) == 0;
        if (first != header || length > b.size() - at - ChunkFrameBytes)
            return false;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0)
            return true;
        at += ChunkFrameBytes + static_cast<std::size_t>(length);
        first = false;
    }
    return false;
}

// The size a file declares, read before any decoding so that a huge one is refused cheaply.
bool declaredSize(std::span<const std::uint8_t> b, InputKind kind, long long& width,
                  long long& height)
{
    switch (kind) {
    case InputKind::Png:
        if (b.size() < 24 || !pngChunksWhole(b))
            return false;
        width = bigEndian32(b, 16);
        height = bigEndian32(b, 20);
        return true;
    case InputKind::Jpeg: return jpegSize(b, width, height);
    case InputKind::Bmp:
        if (b.size() < 26)
            return false;
        if (littleEndianSigned32(b, 14) == 12) {
            width = littleEndian16(b, 18);
            height = littleEndian16(b, 20);
        } else {
            width = littleEndianSigned32(b, 18);
            height = littleEndianSigned32(b, 22);
        }
        width = width < 0 ? -width : width;
        height = height < 0 ? -height : height;
        return true;
    default: return false;
    }
}

SDL_Surface* loadSurface(const ImageFunctions& image, SDL_RWops* source, InputKind kind)
{
    switch (kind) {
    case InputKind::Png: return image.loadPng(source);
    case InputKind::Jpeg: return image.loadJpeg(source);
    case InputKind::Bmp: return image.loadBmp(source);
    default: return nullptr;
    }
}

// A growing byte vector as an SDL stream, for the PNG writer.
struct VectorStream {
    std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
};

Sint64 streamSize(SDL_RWops* context)
{
    return static_cast<Sint64>(
        static_cast<VectorStream*>(context->hidden.unknown.data1)->bytes->size());
}

Sint64 streamSeek(SDL_RWops* context, Sint64 offset, int whence)
{
    auto* stream = static_cast<VectorStream*>(context->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(stream->position);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(stream->bytes->size());
    if (base + offset < 0)
        return -1;
    stream->position = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(stream->position);
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t)
{
    return 0;
}

size_t streamWrite(SDL_RWops* context, const void* data, size_t size, size_t count)
{
    auto* stream = static_cast<VectorStream*>(context->hidden.unknown.data1);
    const std::size_t length = size * count;
    if (stream->bytes->size() < stream->position + length)
        stream->bytes->resize(stream->position + length);
    std::memcpy(stream->bytes->data() + stream->position, data, length);
    stream->position += length;
    return count;
}

int streamClose(SDL_RWops* context)
{
    std::string ignored;
    if (const ImageFunctions* image = prepareImageLibrary(ignored))
        image->freeStream(context);
    return 0;
}

// An SDL stream over a state of ours, with its functions; null when none could be made.
SDL_RWops* streamOver(const ImageFunctions& image, void* state, Sint64 (*size)(SDL_RWops*),
                      Sint64 (*seek)(SDL_RWops*, Sint64, int),
                      size_t (*read)(SDL_RWops*, void*, size_t, size_t),
                      size_t (*write)(SDL_RWops*, const void*, size_t, size_t))
{
    SDL_RWops* stream = image.allocateStream();
    if (stream != nullptr) {
        stream->size = size;
        stream->seek = seek;
        stream->read = read;
        stream->write = write;
        stream->close = streamClose;
        stream->hidden.unknown.data1 = state;
    }
    return stream;
}

// The file's bytes as an SDL stream that gives back the memory of what the decoder has
// read, so that a large file is not held beside its decoded picture.
struct ReadingStream {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t released = 0;
};

ReadingStream& readingStreamOf(SDL_RWops* context)
{
    return *static_cast<ReadingStream*>(context->hidden.unknown.data1);
}

Sint64 readingSize(SDL_RWops* context)
{
    return static_cast<Sint64>(readingStreamOf(context).bytes.size());
}

Sint64 readingSeek(SDL_RWops* context, Sint64 offset, int whence)
{
    ReadingStream& stream = readingStreamOf(context);
    const auto size = static_cast<Sint64>(stream.bytes.size());
    const Sint64 base = whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
        : whence == RW_SEEK_END               ? size
                                              : 0;
    if (base + offset < 0)
        return -1;
    stream.position = static_cast<std::size_t>(std::min(base + offset, size));
    return static_cast<Sint64>(stream.position);
}

size_t readingRead(SDL_RWops* context, void* data, size_t size, size_t count)
{
    ReadingStream& stream = readingStreamOf(context);
    if (size == 0)
        return 0;
    // As SDL's own memory stream: what there is copied, whole objects counted.
    const std::size_t length = std::min(size * count, stream.bytes.size() - stream.position);
    std::memcpy(data, stream.bytes.data() + stream.position, length);
    stream.position += length;
    if (stream.position >= stream.released + ReleaseStepBytes) {
        releaseInputPages(stream.bytes.first(stream.position));
        stream.released = stream.position;
    }
    return length / size;
}

size_t readingWrite(SDL_RWops*, const void*, size_t, size_t)
{
    return 0;
}

}  // namespace

bool decodeImageFile(std::span<const std::uint8_t> bytes, InputKind kind, RgbImage& picture,
                     std::string& reason, bool partial)
{
    if (kind == InputKind::Gif)
        return decodeGif(bytes, MaxImagePixels, partial, picture, reason);
    long long width = 0;
    long long height = 0;
    if (!declaredSize(bytes, kind, width, height)) {
        reason = "not a readable image (its header is damaged or cut short)";
        return false;
    }
    // Divided, not multiplied: two 32-bit sides overflow a product.
    if (width <= 0 || height <= 0 || width > MaxImagePixels / height) {
        reason = "image of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels is empty or too large";
        return false;
    }
    // The libraries fill what a cut file lacks with grey or garbage and say nothing.
    JpegFacts jpeg;
    if (kind == InputKind::Jpeg)
        readJpegFacts(bytes, jpeg);
    const bool whole = kind == InputKind::Jpeg ? jpeg.whole
        : kind == InputKind::Bmp               ? bmpDataWhole(bytes)
                                               : true;
    if (!whole && !partial) {
        reason = CutShortReason;
        return false;
    }

    const ImageFunctions* image = prepareImageLibrary(reason);
    if (image == nullptr)
        return false;
    // The checks above went through the whole file.
    releaseInputPages(bytes);
    ReadingStream stream{bytes};
    SDL_RWops* source =
        streamOver(*image, &stream, readingSize, readingSeek, readingRead, readingWrite);
    SDL_Surface* loaded = nullptr;
    if (source != nullptr) {
        // libpng prints its own messages before SDL_image reports the failure; the
        // programs promise one line of their own.
        withoutStandardError([&] { loaded = loadSurface(*image, source, kind); });
    }
    if (source != nullptr)
        image->closeStream(source);
    releaseInputPages(bytes);
    if (loaded == nullptr) {
        const char* error = image->getError();
        // Said as the programs say it of their own allocations.
        if (std::strcmp(error, "Out of memory") == 0)
            reason = std::strerror(ENOMEM);
        else
            reason =
                std::string("cannot decode the image") + (error[0] != '\0' ? ": " : "") + error;
        image->clearError();
        return false;
    }
    // libjpeg gives a four-component JPEG as its raw C, M, Y, K bytes in a 32-bit surface
    // (a reader that converts it itself gives three bytes a pixel).
    const bool rawCmyk = jpeg.components == 4 && loaded->format->BytesPerPixel == 4;
    // A surface of three or four bytes a pixel becomes the picture in place, row by row:
    // a row's packed RGB never reaches the next row's pixels. An 8-bit indexed one is
    // looked up into a buffer of its own; any other narrower one is converted whole first.
    const bool lookedUp =
        loaded->format->palette != nullptr && loaded->format->format == SDL_PIXELFORMAT_INDEX8;
    const bool convertedWhole =
        !lookedUp && (loaded->format->palette != nullptr || loaded->format->BytesPerPixel < 3);
    SDL_Surface* surface =
        convertedWhole ? image->convertSurface(loaded, SDL_PIXELFORMAT_RGBA32, 0) : loaded;
    if (convertedWhole)
        image->freeSurface(loaded);
    if (surface == nullptr) {
        reason = std::string("cannot convert the image: ") + image->getError();
        return false;
    }

    const auto across = static_cast<std::size_t>(surface->w);
    const auto down = static_cast<std::size_t>(surface->h);
    std::vector<std::uint8_t> own;
    if (lookedUp)
        own.resize(across * down * 3);
    image->lockSurface(surface);
    std::uint8_t* const pixels =
        lookedUp ? own.data() : static_cast<std::uint8_t*>(surface->pixels);
    std::vector<std::uint8_t> row(across * 4);
    std::size_t out = 0;
    bool converted = true;
    for (std::size_t y = 0; y < down && converted; ++y) {
        const auto* line = static_cast<const std::uint8_t*>(surface->pixels) +
            y * static_cast<std::size_t>(surface->pitch);
        if (lookedUp) {
            const SDL_Palette& palette = *surface->format->palette;
            for (std::size_t x = 0; x < across; ++x) {
                const SDL_Color c =
                    line[x] < palette.ncolors ? palette.colors[line[x]] : SDL_Color{0, 0, 0, 255};
                row[x * 4] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        } else if (rawCmyk || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
            std::memcpy(row.data(), line, row.size());
        } else {
            converted = image->convertPixels(surface->w, 1, surface->format->format, line,
                                             surface->pitch, SDL_PIXELFORMAT_RGBA32, row.data(),
                                             static_cast<int>(row.size())) == 0;
        }
        for (std::size_t x = 0; x < across && converted; ++x) {
            const std::uint8_t* p = row.data() + x * 4;
            if (rawCmyk) {
                // Each channel is what the ink leaves of white, and black's too; Adobe's
                // files store the inks' complements.
                const int key = jpeg.adobe ? p[3] : 255 - p[3];
                for (int c = 0; c < 3; ++c) {
                    const int left = jpeg.adobe ? p[c] : 255 - p[c];
                    pixels[out++] = static_cast<std::uint8_t>((left * key + 127) / 255);
                }
                continue;
            }
            // Over black: each channel times its opacity.
            for (int c = 0; c < 3; ++c)
                pixels[out++] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
        }
    }
    image->unlockSurface(surface);
    if (!converted) {
        reason = std::string("cannot convert the image: ") + image->getError();
        image->freeSurface(surface);
        return false;
    }
    picture.width = surface->w;
    picture.height = surface->h;
    if (lookedUp) {
        image->freeSurface(surface);
        picture.pixels = std::move(own);
    } else {
        picture.pixels = PixelBytes::borrow(pixels, across * down * 3,
                                            [image, surface] { image->freeSurface(surface); });
    }
    if (jpeg.orientation != 1)
        picture = upright(picture, jpeg.orientation);
    return true;
}

bool encodePng(const RgbImage& picture, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    const ImageFunctions* image = prepareImageLibrary(reason);
    if (image == nullptr)
        return false;
    SDL_Surface* surface =
        image->surfaceFrom(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width,
                           picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        reason = std::string("cannot make the picture: ") + image->getError();
        return false;
    }
    VectorStream stream{&bytes, 0};
    SDL_RWops* sink = streamOver(*image, &stream, streamSize, streamSeek, streamRead, streamWrite);
    const bool written = sink != nullptr && image->savePng(surface, sink, 1) == 0;
    if (!written)
        reason = std::string("cannot encode the PNG: ") + image->getError();
    image->freeSurface(surface);
    return written;
}
