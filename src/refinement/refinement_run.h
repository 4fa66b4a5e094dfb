// One run of the iterative refinement, apart from the command around it: the scratch storage,
// the candidate normals and the iteration step. It reads only its plain inputs and the two maps
// handed to each step; it knows no workspace.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "basics/pixel_map.h"
#include "basics/simd_level.h"
#include "estimation/triple_solve.h"
#include "workspace/input_set.h"
#include "workspace/settings.h"

namespace tevra {

// Where the candidate normals of every pixel and triple come from in each iteration.
enum class CandidateStore {
    Automatic,  // the table when it takes at most an eighth of the memory, else swept where
                // that pays (SweepPays), else recomputing
    Table,      // solved once per run into width × height × t × 3 doubles
    Recompute,  // solved again in every iteration from the per-triple inverses; no table
    Swept,      // solved once per sweep of several iterations (Sweep), into a window of columns
};

// Iterations one sweep runs when memory allows, and the most it may be asked to run.
inline constexpr int kSweepLevels = 8;
inline constexpr int kMostSweepLevels = 8;

// Largest candidate table that Automatic keeps, in bytes: an eighth of the physical memory.
std::uint64_t CandidateTableLimit();
// Most scratch a sweep's own maps and columns may take when its length is chosen, in bytes: a
// quarter of the physical memory (the maps of the iterations it runs grow with the picture).
std::uint64_t SweepLimit();
// Whether Automatic sweeps rather than recomputes: on one or two threads.
bool SweepPays(int threads);

// Most sample scratch one thread may hold, in bytes. It bounds the median weights at about
// 500,000: the median of millions of values per pixel would take hours per iteration, so larger
// weights are refused as scratch that cannot be obtained.
inline constexpr std::int64_t kSampleScratchLimit = std::int64_t{64} << 20;

// The albedo change and the normal change of one iteration, summed columns ascending and rows
// ascending.
struct IterationChanges {
    double albedo = 0.0;
    double normal = 0.0;
};

// The rule's settings and its tolerance. Of the settings the rule reads the four weights: the
// median weights are the times each neighbour's albedo or normal enters the median's sample, the
// mean weights those of the neighbour mean in the blends.
struct RefinementRule {
    double epsilon = 0.0;  // a triple with |det| below it is degenerate; a cosine or a length at
                           // or below it counts as none
    RefinementSettings settings;
};

class RefinementRun {
  public:
    enum class Status { Ready, NoMemory, BadLights };

    // Builds the triple list of the input's lights (at most 16 pairs), obtains the scratch storage
    // and solves every triple's inverse, then (with a table) the candidate normals of every pixel,
    // on `threads` threads. Status NoMemory when the scratch cannot be obtained (or the input has
    // more pairs than slots), BadLights when some triple has |det| < epsilon.
    // Swept (and Automatic without the table) sweeps `sweepLevels` iterations at a time, or with
    // 0 as many as SweepLimit allows up to kSweepLevels; when not even two fit it recomputes.
    RefinementRun(const InputSet& input, const RefinementRule& rule, CandidateStore store,
                  int threads, int sweepLevels = 0);
    ~RefinementRun();
    RefinementRun(const RefinementRun&) = delete;
    RefinementRun& operator=(const RefinementRun&) = delete;

    Status GetStatus() const { return m_status; }
    bool UsesTable() const { return m_table != nullptr; }
    const std::vector<std::array<int, 3>>& Triples() const { return m_triples; }
    // Bytes of scratch storage this run holds.
    std::uint64_t ScratchBytes() const { return m_scratchBytes; }

    // One iteration: every pixel's albedo and normal from the current `albedo` and `normal`
    // (width × height each) into the work maps, the changes (summed while the columns are
    // refined), then the commit, which swaps the work maps with `albedo` and `normal`. Needs
    // Status Ready.
    IterationChanges Step(Vec3Map& albedo, Vec3Map& normal);

