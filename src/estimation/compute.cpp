#include "estimation/compute.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "basics/parallel.h"
#include "basics/simd_level.h"
#include "estimation/median_triple.h"

namespace tevra {

namespace {

constexpr std::int64_t kNoFailure = std::numeric_limits<std::int64_t>::max();

// The first pixel of one column that failed, as its row-major visiting index.
struct ColumnFailure {
    std::int64_t index = kNoFailure;
    PixelOutcome outcome = PixelOutcome::Done;
};

// Puts (0, 0, 1) and 0 on every pixel whose row-major visiting index (y · width + x) is at
// least `from`: what a pixel holds when the command never reached it.
void ResetFrom(Vec3Map& normal, Vec3Map& albedo, int width, int height, std::int64_t from) {
    for (int x = 0; x < width; ++x) {
        // Row of the first pixel of this column that is at or after `from`.
        const std::int64_t rowsBefore = from / width;
        const std::int64_t firstRow = rowsBefore + (x < from % width ? 1 : 0);
        for (std::int64_t y = firstRow; y < height; ++y) {
            normal[x][y] = Vec3{{0.0, 0.0, 1.0}};
            albedo[x][y] = Vec3{};
        }
    }
}

}  // namespace

ComputeStatus RunCompute(const InputSet& input, const ComputeSettings& settings, Vec3Map& normal,
                         Vec3Map& albedo) {
    const int n = input.pairs;
    const int width = input.width;
    const int height = input.height;
    const int slots = static_cast<int>(std::min(input.lights.size(), input.images.size()));

    // Scratch storage of the run: the light inverses and the first failure of each column. Columns
    // are the unit of work because the maps are stored column by column; each column only writes
    // its own pixels, so any thread count gives the same maps.
    const bool countFits = n >= 0 && n <= slots && n <= kMaxMeasurements;
    TripleInverseTable inverses;
    std::vector<ColumnFailure> failures;
    try {
        inverses.Build(input.lights.data(), countFits ? n : 0, settings.epsilon);
        failures.assign(static_cast<std::size_t>(width), ColumnFailure{});
    } catch (const std::bad_alloc&) {
        ResetFrom(normal, albedo, width, height, 0);
        return ComputeStatus::NoMemory;
    }

    std::int64_t firstFailure = kNoFailure;
    PixelOutcome failure = PixelOutcome::Done;
    if (!countFits) {
        // More pairs than slots cannot come from Open; the sort guard stops at the first pixel.
        firstFailure = 0;
        failure = PixelOutcome::SortFault;
    } else {
        MedianTripleSetup setup;
        setup.n = n;
        setup.first = MedianTripleFirst(n);
        setup.epsilon = settings.epsilon;
        setup.lights = input.lights.data();
        setup.inverses = &inverses;
        setup.level = ActiveSimdLevel();

        const auto estimateColumn = [&](int x) {
            const auto column = static_cast<std::size_t>(x);
            const PixelTriple* images[kMaxMeasurements];
            for (int i = 0; i < n; ++i) images[i] = input.images[static_cast<std::size_t>(i)][x];
            Vec3* normals = normal[x];
            Vec3* albedos = albedo[x];
            for (int y = 0; y < height; y += kMedianTripleBatch) {
                const int count = std::min(kMedianTripleBatch, height - y);
                PixelOutcome outcome = PixelOutcome::Done;
                const int done =
                    EstimateMedianTriples(images, count, setup, normals + y, albedos + y, outcome);
                for (int i = 0; i < n; ++i) images[i] += count;
                if (done < count) {
                    // Later pixels of this column come after it in visiting order as well.
                    failures[column] = {static_cast<std::int64_t>(y + done) * width + x, outcome};
                    break;
                }
            }
        };
        // Columns are handed out one at a time: black columns cost next to nothing, and a
        // thread that the system holds back must not hold up a fixed share of the picture.
        ParallelForDynamic(0, width, settings.threads, [&](int x, int) { estimateColumn(x); });
        for (const ColumnFailure& f : failures)
            if (f.index < firstFailure) {
                firstFailure = f.index;
                failure = f.outcome;
            }
    }

    if (firstFailure == kNoFailure) return ComputeStatus::Done;
    // Leave the maps as a serial run stopping at that pixel would: the pixels visited before it
    // keep their new values, it and all later ones the start values.
    ResetFrom(normal, albedo, width, height, firstFailure);
    return failure == PixelOutcome::DegenerateLights ? ComputeStatus::BadLights
                                                     : ComputeStatus::Bug;
}

}  // namespace tevra
