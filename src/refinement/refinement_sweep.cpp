// Several iterations in one pass over the columns. Without the table the candidate normals of a
// pixel are as costly as a third of its iteration; a sweep solves them once for all its
// iterations. Iteration j + 1 refines column x − 2 while iteration j refines column x, so that
// every value it reads is final.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "basics/parallel.h"
#include "refinement/refinement_run.h"

namespace tevra {

namespace {

// Steps between an iteration's column and the next iteration's: at least 2, as a column reads
// its right neighbour in the iteration before. More did not make the waits shorter.
constexpr int kSkew = 2;

// Ring places per iteration for the change terms, and columns of candidates in the ring: enough
// that a place is free some steps before it is written again.
constexpr int kTermSlots = 2 * kSkew;
int CandidateSlots(int levels) { return kSkew * (levels + 1) + 1; }

// Threads of a sweep: no more than processors, since an item whose thread the system has put
// aside holds up all that wait for it.
int SweepWorkers(int threads) { return std::max(1, std::min(threads, ResolveThreadCount(0))); }

}  // namespace

void RefinementRun::AddColumnTerms(const double* terms, std::size_t height,
                                   IterationChanges& into) {
    for (std::size_t y = 0; y < height; ++y, terms += 4) {
        into.albedo += terms[0];
        into.albedo += terms[1];
        into.albedo += terms[2];
        into.normal += terms[3];
    }
}

void RefinementRun::ObtainSweep(int requested) {
    const bool bounded = requested <= 0;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(m_width) * static_cast<std::uint64_t>(m_height);
    const std::uint64_t height = static_cast<std::uint64_t>(m_height);
    const std::uint64_t columnDoubles =
        static_cast<std::uint64_t>(m_groupsPerColumn) * 3 * m_triples.size() * m_lanes;
    for (int levels = bounded ? kSweepLevels : std::min(requested, kMostSweepLevels); levels >= 2;
         --levels) {
        const std::uint64_t ring = static_cast<std::uint64_t>(CandidateSlots(levels));
        const std::uint64_t termSlots = static_cast<std::uint64_t>(kTermSlots) * levels;
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(levels - 1) * 2 * pixels * sizeof(Vec3) +
            ring * (columnDoubles * sizeof(double) + height * 3 * sizeof(std::uint16_t)) +
            termSlots * height * 4 * sizeof(double);
        if (bounded && bytes > SweepLimit()) continue;
        try {
            std::vector<Vec3Map> albedo(static_cast<std::size_t>(levels - 1));
            std::vector<Vec3Map> normal(static_cast<std::size_t>(levels - 1));
            for (int i = 0; i < levels - 1; ++i) {
                albedo[i].Allocate(m_width, m_height);
                normal[i].Allocate(m_width, m_height);
            }
            auto candidates = std::make_unique<double[]>(ring * columnDoubles);
            auto counts = std::make_unique<std::uint16_t[]>(ring * height * 3);
            auto terms = std::make_unique<double[]>(termSlots * height * 4);
            // A column in bands, so that the columns in flight keep every thread busy.
            const int bands = std::clamp((4 * SweepWorkers(m_threads) + levels) / (levels + 1), 1,
                                         std::max(1, m_groupsPerColumn));
            const int groupsPerBand = (m_groupsPerColumn + bands - 1) / bands;
            const int bandCount =
                groupsPerBand > 0 ? (m_groupsPerColumn + groupsPerBand - 1) / groupsPerBand : 0;
            std::vector<SweepItem> items;
            items.reserve(static_cast<std::size_t>(m_width) *
                          static_cast<std::size_t>((levels + 1) * bandCount + levels));
            auto finished = std::make_unique<std::atomic<int>[]>(
                static_cast<std::size_t>(levels + 1) * static_cast<std::size_t>(m_width));
            m_sweepItems = std::move(items);
            m_sweepFinished = std::move(finished);
            m_sweepGroupsPerBand = groupsPerBand;
            m_sweepBands = bandCount;
            m_levelAlbedo = std::move(albedo);
            m_levelNormal = std::move(normal);
            m_ringCandidates = std::move(candidates);
            m_ringCounts = std::move(counts);
            m_ringTerms = std::move(terms);
            m_scratchBytes += bytes;
            m_sweepLevels = levels;
            return;
        } catch (const std::bad_alloc&) {
            // Fewer iterations per sweep need less.
        }
    }
}

namespace {

// What a waiting thread of a sweep sleeps on. An item's reads are usually done by the time it is
// taken, or within microseconds, so a wait spins a little first; past that it sleeps in the
// kernel until some item finishes, rather than keeping a processor that the thread it waits for
// (put aside by a busy machine) may need.
class SweepProgress {
  public:
    // After an item's results are published: wakes the sleepers, if any, to look again.
    void Finished() {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_seq_cst) == 0) return;
        m_epoch.fetch_add(1, std::memory_order_seq_cst);
        m_epoch.notify_all();
    }

