// Spreading independent per-item work over threads. Items must write disjoint results, so the
// outcome is the same for every thread count.
#pragma once

#include <atomic>

namespace tevra {

// Threads to use for a setting: the setting when positive, otherwise one per processor.
int ResolveThreadCount(int setting);

namespace parallel_detail {
using ChunkFunction = void (*)(const void* body, int first, int last);
// Runs run(body, first, last) over `chunks` contiguous chunks of [begin, end) on the pool.
void RunChunks(int begin, int end, int chunks, ChunkFunction run, const void* body);
}  // namespace parallel_detail

// Runs body(i) for every i in [begin, end) on up to `threads` threads, in contiguous chunks, one
// per thread. The threads come from a pool that sleeps between calls (no thread spins idle
// for longer than a few microseconds); a call while another thread's call runs takes a second
// pool. A call from inside a body, or while two other threads' calls run, runs serially. An
// exception from a body ends the call and is thrown again here once every chunk has ended.
template <class Body>
void ParallelFor(int begin, int end, int threads, const Body& body) {
    if (threads > 1 && end - begin > 1) {
        parallel_detail::RunChunks(
            begin, end, threads < end - begin ? threads : end - begin,
            [](const void* b, int first, int last) {
                const Body& f = *static_cast<const Body*>(b);
                for (int i = first; i < last; ++i) f(i);
            },
            &body);
        return;
    }
    for (int i = begin; i < end; ++i) body(i);
}

// Runs body(i, worker) for every i in [begin, end) on up to `threads` threads (at least one),
// each taking the next free item until none is left, so that a thread slowed by costly items or
// by other programs does not hold up a fixed share of the rest. `worker` (0 .. threads − 1)
// names the thread that runs the item, for scratch storage of its own; which worker runs an item
// must not change its result. Nesting and exceptions behave as in ParallelFor.
template <class Body>
void ParallelForDynamic(int begin, int end, int threads, const Body& body) {
    if (threads < 1) threads = 1;
    std::atomic<int> next{begin};
    ParallelFor(0, threads, threads, [&](int worker) {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < end;) body(i, worker);
    });
}

}  // namespace tevra