    // Most iterations one Sweep runs: 1 when the run does not sweep.
    int SweepLevels() const { return m_sweepLevels; }

    // `levels` iterations (2 .. SweepLevels()) at once, from `albedo` and `normal`, which stay
    // as they are: the candidates of each column are solved once for all of them, and iteration
    // j + 1 follows iteration j two columns behind. changes[j − 1] are the changes of iteration
    // j, summed in the one serial order; TakeLevel brings the maps after iteration j in. Every
    // value is the one that `levels` Steps give.
    void Sweep(int levels, const Vec3Map& albedo, const Vec3Map& normal,
               IterationChanges changes[]);
    // Swaps the maps after iteration `level` of the last Sweep with `albedo` and `normal`. Taking
    // levels in ascending order is allowed; after that only a new Sweep or Step.
    void TakeLevel(int level, Vec3Map& albedo, Vec3Map& normal);

    // True when some pixel had no neighbour inside the picture (a 1 × 1 workspace).
    bool HadLonePixel() const { return m_lonePixel; }

  private:
    static constexpr int kLanes = 4;  // most pixels refined together (kMedianLanes)
    struct Chunk;
    struct Lanes;
    // Rows yBegin .. yEnd − 1 of column x (yBegin a multiple of m_lanes), refined from the maps
    // of the iteration before into the output maps and the column's change terms.
    struct ColumnJob {
        int x = 0;
        int yBegin = 0;
        int yEnd = 0;
        const Vec3* albedo = nullptr;  // whole maps, width × height
        const Vec3* normal = nullptr;
        Vec3* albedoOut = nullptr;
        Vec3* normalOut = nullptr;
        double* terms = nullptr;                // the column's, [y][4] from row 0
        const double* candidates = nullptr;     // the column's part of a table; none: solved
        const std::uint16_t* counts = nullptr;  // the column's candidate counts, [y][component]
    };
    // The whole column x of an ordinary step: from `albedo` and `normal` into the work maps.
    ColumnJob ColumnOf(int x, const Vec3Map& albedo, const Vec3Map& normal);
    struct AlbedoRatios;
    std::int64_t ChunkStride() const;
    void SolveCandidateTable();
    // Groups groupBegin .. groupEnd − 1 of column x into the column's part of a table (`column`,
    // `counts`: laid out as the table's).
    void SolveCandidateColumn(int x, int groupBegin, int groupEnd, double* column,
                              std::uint16_t* counts) const;
    // The job's rows from its input maps into its output maps and change terms, a group of
    // m_lanes pixels at a time: the neighbours, then per albedo channel its sample, median and
    // blend, then the three normal samples, their medians and the blend, then the store.
    void RefineColumn(const ColumnJob& job, Chunk& chunk);
    void FindNeighbours(int x, int y0, Lanes& lanes, Chunk& chunk) const;
    void FormAlbedoRatios(const Lanes& lanes, const Vec3* normal, AlbedoRatios& out) const;
    // The sample parts: the values of each lane's median, counted in count, and the neighbour
    // means (the albedo's limited to 1..255).
    void SampleAlbedo(const Lanes& lanes, int c, const AlbedoRatios& ratios, const Vec3* albedo,
                      Chunk& chunk, int count[], double mean[]) const;
    void SampleNormal(const ColumnJob& job, int y0, const Lanes& lanes, Chunk& chunk,
                      int count[3][kLanes], double means[3][kLanes]) const;
    // The candidate part of the normal samples: the table's or recomputed (ComputeCandidates).
    void FetchCandidates(const ColumnJob& job, int y0, int used, Chunk& chunk,
                         int count[][3]) const;
    // The blend part of the normal: median and mean into each lane's unit normal.
    void BlendNormals(const double medians[3][kLanes], const double means[3][kLanes],
                      const Vec3* normal, Lanes& lanes) const;
    // The change-sum parts: the terms of each pixel, then their sum in the serial order.
    void StoreWithChangeTerms(const ColumnJob& job, const Lanes& lanes);
    void SumFinishedColumns(bool last);
    // Adds a column's terms to the changes in the serial order.
    static void AddColumnTerms(const double* terms, std::size_t height, IterationChanges& into);
    // RefineColumn with the scratch of thread `worker`, and the lone-pixel marks of the threads.
    void RefineOn(const ColumnJob& job, int worker);
    void ClearLonePixels();
    void CollectLonePixels();
    void ComputeCandidates(int x, int y0, int used, double* const out[3], int count[][3]) const;

