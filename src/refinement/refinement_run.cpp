#include "refinement/refinement_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "basics/page_release.h"
#include "basics/parallel.h"
#include "refinement/candidate_group.h"
#include "refinement/candidate_lanes.h"
#include "refinement/estimate_median.h"
#include "refinement/median_lanes.h"
#include "refinement/normal_rule.h"
#include "refinement/triple_list.h"

namespace tevra {

namespace {

// Marks a candidate that was not formed, a neighbour outside the picture or a ratio that is not
// valid; only values below the validity limit enter a sample.
constexpr double kNoValue = 10000.0;
constexpr double kValidLimit = 1000.0;

// a × b for non-negative sizes, or -1 when the product leaves the range that fits in memory.
std::int64_t SizeProduct(std::int64_t a, std::int64_t b) {
    if (a < 0 || b < 0) return -1;
    if (a != 0 && b > (std::int64_t{1} << 56) / a) return -1;
    return a * b;
}

template <class T>
std::unique_ptr<T[]> Obtain(std::int64_t elements, std::uint64_t& bytes) {
    if (elements < 0) throw std::bad_alloc();
    std::unique_ptr<T[]> block(new T[static_cast<std::size_t>(elements)]);
    bytes += static_cast<std::uint64_t>(elements) * sizeof(T);
    return block;
}

}  // namespace

std::uint64_t CandidateTableLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 256ull << 20;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 8;
}

std::uint64_t SweepLimit() { return CandidateTableLimit() * 2; }

// Measured: a sweep saves an eighth to a quarter of an iteration on one or two threads. On 15
// it saved up to a tenth at n = 10 and cost a tenth at n = 4 and 6; at 12 MP with ten lights
// recomputing took 2-5 % longer than sweeping but 60 % less memory (206 against 529 bytes a
// pixel), as the sweep's maps of its iterations grow with the picture.
bool SweepPays(int threads) { return threads <= 2; }

// The per-light ratios of a group's pixels, all three channels at once, so that the divisions do
// not wait on each other; a ratio that is not valid is written and not counted.
struct RefinementRun::AlbedoRatios {
    double ratio[kMedianLanes][3][kMaxLights];
    bool valid[kMedianLanes][3][kMaxLights];
};

// Each thread's scratch.
struct RefinementRun::Chunk {
    double* albedoSample = nullptr;
    double* normalSample[3] = {};
    AlbedoRatios ratios;
    bool lonePixel = false;
};

