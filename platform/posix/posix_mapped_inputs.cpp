// SPDX-License-Identifier: GPL-2.0-or-later
// Mapped inputs and the giving back of their pages; apart from the rest of the files
// service, so that the codecs, which give pages back, pull in nothing else of it.
#include "platform/posix/posix_mapped_inputs.h"

#include "platform/files.h"

#include <algorithm>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex mappedInputsLock;
std::vector<std::span<const std::uint8_t>> mappedInputs;

}  // namespace

void addMappedInput(std::span<const std::uint8_t> mapped)
{
    const std::lock_guard lock(mappedInputsLock);
    mappedInputs.push_back(mapped);
}

void removeMappedInput(const std::uint8_t* start)
{
    const std::lock_guard lock(mappedInputsLock);
    std::erase_if(mappedInputs,
                  [&](std::span<const std::uint8_t> mapped) { return mapped.data() == start; });
}

void releaseInputPages(std::span<const std::uint8_t> part)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(part.data());
    const std::uintptr_t from = (begin + page - 1) / page * page;
    const std::uintptr_t to = (begin + part.size()) / page * page;
    if (to <= from)
        return;
    const std::lock_guard lock(mappedInputsLock);
    for (const std::span<const std::uint8_t> mapped : mappedInputs) {
        const auto start = reinterpret_cast<std::uintptr_t>(mapped.data());
        if (from >= start && to <= start + mapped.size()) {
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
            return;
        }
    }
}
