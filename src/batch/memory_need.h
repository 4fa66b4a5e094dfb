// Whether a run at a picture size fits in memory, decided before anything is allocated.
#pragma once

#include <cstdint>

namespace tevra::batch {

// What a run does besides Open, Compute and the Save series.
struct RunSteps {
    bool iterate = true;
    bool surface = false;   // a height map or mesh
    bool exported = false;  // --export
    bool accuracy = false;  // --ground-truth
};

// The program, its libraries and the system's share, kept free.
inline constexpr std::uint64_t kMemoryReserve = std::uint64_t{256} << 20;
// A wide run's own maps a pixel besides the workspace and the measurements: the estimate and
// its copy, the refined maps and the refinement's data terms.
inline constexpr std::uint64_t kWideBytesPerPixel = 320;

// Bytes per pixel that a run holds at its peak, without the candidate table of Iterate (which is
// only kept where it fits): the workspace throughout, plus the largest of the steps' own
// buffers.
std::uint64_t PeakBytesPerPixel(const RunSteps& steps);

// The memory a run may count on: the physical memory, or less when the process is limited
// (address space or data segment).
std::uint64_t UsableMemoryBytes();

// Whether width × height pictures fit: their peak, with a reserve for the program and the
// system, is not above usable bytes.
bool RunFitsInMemory(int width, int height, const RunSteps& steps, std::uint64_t usable);

}  // namespace tevra::batch