RefinementRun::RefinementRun(const InputSet& input, const RefinementRule& rule,
                             CandidateStore store, int threads, int sweepLevels)
    : m_rule(rule),
      m_threads(threads > 0 ? threads : 1),
      m_pairs(input.pairs),
      m_width(input.width),
      m_height(input.height) {
    const std::int64_t pixels = SizeProduct(m_width, m_height);
    if (m_pairs < 0 || m_pairs > kMaxLights || m_pairs > static_cast<int>(input.lights.size()) ||
        m_pairs > static_cast<int>(input.images.size()))
        return;  // never with a set that Open loaded
    for (int s = 0; s < m_pairs; ++s) {
        m_lights[s] = input.lights[s];
        m_images[s] = input.images[s].Data();
    }
    try {
        m_triples = BuildTripleList(m_pairs);
        const std::int64_t t = static_cast<std::int64_t>(m_triples.size());
        // Sample lengths in 64 bits: four neighbours, each written weight times.
        const std::int64_t albedoNeighbours = SizeProduct(4, rule.settings.m_albedoMedianWeight);
        const std::int64_t normalNeighbours = SizeProduct(4, rule.settings.m_normalMedianWeight);
        if (albedoNeighbours < 0 || normalNeighbours < 0) throw std::bad_alloc();
        m_albedoSampleLength = m_pairs + albedoNeighbours;
        m_normalSampleLength = t + normalNeighbours;
        const std::int64_t perChunk = m_albedoSampleLength + 3 * m_normalSampleLength;
        const std::int64_t limit = kSampleScratchLimit / static_cast<std::int64_t>(sizeof(double));
        if (perChunk > limit) throw std::bad_alloc();
        // Pixels are estimated kMedianLanes at a time with AVX2 when their samples fit in the
        // same bound; otherwise one at a time.
        m_simd = ActiveSimdLevel();
        m_lanes = m_simd >= SimdLevel::Avx2 && perChunk <= limit / kMedianLanes ? kMedianLanes : 1;

        m_inverses.resize(m_triples.size());
        // The table holds whole groups of lanes: columns are padded to a multiple of m_lanes.
        m_groupsPerColumn = (m_height + m_lanes - 1) / m_lanes;
        const std::int64_t tableElements =
            SizeProduct(SizeProduct(SizeProduct(m_width, m_groupsPerColumn), m_lanes * t), 3);
        if (tableElements < 0) throw std::bad_alloc();
        const std::uint64_t tableBytes =
            static_cast<std::uint64_t>(tableElements) * sizeof(double) +
            static_cast<std::uint64_t>(pixels) * 3 * sizeof(std::uint16_t);
        const auto obtainTable = [&] {
            m_table = Obtain<double>(tableElements, m_scratchBytes);
            m_tableElements = static_cast<std::size_t>(tableElements);
            m_tableCounts = Obtain<std::uint16_t>(SizeProduct(pixels, 3), m_scratchBytes);
        };
        if (t > 0 && store == CandidateStore::Table) obtainTable();
        if (t > 0 && store == CandidateStore::Automatic && tableBytes <= CandidateTableLimit()) {
            // Without the table the same candidates are recomputed: slower, but no refusal.
            try {
                obtainTable();
            } catch (const std::bad_alloc&) {
                m_table.reset();
            }
        }
        m_albedoWork.Allocate(m_width, m_height);
        m_normalWork.Allocate(m_width, m_height);
        m_scratchBytes += 2 * static_cast<std::uint64_t>(pixels) * sizeof(Vec3);
        if (t > 0 && !m_table &&
            (store == CandidateStore::Swept ||
             (store == CandidateStore::Automatic && SweepPays(m_threads))))
            ObtainSweep(sweepLevels);
        m_columnDone = std::make_unique<std::atomic<unsigned char>[]>(
            static_cast<std::size_t>(m_width > 0 ? m_width : 0));
        m_terms = Obtain<double>(SizeProduct(pixels, 4), m_scratchBytes);
        m_samples = Obtain<double>(SizeProduct(ChunkStride(), m_threads), m_scratchBytes);
        // Obtained once, so that no iteration allocates.
        m_chunks.resize(static_cast<std::size_t>(m_threads));
        for (int i = 0; i < m_threads; ++i) {
            double* base = m_samples.get() + ChunkStride() * i;
            m_chunks[i].albedoSample = base;
            for (int q = 0; q < 3; ++q)
                m_chunks[i].normalSample[q] =
                    base + m_lanes * (m_albedoSampleLength + q * m_normalSampleLength);
        }
    } catch (const std::bad_alloc&) {
        m_status = Status::NoMemory;
        return;
    }

    // The lights do not depend on the pixel: every triple is tested once, before any pixel.
    for (std::size_t k = 0; k < m_triples.size(); ++k) {
        const auto& [i, j, l] = m_triples[k];
        if (!InvertLightTriple(m_lights[i], m_lights[j], m_lights[l], rule.epsilon,
                               m_inverses[k])) {
            m_status = Status::BadLights;
            return;
        }
    }
    if (m_table) SolveCandidateTable();
    m_status = Status::Ready;
}

RefinementRun::~RefinementRun() {
    // Giving a large table back to the system takes tens of milliseconds: a thread of its own
    // does it while the command goes on. Without a thread it is given back here.
    constexpr std::uint64_t kReleaseAside = std::uint64_t{64} << 20;
    if (m_table && m_scratchBytes >= kReleaseAside) {
        try {
            std::thread([table = std::move(m_table), bytes = m_tableElements * sizeof(double)] {
                GiveBackPages(table.get(), bytes);
            }).detach();
        } catch (const std::system_error&) {
        }
    }
}

// Doubles between the sample buffers of two threads: whole cache lines apart, so that no two
// threads ever write into the same line.
std::int64_t RefinementRun::ChunkStride() const {
    constexpr std::int64_t kLine = 16;  // two 64-byte lines of doubles
    const std::int64_t used = m_lanes * (m_albedoSampleLength + 3 * m_normalSampleLength);
    return (used + kLine - 1) / kLine * kLine + kLine;
}