    template <class Ready>
    void WaitUntil(const Ready& ready) {
        for (int spin = 0; spin < kSpins; ++spin) {
            if (ready()) return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        for (;;) {
            const std::uint32_t seen = m_epoch.load(std::memory_order_seq_cst);
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            // Either this sees the item's results, or its Finished sees the sleeper.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            const bool now = ready();
            if (!now) m_epoch.wait(seen, std::memory_order_seq_cst);
            m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
            if (now || ready()) return;
        }
    }

  private:
    static constexpr int kSpins = 1000;  // some microseconds
    std::atomic<std::uint32_t> m_epoch{0};
    std::atomic<int> m_sleepers{0};
};

}  // namespace

// The items (a column's candidates, a band of a column of one iteration, the sum of a column's
// terms) are listed in the order of steps: step s solves column s + kSkew, refines column
// s − kSkew · (j − 1) of iteration j and sums that iteration's column refined kSkew − 1 steps
// before. Threads take them in that order and wait for what each reads, which is always in an
// earlier step, so one thread needs no waiting and many never wait on an item not running.
void RefinementRun::Sweep(int levels, const Vec3Map& albedo, const Vec3Map& normal,
                          IterationChanges changes[]) {
    const int L = std::clamp(levels, 1, m_sweepLevels);
    const int W = m_width;
    const Vec3* inAlbedo[kMostSweepLevels + 1];
    const Vec3* inNormal[kMostSweepLevels + 1];
    Vec3* outAlbedo[kMostSweepLevels + 1] = {};
    Vec3* outNormal[kMostSweepLevels + 1] = {};
    inAlbedo[0] = albedo.Data();
    inNormal[0] = normal.Data();
    for (int j = 1; j <= L; ++j) {
        inAlbedo[j] = outAlbedo[j] = LevelAlbedo(j).Data();
        inNormal[j] = outNormal[j] = LevelNormal(j).Data();
        changes[j - 1] = IterationChanges{};
    }
    const std::size_t height = static_cast<std::size_t>(m_height);
    const std::size_t columnDoubles =
        static_cast<std::size_t>(m_groupsPerColumn) * 3 * m_triples.size() * m_lanes;
    const int ring = CandidateSlots(m_sweepLevels);
    const auto candidates = [&](int x) {
        return m_ringCandidates.get() + static_cast<std::size_t>(x % ring) * columnDoubles;
    };
    const auto counts = [&](int x) {
        return m_ringCounts.get() + static_cast<std::size_t>(x % ring) * height * 3;
    };
    const auto terms = [&](int level, int x) {
        const int slot = (level - 1) * kTermSlots + x % kTermSlots;
        return m_ringTerms.get() + static_cast<std::size_t>(slot) * height * 4;
    };

    const int groupsPerBand = m_sweepGroupsPerBand;
    const int bandCount = m_sweepBands;
    using Kind = SweepItem::Kind;
    std::vector<SweepItem>& items = m_sweepItems;  // within the capacity obtained for it
    items.clear();
    const int lastSum = W - 1 + kSkew * (L - 1) + kSkew - 1;
    for (int s = -kSkew; s <= lastSum; ++s) {
        for (int j = 1; j <= L; ++j) {
            const int x = s - kSkew * (j - 1) - (kSkew - 1);
            if (x >= 0 && x < W) items.push_back({Kind::Sum, j, x, 0});
        }
        // Band by band, so that threads side by side do not all solve candidates at once (they
        // share the divider of a core).
        for (int band = 0; band < bandCount; ++band) {
            if (s + kSkew < W) items.push_back({Kind::Candidates, 0, s + kSkew, band});
            for (int j = 1; j <= L; ++j) {
                const int x = s - kSkew * (j - 1);
                if (x >= 0 && x < W) items.push_back({Kind::Refine, j, x, band});
            }
        }
    }

    // Bands finished per column: [level][x], level 0 the candidates; columns summed per level.
    const std::size_t columns = static_cast<std::size_t>(W);
    std::atomic<int>* finished = m_sweepFinished.get();
    for (std::size_t i = 0; i < static_cast<std::size_t>(L + 1) * columns; ++i)
        finished[i].store(0, std::memory_order_relaxed);
    std::atomic<int> summed[kMostSweepLevels + 1] = {};
    const auto done = [&](int level, int x) {
        return finished[static_cast<std::size_t>(level) * columns + x].load(
                   std::memory_order_acquire) == bandCount;
    };
    const auto columnDone = [&](int level, int x) { return x < 0 || x >= W || done(level, x); };
    SweepProgress progress;
    ClearLonePixels();
    ParallelForDynamic(
        0, static_cast<int>(items.size()), SweepWorkers(m_threads), [&](int i, int worker) {
            const SweepItem& item = items[static_cast<std::size_t>(i)];
            const int x = item.x;
            const int j = item.level;
            switch (item.kind) {
                case Kind::Sum:
                    progress.WaitUntil([&] {
                        return done(j, x) && summed[j].load(std::memory_order_acquire) == x;
                    });
                    AddColumnTerms(terms(j, x), height, changes[j - 1]);
                    summed[j].store(x + 1, std::memory_order_release);
                    progress.Finished();
                    return;
                case Kind::Candidates:
                    // The ring's place was last read by the last iteration's column x − ring; that
                    // column was refined after every earlier iteration's.
                    progress.WaitUntil([&] { return columnDone(L, x - ring); });
                    SolveCandidateColumn(
                        x, item.band * groupsPerBand,
                        std::min(m_groupsPerColumn, (item.band + 1) * groupsPerBand), candidates(x),
                        counts(x));
                    break;
                case Kind::Refine: {
                    progress.WaitUntil([&] {
                        return done(0, x) &&
                               summed[j].load(std::memory_order_acquire) > x - kTermSlots &&
                               (j == 1 || (columnDone(j - 1, x - 1) && columnDone(j - 1, x) &&
                                           columnDone(j - 1, x + 1)));
                    });
                    ColumnJob job;
                    job.x = x;
                    job.yBegin = item.band * groupsPerBand * m_lanes;
                    job.yEnd = std::min(m_height, (item.band + 1) * groupsPerBand * m_lanes);
                    job.albedo = inAlbedo[j - 1];
                    job.normal = inNormal[j - 1];
                    job.albedoOut = outAlbedo[j];
                    job.normalOut = outNormal[j];
                    job.terms = terms(j, x);
                    job.candidates = candidates(x);
                    job.counts = counts(x);
                    RefineOn(job, worker);
                    break;
                }
            }
            finished[static_cast<std::size_t>(j) * columns + x].fetch_add(
                1, std::memory_order_acq_rel);
            progress.Finished();
        });
    CollectLonePixels();
}

void RefinementRun::TakeLevel(int level, Vec3Map& albedo, Vec3Map& normal) {
    std::swap(albedo, LevelAlbedo(level));
    std::swap(normal, LevelNormal(level));
}

}  // namespace tevra
