#include "batch/memory_need.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace tevra::batch {

namespace {

// The workspace: the display picture (4), four maps of three doubles (96), the needle and
// rendered pictures (6) and ten image slots (30).
constexpr std::uint64_t kWorkspace = 136;
// Open reads up to ten images into scratch before it copies them.
constexpr std::uint64_t kOpen = 30;
// Iterate's work maps (two of three doubles) and its four terms a pixel.
constexpr std::uint64_t kIterate = 80;
// The surface step: the normal field it copies, the gradients, the Poisson system with its
// multigrid levels, the heights and the encoded files (measured: about 500 bytes a pixel for an
// object that fills the frame, 230 for the Fourier integrator).
constexpr std::uint64_t kSurface = 520;
// Export: 16-bit and float pictures of three channels and their encoded files.
constexpr std::uint64_t kExport = 64;
// The accuracy report: the true normals, the mask, the errors and the error picture.
constexpr std::uint64_t kAccuracy = 48;
constexpr std::uint64_t kReserve = kMemoryReserve;

std::uint64_t Limit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace

std::uint64_t PeakBytesPerPixel(const RunSteps& steps) {
    std::uint64_t step = kOpen;
    if (steps.iterate) step = std::max(step, kIterate);
    if (steps.surface) step = std::max(step, kSurface);
    if (steps.exported) step = std::max(step, kExport);
    if (steps.accuracy) step = std::max(step, kAccuracy);
    return kWorkspace + step;
}

std::uint64_t UsableMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::uint64_t usable = pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) *
                                                           static_cast<std::uint64_t>(pageSize)
                                                     : UINT64_MAX;
    usable = std::min(usable, Limit(RLIMIT_AS));
    usable = std::min(usable, Limit(RLIMIT_DATA));
    return usable;
}

bool RunFitsInMemory(int width, int height, const RunSteps& steps, std::uint64_t usable) {
    if (width <= 0 || height <= 0) return false;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);  // < 2^62
    const std::uint64_t perPixel = PeakBytesPerPixel(steps);
    if (usable < kReserve) return false;
    return pixels <= (usable - kReserve) / perPixel;
}

}  // namespace tevra::batch
