// The machine's own rates, which scripts/stages.sh turns into each stage's floor:
//   BM_MachineDivide/threads:T   double divisions, at the widest vector level the kernels use
//                                (AVX-512 where the processor has it: Compute and the
//                                candidates divide eight lanes at a time)
//   BM_MachineRoot/threads:T     double square roots, likewise (they share the divider)
//   BM_MachineStream/threads:T   bytes read plus bytes written by a copy far larger than the caches
//   BM_MachineVector/threads:T   simple vector operations (add, compare, and, select) on doubles,
//                                counted per double, at the widest vector level the kernels use
//   BM_MachineAcos/threads:T     calls of the library's acos (the zenith pictures), and
//   BM_MachineAtan2/threads:T    of its atan2 (the azimuth pictures), on varied arguments
//   BM_MachineWrite/threads:T    bytes written into new files of the temporary folder, 1 MiB a
//                                call, the files then removed (each thread its own file)
// (threads 0: one per processor, each on its own part). Each reports its operations per run in
// the counter "operations"; the rate is operations / real time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basics/parallel.h"
#include "basics/simd_level.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TEVRA_MACHINE_X86 1
#endif

namespace tevra {
namespace {

// Independent chains, enough to keep a pipelined divider busy.
constexpr int kChains = 8;
constexpr std::int64_t kSteps = 1 << 20;  // per thread and run

template <bool Root>
double ChainsScalar(std::int64_t steps) {
    double v[kChains];
    for (int c = 0; c < kChains; ++c) v[c] = 1.0 + c * 1e-3;
    const double a = 1.0000001;
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kChains; ++c) v[c] = Root ? __builtin_sqrt(v[c]) : a / v[c];
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum;
}

#if defined(TEVRA_MACHINE_X86)
template <bool Root>
__attribute__((target("avx2"))) double ChainsAvx2(std::int64_t steps) {
    __m256d v[kChains];
    for (int c = 0; c < kChains; ++c) v[c] = _mm256_set1_pd(1.0 + c * 1e-3);
    const __m256d a = _mm256_set1_pd(1.0000001);
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kChains; ++c)
            v[c] = Root ? _mm256_sqrt_pd(v[c]) : _mm256_div_pd(a, v[c]);
    __m256d sum = _mm256_setzero_pd();
    for (const __m256d x : v) sum = _mm256_add_pd(sum, x);
    double out[4];
    _mm256_storeu_pd(out, sum);
    return out[0] + out[1] + out[2] + out[3];
}

// GCC 12 warns of the undefined upper halves inside its own AVX-512 headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
template <bool Root>
__attribute__((target("avx512f"))) double ChainsAvx512(std::int64_t steps) {
    __m512d v[kChains];
    for (int c = 0; c < kChains; ++c) v[c] = _mm512_set1_pd(1.0 + c * 1e-3);
    const __m512d a = _mm512_set1_pd(1.0000001);
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kChains; ++c)
            v[c] = Root ? _mm512_sqrt_pd(v[c]) : _mm512_div_pd(a, v[c]);
    __m512d sum = _mm512_setzero_pd();
    for (const __m512d x : v) sum = _mm512_add_pd(sum, x);
    return _mm512_reduce_add_pd(sum);
}
#pragma GCC diagnostic pop

template <bool Root>
double ChainsSse2(std::int64_t steps) {
    __m128d v[kChains];
    for (int c = 0; c < kChains; ++c) v[c] = _mm_set1_pd(1.0 + c * 1e-3);
    const __m128d a = _mm_set1_pd(1.0000001);
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kChains; ++c) v[c] = Root ? _mm_sqrt_pd(v[c]) : _mm_div_pd(a, v[c]);
    __m128d sum = _mm_setzero_pd();
    for (const __m128d x : v) sum = _mm_add_pd(sum, x);
    double out[2];
    _mm_storeu_pd(out, sum);
    return out[0] + out[1];
}
#endif

// Independent chains of the median's simple operations: an addition, a comparison, a mask and
// a selection per step, enough chains that they issue as fast as the units take them.
constexpr int kVectorChains = 12;

