// SPDX-License-Identifier: GPL-2.0-or-later
// Where two byte runs differ, in the widest steps the processor has: 32-byte vectors with
// AVX2, eight-byte words elsewhere.
#include "platform/byte_runs.h"

#include "platform/processor_features.h"

#include <bit>

#if TAPIX_X86_VECTORS
#include <immintrin.h>
#endif

namespace {

using Word = std::uint64_t;
constexpr std::size_t WordBytes = sizeof(Word);

Word wordAt(const std::uint8_t* at)
{
    Word word = 0;
    std::memcpy(&word, at, WordBytes);
    return word;
}

// The lowest and highest differing byte of two words read from memory.
std::size_t lowestByte(Word difference)
{
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(difference)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(difference)) / 8;
    }
}

std::size_t highestByte(Word difference)
{
    if constexpr (std::endian::native == std::endian::little) {
        return WordBytes - 1 - static_cast<std::size_t>(std::countl_zero(difference)) / 8;
    } else {
        return WordBytes - 1 - static_cast<std::size_t>(std::countr_zero(difference)) / 8;
    }
}

std::optional<ByteSpan> differingWords(const std::uint8_t* a, const std::uint8_t* b,
                                       std::size_t count)
{
    if (count < WordBytes) {
        std::optional<ByteSpan> span;
        for (std::size_t i = 0; i < count; ++i) {
            if (a[i] != b[i]) {
                span = ByteSpan{span ? span->first : i, i};
            }
        }
        return span;
    }
    // Whole words from each end; the last word of a run that is not whole overlaps the one
    // before it.
    const std::size_t lastWord = count - WordBytes;
    std::size_t at = 0;
    Word difference = 0;
    while ((difference = wordAt(a + at) ^ wordAt(b + at)) == 0) {
        if (at == lastWord) {
            return std::nullopt;
        }
        at = at + WordBytes <= lastWord ? at + WordBytes : lastWord;
    }
    const std::size_t first = at + lowestByte(difference);
    at = lastWord;
    while ((difference = wordAt(a + at) ^ wordAt(b + at)) == 0) {
        at = at >= WordBytes ? at - WordBytes : 0;
    }
    return ByteSpan{first, at + highestByte(difference)};
}

std::optional<ByteSpan> differingLibrary(const std::uint8_t* a, const std::uint8_t* b,
                                         std::size_t count)
{
    // Most rows marked as drawn on show what they showed: the C library tells that in a
    // few wide loads.
    if (std::memcmp(a, b, count) == 0) {
        return std::nullopt;
    }
    return differingWords(a, b, count);
}

#if TAPIX_X86_VECTORS
constexpr std::size_t VectorBytes = 32;

__attribute__((target("avx2"), always_inline)) inline __m256i load(const std::uint8_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// A bit for each of the 32 bytes at `at` where the runs differ.
__attribute__((target("avx2"), always_inline)) inline std::uint32_t
differingMask(const std::uint8_t* a, const std::uint8_t* b, std::size_t at)
{
    const __m256i same = _mm256_cmpeq_epi8(load(a + at), load(b + at));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(same));
}

__attribute__((target("avx2"))) std::optional<ByteSpan>
differingAvx2(const std::uint8_t* a, const std::uint8_t* b, std::size_t count)
{
    if (count < VectorBytes) {
        return differingWords(a, b, count);
    }
    const std::size_t lastVector = count - VectorBytes;
    std::size_t at = 0;
    std::uint32_t mask = 0;
    while ((mask = differingMask(a, b, at)) == 0) {
        if (at == lastVector) {
            return std::nullopt;
        }
        at = at + VectorBytes <= lastVector ? at + VectorBytes : lastVector;
    }
    const std::size_t first = at + static_cast<std::size_t>(std::countr_zero(mask));
    at = lastVector;
    while ((mask = differingMask(a, b, at)) == 0) {
        at = at >= VectorBytes ? at - VectorBytes : 0;
    }
    return ByteSpan{first, at + VectorBytes - 1 - static_cast<std::size_t>(std::countl_zero(mask))};
}

#endif

}  // namespace

DifferingBytes differingBytesFor(DifferingBytesPath path)
{
    switch (path) {
    case DifferingBytesPath::Words: return differingWords;
    case DifferingBytesPath::Library: return differingLibrary;
    case DifferingBytesPath::Avx2:
#if TAPIX_X86_VECTORS
        if (processorHasAvx2()) {
            return differingAvx2;
        }
#endif
        return nullptr;
    }
    return nullptr;
}

DifferingBytes fastestDifferingBytes()
{
    if (const DifferingBytes avx2 = differingBytesFor(DifferingBytesPath::Avx2)) {
        return avx2;
    }
#ifdef __EMSCRIPTEN__
    return differingWords;
#else
    return differingLibrary;
#endif
}
