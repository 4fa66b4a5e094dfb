#include "basics/parallel.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tevra {

int ResolveThreadCount(int setting) {
    if (setting > 0) return setting;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

namespace parallel_detail {

namespace {

// Most threads the pool starts; larger thread counts share them (the chunks stay the same).
constexpr int kMostWorkers = 1024;

inline void Pause() {
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// Waits until `value` differs from `old`: a short spin first, since the next phase of a
// command usually follows within microseconds, then asleep in the kernel.
template <class T>
T AwaitChange(const std::atomic<T>& value, T old) {
    for (int spin = 0; spin < 2000; ++spin) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        Pause();
    }
    for (;;) {
        value.wait(old, std::memory_order_acquire);
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
    }
}

thread_local bool t_insideChunk = false;

class Pool {
  public:
    // False when the call must run serially (nested, or another call holds the pool).
    bool Run(int begin, int end, int chunks, ChunkFunction run, const void* body) {
        if (t_insideChunk) return false;
        std::unique_lock<std::mutex> lock(m_busy, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        const int helpers = Grow(std::min(chunks, kMostWorkers + 1) - 1);
        m_run = run;
        m_body = body;
        m_begin = begin;
        m_end = end;
        m_chunks = chunks;
        m_error = nullptr;
        m_next.store(0, std::memory_order_relaxed);
        const std::uint32_t call = ++m_call;
        m_state.store(std::uint64_t{call} << 32 | kOpen, std::memory_order_release);
        for (int w = 0; w < helpers; ++w) {
            Worker& worker = *m_workers[static_cast<std::size_t>(w)];
            worker.go.store(call, std::memory_order_release);
            worker.go.notify_one();
        }
        Work();
        // Every chunk is taken. A helper that has not joined yet (the system has not run it)
        // will find the call closed and never touch it, so only those at work are waited for.
        std::uint64_t state = m_state.fetch_and(~kOpen, std::memory_order_acq_rel) & ~kOpen;
        while ((state & kJoined) != 0) state = AwaitChange(m_state, state);
        if (m_error) std::rethrow_exception(m_error);
        return true;
    }

  private:
    struct Worker {
        std::atomic<std::uint32_t> go{0};
        std::thread thread;
    };

    // Starts workers up to `wanted`; returns how many there are (fewer when the system refuses
    // more threads).
    int Grow(int wanted) {
        while (static_cast<int>(m_workers.size()) < wanted) {
            auto worker = std::make_unique<Worker>();
            Worker* w = worker.get();
            try {
                w->thread = std::thread([this, w] { Serve(*w); });
            } catch (const std::system_error&) {
                break;
            }
            w->thread.detach();
            m_workers.push_back(std::move(worker));
        }
        return std::min(wanted, static_cast<int>(m_workers.size()));
    }

    void Serve(Worker& w) {
        std::uint32_t seen = 0;
        for (;;) {
            seen = AwaitChange(w.go, seen);
            if (!Join(seen)) continue;
            Work();
            const std::uint64_t before = m_state.fetch_sub(1, std::memory_order_acq_rel);
            if ((before & kJoined) == 1 && (before & kOpen) == 0) m_state.notify_all();
        }
    }

    // Counts this thread into call `call` while that call is still open.
    bool Join(std::uint32_t call) {
        std::uint64_t state = m_state.load(std::memory_order_acquire);
        for (;;) {
            if (static_cast<std::uint32_t>(state >> 32) != call || (state & kOpen) == 0)
                return false;
            if (m_state.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel,
                                              std::memory_order_acquire))
                return true;
        }
    }

    void Work() {
        t_insideChunk = true;
        const long long items = m_end - m_begin;
        for (int c; (c = m_next.fetch_add(1, std::memory_order_relaxed)) < m_chunks;) {
            const int first = m_begin + static_cast<int>(items * c / m_chunks);
            const int last = m_begin + static_cast<int>(items * (c + 1) / m_chunks);
            try {
                m_run(m_body, first, last);
            } catch (...) {
                std::lock_guard<std::mutex> guard(m_errorLock);
                if (!m_error) m_error = std::current_exception();
            }
        }
        t_insideChunk = false;
    }

    std::mutex m_busy;
    std::vector<std::unique_ptr<Worker>> m_workers;
    ChunkFunction m_run = nullptr;
    const void* m_body = nullptr;
    int m_begin = 0;
    int m_end = 0;
    int m_chunks = 0;
    std::atomic<int> m_next{0};
    // The call's number (high half), whether helpers may still join it, and how many are at work
    // in it.
    static constexpr std::uint64_t kOpen = std::uint64_t{1} << 31;
    static constexpr std::uint64_t kJoined = kOpen - 1;
    std::uint32_t m_call = 0;
    std::atomic<std::uint64_t> m_state{0};
    std::mutex m_errorLock;
    std::exception_ptr m_error;
};

// Two callers at once (the batch tool's confidence beside its Save series) each get a pool;
// a third runs serially.
constexpr int kPools = 2;

// Never destroyed, so that it outlives every static user. A forked child starts pools of its
// own, since the parent's workers do not exist there; the parent's stay reachable (`before`).
struct PoolSlot {
    Pool* pools[kPools] = {};
    PoolSlot* before = nullptr;
};
PoolSlot* g_pool = nullptr;
std::once_flag g_forkHandler;
std::mutex g_creating;

Pool& ThePool(int which) {
    std::call_once(g_forkHandler, [] {
        pthread_atfork(nullptr, nullptr, [] {
            new (&g_creating) std::mutex;
            if (g_pool != nullptr) g_pool = new PoolSlot{{}, g_pool};
        });
    });
    std::lock_guard<std::mutex> guard(g_creating);
    if (g_pool == nullptr) g_pool = new PoolSlot;
    Pool*& pool = g_pool->pools[which];
    if (pool == nullptr) pool = new Pool;
    return *pool;
}

}  // namespace

void RunChunks(int begin, int end, int chunks, ChunkFunction run, const void* body) {
    for (int which = 0; which < kPools; ++which)
        if (ThePool(which).Run(begin, end, chunks, run, body)) return;
    const long long items = end - begin;
    for (int c = 0; c < chunks; ++c)
        run(body, begin + static_cast<int>(items * c / chunks),
            begin + static_cast<int>(items * (c + 1) / chunks));
}

}  // namespace parallel_detail

}  // namespace tevra