#if defined(TEVRA_MACHINE_X86)
__attribute__((target("avx2"))) double VectorChainsAvx2(std::int64_t steps) {
    __m256d v[kVectorChains];
    for (int c = 0; c < kVectorChains; ++c) v[c] = _mm256_set1_pd(1.0 + c * 1e-3);
    const __m256d a = _mm256_set1_pd(1e-9);
    const __m256d limit = _mm256_set1_pd(1.5);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kVectorChains; ++c) {
            const __m256d x = _mm256_add_pd(v[c], a);
            const __m256d below = _mm256_cmp_pd(x, limit, _CMP_LT_OQ);
            v[c] = _mm256_blendv_pd(_mm256_and_pd(x, magnitude), x, below);
        }
    __m256d sum = _mm256_setzero_pd();
    for (const __m256d x : v) sum = _mm256_add_pd(sum, x);
    double out[4];
    _mm256_storeu_pd(out, sum);
    return out[0] + out[1] + out[2] + out[3];
}
#endif

double VectorChainsScalar(std::int64_t steps) {
    double v[kVectorChains];
    for (int c = 0; c < kVectorChains; ++c) v[c] = 1.0 + c * 1e-3;
    for (std::int64_t s = 0; s < steps; ++s)
        for (int c = 0; c < kVectorChains; ++c) {
            const double x = v[c] + 1e-9;
            v[c] = x < 1.5 ? x : __builtin_fabs(x);
        }
    double sum = 0.0;
    for (const double x : v) sum += x;
    return sum;
}

// Runs the vector chains on one thread; returns the operations done, counted per double.
std::int64_t RunVectorChains(SimdLevel level) {
    constexpr std::int64_t kOperations = 4;  // per step and chain
#if defined(TEVRA_MACHINE_X86)
    if (level >= SimdLevel::Avx2) {
        benchmark::DoNotOptimize(VectorChainsAvx2(kSteps));
        return kSteps * kVectorChains * kOperations * 4;
    }
#endif
    benchmark::DoNotOptimize(VectorChainsScalar(kSteps));
    return kSteps * kVectorChains * kOperations;
}

// Runs the chains on one thread; returns the doubles divided (or rooted).
template <bool Root>
std::int64_t RunChains(SimdLevel level) {
#if defined(TEVRA_MACHINE_X86)
    if (level >= SimdLevel::Avx512) {
        benchmark::DoNotOptimize(ChainsAvx512<Root>(kSteps));
        return kSteps * kChains * 8;
    }
    if (level >= SimdLevel::Avx2) {
        benchmark::DoNotOptimize(ChainsAvx2<Root>(kSteps));
        return kSteps * kChains * 4;
    }
    if (level >= SimdLevel::Sse2) {
        benchmark::DoNotOptimize(ChainsSse2<Root>(kSteps));
        return kSteps * kChains * 2;
    }
#endif
    benchmark::DoNotOptimize(ChainsScalar<Root>(kSteps / 2));
    return kSteps / 2 * kChains;
}

// Runs work() once on each of the threads of the benchmark's argument per iteration; work
// returns the operations it did, and the counter "operations" gets their sum.
template <class Work>
void OnEveryThread(benchmark::State& state, const Work& work) {
    const int threads = ResolveThreadCount(static_cast<int>(state.range(0)));
    std::int64_t operations = 0;
    for (auto _ : state) {
        std::vector<std::int64_t> done(static_cast<std::size_t>(threads), 0);
        ParallelFor(0, threads, threads,
                    [&](int t) { done[static_cast<std::size_t>(t)] = work(); });
        operations = 0;
        for (const std::int64_t d : done) operations += d;
    }
    state.counters["operations"] = static_cast<double>(operations);
    state.counters["threads"] = threads;
}

template <bool Root>
void Divider(benchmark::State& state) {
    const SimdLevel level = ActiveSimdLevel();
    OnEveryThread(state, [&] { return RunChains<Root>(level); });
}

void BM_MachineDivide(benchmark::State& state) { Divider<false>(state); }
void BM_MachineRoot(benchmark::State& state) { Divider<true>(state); }

void BM_MachineVector(benchmark::State& state) {
    const SimdLevel level = ActiveSimdLevel();
    OnEveryThread(state, [&] { return RunVectorChains(level); });
}