// The candidate normals of pixels y0 .. y0 + used − 1 of column x in triple order, component by
// component: lane l's q components below the validity limit go to out[q][i · m_lanes + l],
// count[l][q] of them.
void RefinementRun::ComputeCandidates(int x, int y0, int used, double* const out[3],
                                      int count[][3]) const {
    const std::size_t first = static_cast<std::size_t>(x) * m_height + y0;
    const PixelTriple* images[kMaxLights];
    for (int s = 0; s < m_pairs; ++s) images[s] = m_images[s] + first;
    const TripleSet set{m_triples.data(), m_inverses.data(), m_triples.size()};
    SolveCandidateGroup(set, images, used, m_lanes, m_rule.epsilon, kNoValue, kValidLimit, m_simd,
                        out, count);
}

// The table keeps, for every group of m_lanes pixels of a column and every component, the
// valid candidates of each pixel in triple order, packed at the front and interleaved as the
// samples are (value i of lane l at i · m_lanes + l), and their counts: an iteration then copies
// a group's candidates into its samples as one block.
void RefinementRun::SolveCandidateTable() {
    static_assert(kCandidateLanes == kMedianLanes, "a group of the table is one set of lanes");
    const std::size_t columnDoubles =
        static_cast<std::size_t>(m_groupsPerColumn) * 3 * m_triples.size() * m_lanes;
    ParallelFor(0, m_width, m_threads, [&](int x) {
        SolveCandidateColumn(x, 0, m_groupsPerColumn, m_table.get() + x * columnDoubles,
                             m_tableCounts.get() + static_cast<std::size_t>(x) * m_height * 3);
    });
}

void RefinementRun::SolveCandidateColumn(int x, int groupBegin, int groupEnd, double* column,
                                         std::uint16_t* counts) const {
    const std::size_t t = m_triples.size();
    const int G = m_lanes;
    for (int group = groupBegin; group < groupEnd; ++group) {
        const int y0 = group * G;
        const int used = std::min(G, m_height - y0);
        double* block = column + static_cast<std::size_t>(group) * 3 * t * G;
        // Lanes past the column's end are black, form no candidate and are not stored.
        int length[kMedianLanes][3];
        double* const out[3] = {block, block + t * G, block + 2 * t * G};
        ComputeCandidates(x, y0, used, out, length);
        for (int l = 0; l < G; ++l) {
            // The unused places are written too, so that a block copy reads no fresh memory.
            for (int q = 0; q < 3; ++q) {
                const std::size_t stored = l < used ? static_cast<std::size_t>(length[l][q]) : 0;
                for (std::size_t k = stored; k < t; ++k) block[(q * t + k) * G + l] = 0.0;
                if (l < used)
                    counts[static_cast<std::size_t>(y0 + l) * 3 + q] =
                        static_cast<std::uint16_t>(stored);
            }
        }
    }
}

// The steps of RefineColumn are inlined into it: they are one loop body, split for reading.
// GCC 12 also takes a step whose stores it has rewritten to address arithmetic for a pure
// function and drops the call, so they must not stay calls.
#define TEVRA_GROUP_STEP [[gnu::always_inline]] inline

// Pixels y0 .. y0 + used − 1 of column x, estimated together one per lane (their samples are
// interleaved: value i of lane l at i · m_lanes + l), and their refined values.
struct RefinementRun::Lanes {
    static_assert(kLanes == kMedianLanes, "the lanes of a group are the medians' lanes");
    struct Pixel {
        std::size_t index;
        bool inside[4];  // neighbours in the order left, right, up, down
        std::size_t neighbour[4];
        int insideCount;
        double meanScale;
    };
    int used = 0;
    Pixel pixel[kMedianLanes];
    Vec3 albedo[kMedianLanes];
    Vec3 normal[kMedianLanes];

    // The neighbour mean of a sum as NeighbourMean forms it; dividing by 2 or 4 is exactly
    // multiplying by 0.5 or 0.25.
    static double Mean(const Pixel& a, double sum) {
        if (a.meanScale != 0.0) return sum * a.meanScale;
        return a.insideCount > 0 ? sum / a.insideCount : 0.0;
    }
};

