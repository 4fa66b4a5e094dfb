/*
 * Shrinks the block to its whole pages and drops them in steps of 8 MiB.
 */
#include "basics/page_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace tevra {

void GiveBackPages(void* block, std::size_t bytes) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    constexpr std::uintptr_t kStep = std::uintptr_t{8} << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    // Rounding inward spares partly covered pages: with 4096-byte pages, 5000 to 13000 releases
    // 8192 to 12288.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    for (std::uintptr_t at = first; at < end; at += kStep)
        ::madvise(reinterpret_cast<void*>(at), std::min(kStep, end - at), MADV_DONTNEED);
}

}  // namespace tevra