void BM_MachineStream(benchmark::State& state) {
    const int threads = ResolveThreadCount(static_cast<int>(state.range(0)));
    // 256 MiB each way: far past any cache, and small beside the memory.
    constexpr std::size_t kDoubles = std::size_t{32} << 20;
    auto from = std::make_unique<double[]>(kDoubles);
    auto to = std::make_unique<double[]>(kDoubles);
    std::fill(from.get(), from.get() + kDoubles, 1.0);
    std::fill(to.get(), to.get() + kDoubles, 0.0);
    for (auto _ : state) {
        ParallelFor(0, threads, threads, [&](int t) {
            const std::size_t begin = kDoubles * static_cast<std::size_t>(t) / threads;
            const std::size_t end = kDoubles * static_cast<std::size_t>(t + 1) / threads;
            double* out = to.get();
            const double* in = from.get();
            for (std::size_t i = begin; i < end; ++i) out[i] = in[i];
        });
        benchmark::DoNotOptimize(to.get());
        benchmark::ClobberMemory();
    }
    state.counters["operations"] = static_cast<double>(2 * kDoubles * sizeof(double));
    state.counters["threads"] = threads;
}

// Calls of acos (Atan2 false) or atan2 on a ring of varied arguments; returns the calls made.
template <bool Atan2>
std::int64_t RunLibraryCalls() {
    constexpr int kRing = 4096;
    constexpr std::int64_t kCalls = std::int64_t{1} << 19;
    double x[kRing], y[kRing];
    for (int i = 0; i < kRing; ++i) {
        x[i] = std::cos(0.37 * i);
        y[i] = std::sin(0.37 * i) * 0.999;
    }
    double sum = 0.0;
    for (std::int64_t c = 0; c < kCalls; ++c) {
        const int i = static_cast<int>(c % kRing);
        sum += Atan2 ? std::atan2(y[i], x[i]) : std::acos(y[i] < 0.0 ? -y[i] : y[i]);
    }
    benchmark::DoNotOptimize(sum);
    return kCalls;
}

template <bool Atan2>
void LibraryCalls(benchmark::State& state) {
    OnEveryThread(state, [] { return RunLibraryCalls<Atan2>(); });
}

void BM_MachineAcos(benchmark::State& state) { LibraryCalls<false>(state); }
void BM_MachineAtan2(benchmark::State& state) { LibraryCalls<true>(state); }

// What a file's write costs the system beyond the copy: the page cache's pages taken and, once
// the file is gone, given back, as a replaced file's are.
void BM_MachineWrite(benchmark::State& state) {
    const int threads = ResolveThreadCount(static_cast<int>(state.range(0)));
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    constexpr int kChunks = 16;
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::vector<char> data(kChunk, 'x');
    bool failed = false;
    for (auto _ : state) {
        ParallelFor(0, threads, threads, [&](int t) {
            const std::string path =
                folder + "/tevra-machine-" + std::to_string(getpid()) + "-" + std::to_string(t);
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) {
                failed = true;
                return;
            }
            for (int c = 0; c < kChunks; ++c)
                if (write(fd, data.data(), kChunk) != static_cast<ssize_t>(kChunk)) failed = true;
            close(fd);
            unlink(path.c_str());
        });
    }
    if (failed) state.SkipWithError("cannot write to the temporary folder");
    state.counters["operations"] = static_cast<double>(kChunk * kChunks * threads);
    state.counters["threads"] = threads;
}

void MachineArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"threads"});
    b->Arg(1);
    b->Arg(0);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_MachineDivide)->Apply(MachineArguments);
BENCHMARK(BM_MachineRoot)->Apply(MachineArguments);
BENCHMARK(BM_MachineStream)->Apply(MachineArguments);
BENCHMARK(BM_MachineVector)->Apply(MachineArguments);
BENCHMARK(BM_MachineAcos)->Apply(MachineArguments);
BENCHMARK(BM_MachineAtan2)->Apply(MachineArguments);
BENCHMARK(BM_MachineWrite)->Apply(MachineArguments);

}  // namespace
}  // namespace tevra
