// Spreading independent per-item work over threads. Items must write disjoint results, so the
// outcome is the same for every thread count.
#pragma once

namespace tevra {

// Threads to use for a setting: the setting when positive, otherwise one per processor.
int ResolveThreadCount(int setting);

// Runs body(i) for every i in [begin, end) on up to `threads` threads, in contiguous chunks.
template <class Body>
void ParallelFor(int begin, int end, int threads, const Body& body) {
#pragma omp parallel for schedule(static) num_threads(threads) if (threads > 1)
    for (int i = begin; i < end; ++i) body(i);
}

}  // namespace tevra