    // Buffers of a sweep; level 1 is the work maps.
    Vec3Map& LevelAlbedo(int level) { return level == 1 ? m_albedoWork : m_levelAlbedo[level - 2]; }
    Vec3Map& LevelNormal(int level) { return level == 1 ? m_normalWork : m_levelNormal[level - 2]; }
    void ObtainSweep(int levels);

    RefinementRule m_rule;
    Status m_status = Status::NoMemory;
    int m_threads = 1;
    int m_pairs = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::array<int, 3>> m_triples;
    std::vector<LightInverse> m_inverses;
    static constexpr int kMaxLights = 16;
    Vec3 m_lights[kMaxLights];
    const PixelTriple* m_images[kMaxLights] = {};
    // [x][group of m_lanes rows][component][valid candidate][lane], and the counts
    // [x][y][component]
    std::unique_ptr<double[]> m_table;
    std::size_t m_tableElements = 0;
    std::unique_ptr<std::uint16_t[]> m_tableCounts;
    int m_groupsPerColumn = 0;
    Vec3Map m_albedoWork;  // swapped with the updated maps at every commit
    Vec3Map m_normalWork;
    std::unique_ptr<std::atomic<unsigned char>[]> m_columnDone;  // refined in this iteration
    std::mutex m_sumLock;
    int m_summedColumns = 0;  // columns whose terms are in m_changes
    IterationChanges m_changes;
    std::unique_ptr<double[]> m_terms;    // [x][y][4]: three albedo terms, the normal term
    std::unique_ptr<double[]> m_samples;  // per chunk: albedo sample, three normal samples
    std::vector<Chunk> m_chunks;          // each thread's views into m_samples
    std::int64_t m_albedoSampleLength = 0;
    std::int64_t m_normalSampleLength = 0;
    std::uint64_t m_scratchBytes = 0;
    bool m_lonePixel = false;
    // A sweep's maps of iterations 2 .., its candidate columns (a ring of 2 · levels, each laid
    // out as a column of the table) and the change terms of two columns per iteration.
    int m_sweepLevels = 1;
    std::vector<Vec3Map> m_levelAlbedo;
    std::vector<Vec3Map> m_levelNormal;
    std::unique_ptr<double[]> m_ringCandidates;
    std::unique_ptr<std::uint16_t[]> m_ringCounts;
    std::unique_ptr<double[]> m_ringTerms;
    // A sweep's work: what each item does, and the bands finished per iteration and column.
    struct SweepItem {
        enum class Kind : unsigned char { Sum, Candidates, Refine } kind;
        int level;
        int x;
        int band;
    };
    std::vector<SweepItem> m_sweepItems;
    std::unique_ptr<std::atomic<int>[]> m_sweepFinished;
    int m_sweepGroupsPerBand = 1;
    int m_sweepBands = 1;
    SimdLevel m_simd = SimdLevel::Scalar;
    int m_lanes = 1;  // pixels whose medians are estimated together
};

// The stop test after an iteration: the albedo change, or the one before it, below epsilon, or
// both changes more than 0.99 of the ones before (IEEE division: a zero previous change gives an
// infinite ratio, or no number when the change is zero too).
bool ShouldStop(const IterationChanges& now, const IterationChanges& previous, double epsilon);

}  // namespace tevra