TEVRA_GROUP_STEP void RefinementRun::FindNeighbours(int x, int y0, Lanes& lanes,
                                                    Chunk& chunk) const {
    lanes.used = std::min(m_lanes, m_height - y0);
    for (int l = 0; l < lanes.used; ++l) {
        Lanes::Pixel& a = lanes.pixel[l];
        const int y = y0 + l;
        a.index = static_cast<std::size_t>(x) * m_height + y;
        a.inside[0] = x > 0;
        a.inside[1] = x + 1 < m_width;
        a.inside[2] = y > 0;
        a.inside[3] = y + 1 < m_height;
        a.neighbour[0] = a.index - m_height;
        a.neighbour[1] = a.index + m_height;
        a.neighbour[2] = a.index - 1;
        a.neighbour[3] = a.index + 1;
        a.insideCount = a.inside[0] + a.inside[1] + a.inside[2] + a.inside[3];
        if (a.insideCount == 0) chunk.lonePixel = true;
        a.meanScale = a.insideCount == 4 ? 0.25 : a.insideCount == 2 ? 0.5 : 0.0;
    }
}

TEVRA_GROUP_STEP void RefinementRun::FormAlbedoRatios(const Lanes& lanes, const Vec3* normal,
                                                      AlbedoRatios& out) const {
    const double epsilon = m_rule.epsilon;
    for (int l = 0; l < lanes.used; ++l) {
        const Vec3& current = normal[lanes.pixel[l].index];
        for (int s = 0; s < m_pairs; ++s) {
            const Vec3& light = m_lights[s];
            const double cosine = Dot(light, current);
            const bool lit = cosine > epsilon;
            const double divisor = lit ? cosine : 1.0;
            const PixelTriple& p = m_images[s][lanes.pixel[l].index];
            for (int c = 0; c < 3; ++c) {
                const double r = p[c] / divisor;
                out.ratio[l][c][s] = r;
                out.valid[l][c][s] = lit & (r > 1.0) & (r < 255.0);
            }
        }
    }
}

namespace {

// Writes a neighbour's value into a sample of stride G at position `length`: for weight 1 once,
// counted when valid; otherwise `weight` times when valid.
inline void AddNeighbour(double* sample, std::int64_t& length, int G, int weight, double value) {
    if (weight == 1) {
        sample[length * G] = value;
        length += value < kValidLimit;
    } else if (value < kValidLimit) {
        for (int r = 0; r < weight; ++r) sample[length++ * G] = value;
    }
}

}  // namespace

TEVRA_GROUP_STEP void RefinementRun::SampleAlbedo(const Lanes& lanes, int c,
                                                  const AlbedoRatios& ratios, const Vec3* albedo,
                                                  Chunk& chunk, int count[], double mean[]) const {
    const int G = m_lanes;
    const int weight = m_rule.settings.m_albedoMedianWeight;
    for (int l = 0; l < lanes.used; ++l) {
        const Lanes::Pixel& a = lanes.pixel[l];
        double* sample = chunk.albedoSample + l;
        std::int64_t length = 0;
        for (int s = 0; s < m_pairs; ++s) {
            sample[length * G] = ratios.ratio[l][c][s];
            length += ratios.valid[l][c][s];
        }
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) {
            if (!a.inside[i]) continue;
            const double value = albedo[a.neighbour[i]][c];
            sum += value;
            AddNeighbour(sample, length, G, weight, value);
        }
        count[l] = static_cast<int>(length);
        mean[l] = Lanes::Mean(a, sum);
        if (mean[l] < 1.0)
            mean[l] = 1.0;
        else if (mean[l] > 255.0)
            mean[l] = 255.0;
    }
}

// The group's candidates into the normal samples, from the table or solved again, with each
// lane's count per component.
TEVRA_GROUP_STEP void RefinementRun::FetchCandidates(const ColumnJob& job, int y0, int used,
                                                     Chunk& chunk, int count[][3]) const {
    if (!job.candidates) {
        ComputeCandidates(job.x, y0, used, chunk.normalSample, count);
        return;
    }
    const std::size_t t = m_triples.size();
    const int G = m_lanes;
    const double* block = job.candidates + static_cast<std::size_t>(y0 / G) * 3 * t * G;
    std::size_t rows[3] = {0, 0, 0};
    for (int l = 0; l < used; ++l) {
        const std::uint16_t* stored = job.counts + static_cast<std::size_t>(y0 + l) * 3;
        for (int q = 0; q < 3; ++q) {
            count[l][q] = stored[q];
            rows[q] = std::max<std::size_t>(rows[q], stored[q]);
        }
    }
    for (int q = 0; q < 3; ++q)
        std::memcpy(chunk.normalSample[q], block + q * t * G, rows[q] * G * sizeof(double));
}

TEVRA_GROUP_STEP void RefinementRun::SampleNormal(const ColumnJob& job, int y0, const Lanes& lanes,
                                                  Chunk& chunk, int count[3][kMedianLanes],
                                                  double means[3][kMedianLanes]) const {
    const int G = m_lanes;
    const int weight = m_rule.settings.m_normalMedianWeight;
    // The candidates first, then the neighbours.
    int candidates[kMedianLanes][3];
    FetchCandidates(job, y0, lanes.used, chunk, candidates);
    const Vec3* normal = job.normal;
    for (int l = 0; l < lanes.used; ++l) {
        const Lanes::Pixel& a = lanes.pixel[l];
        for (int q = 0; q < 3; ++q) {
            double* sample = chunk.normalSample[q] + l;
            std::int64_t k = candidates[l][q];
            double sum = 0.0;
            for (int i = 0; i < 4; ++i) {
                if (!a.inside[i]) continue;
                const double value = normal[a.neighbour[i]][q];
                sum += value;
                AddNeighbour(sample, k, G, weight, value);
            }
            count[q][l] = static_cast<int>(k);
            means[q][l] = Lanes::Mean(a, sum);
        }
    }
}

TEVRA_GROUP_STEP void RefinementRun::BlendNormals(const double medians[3][kMedianLanes],
                                                  const double means[3][kMedianLanes],
                                                  const Vec3* normal, Lanes& lanes) const {
    for (int l = 0; l < lanes.used; ++l) {
        const Vec3& current = normal[lanes.pixel[l].index];
        const bool meanIsZero = means[0][l] == 0.0 && means[1][l] == 0.0 && means[2][l] == 0.0;
        double blend[3];
        for (int q = 0; q < 3; ++q)
            blend[q] = BlendNormalComponent(medians[q][l], means[q][l],
                                            m_rule.settings.m_normalMeanWeight, meanIsZero);
        lanes.normal[l] = FinishNormal(blend, current, m_rule.epsilon);
    }
}

// Stores the group's refined values in the work maps with their change terms (three albedo
// terms, the normal term), before anything is committed.
TEVRA_GROUP_STEP void RefinementRun::StoreWithChangeTerms(const ColumnJob& job,
                                                          const Lanes& lanes) {
    const std::size_t columnStart = static_cast<std::size_t>(job.x) * m_height;
    for (int l = 0; l < lanes.used; ++l) {
        const std::size_t pixel = lanes.pixel[l].index;
        const Vec3& albedoOut = lanes.albedo[l];
        const Vec3& normalOut = lanes.normal[l];
        job.albedoOut[pixel] = albedoOut;
        job.normalOut[pixel] = normalOut;
        double* terms = job.terms + (pixel - columnStart) * 4;
        const Vec3& albedoBefore = job.albedo[pixel];
        const Vec3& current = job.normal[pixel];
        for (int c = 0; c < 3; ++c) terms[c] = std::fabs(albedoBefore[c] - albedoOut[c]);
        terms[3] = 1.0 - Dot(current, normalOut);
    }
}

// Lanes past the column's end hold empty samples and are not written.
void RefinementRun::RefineColumn(const ColumnJob& job, Chunk& chunk) {
    const int G = m_lanes;
    const int x = job.x;
    const Vec3* albedo = job.albedo;
    const Vec3* normal = job.normal;
    for (int y0 = job.yBegin; y0 < job.yEnd; y0 += G) {
        Lanes lanes;
        FindNeighbours(x, y0, lanes, chunk);

        // The albedo, channel by channel through the one sample buffer.
        FormAlbedoRatios(lanes, normal, chunk.ratios);
        for (int c = 0; c < 3; ++c) {
            int count[kMedianLanes] = {};
            double mean[kMedianLanes];
            SampleAlbedo(lanes, c, chunk.ratios, albedo, chunk, count, mean);
            double median[kMedianLanes];
            EstimateMediansAcross(chunk.albedoSample, count, G, 0.0, 256.0, m_simd, median);
            for (int l = 0; l < lanes.used; ++l) {
                if (median[l] < 1.0 || median[l] > 255.0) median[l] = mean[l];
                lanes.albedo[l][c] =
                    BlendAlbedo(median[l], mean[l], m_rule.settings.m_albedoMeanWeight);
            }
        }

        // The normal: the three component samples, their medians, the blend.
        int count[3][kMedianLanes] = {};
        double means[3][kMedianLanes];
        SampleNormal(job, y0, lanes, chunk, count, means);
        double medians[3][kMedianLanes];
        for (int q = 0; q < 3; ++q)
            EstimateMediansAcross(chunk.normalSample[q], count[q], G, -1.0, 1.0, m_simd,
                                  medians[q]);
        BlendNormals(medians, means, normal, lanes);

        StoreWithChangeTerms(job, lanes);
    }
}

// The changes are summed in the one serial order, columns ascending and rows ascending, while
// the columns are still being refined: whichever thread finds the summing free adds every
// finished column that is next in order. `last` sums the rest once every column is done.
void RefinementRun::SumFinishedColumns(bool last) {
    std::unique_lock<std::mutex> lock(m_sumLock, std::defer_lock);
    if (last)
        lock.lock();
    else if (!lock.try_lock())
        return;
    const std::size_t height = static_cast<std::size_t>(m_height);
    while (
        m_summedColumns < m_width &&
        m_columnDone[static_cast<std::size_t>(m_summedColumns)].load(std::memory_order_acquire)) {
        AddColumnTerms(m_terms.get() + static_cast<std::size_t>(m_summedColumns) * height * 4,
                       height, m_changes);
        ++m_summedColumns;
    }
}

void RefinementRun::RefineOn(const ColumnJob& job, int worker) {
    RefineColumn(job, m_chunks[static_cast<std::size_t>(worker)]);
}

void RefinementRun::ClearLonePixels() {
    for (Chunk& c : m_chunks) c.lonePixel = false;
}

void RefinementRun::CollectLonePixels() {
    for (const Chunk& c : m_chunks) m_lonePixel = m_lonePixel || c.lonePixel;
}

RefinementRun::ColumnJob RefinementRun::ColumnOf(int x, const Vec3Map& albedo,
                                                 const Vec3Map& normal) {
    ColumnJob job;
    job.x = x;
    job.yEnd = m_height;
    job.albedo = albedo.Data();
    job.normal = normal.Data();
    job.albedoOut = m_albedoWork.Data();
    job.normalOut = m_normalWork.Data();
    const std::size_t columnStart = static_cast<std::size_t>(x) * m_height;
    job.terms = m_terms.get() + columnStart * 4;
    if (m_table) {
        job.candidates = m_table.get() + static_cast<std::size_t>(x) * m_groupsPerColumn * 3 *
                                             m_triples.size() * m_lanes;
        job.counts = m_tableCounts.get() + columnStart * 3;
    }
    return job;
}

IterationChanges RefinementRun::Step(Vec3Map& albedo, Vec3Map& normal) {
    m_changes = IterationChanges{};
    m_summedColumns = 0;
    for (int x = 0; x < m_width; ++x)
        m_columnDone[static_cast<std::size_t>(x)].store(0, std::memory_order_relaxed);
    ClearLonePixels();
    // Columns go to whichever thread is free; which one refines a column does not change its
    // result.
    ParallelForDynamic(0, m_width, m_threads, [&](int x, int worker) {
        RefineOn(ColumnOf(x, albedo, normal), worker);
        m_columnDone[static_cast<std::size_t>(x)].store(1, std::memory_order_release);
        SumFinishedColumns(false);
    });
    CollectLonePixels();
    SumFinishedColumns(true);

    // The commit: the work maps become the updated maps, and the old updated maps the work maps
    // of the next iteration (every pixel of them is written before it is read).
    std::swap(albedo, m_albedoWork);
    std::swap(normal, m_normalWork);
    const IterationChanges changes = m_changes;
    return changes;
}

}  // namespace tevra
