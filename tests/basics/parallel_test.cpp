// The thread pool behind ParallelFor and ParallelForDynamic: every item exactly once, whatever
// the thread count, also nested, after a failure and in a forked child.
#include "basics/parallel.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tevra {
namespace {

TEST(ParallelForTest, EveryItemRunsOnceForAnyThreadCount) {
    struct Case {
        int begin, end, threads;
    };
    const Case cases[] = {{0, 0, 4},    {0, 1, 4},    {0, 7, 1},     {3, 10, 2},
                          {0, 640, 15}, {-5, 5, 100}, {0, 1000, 37}, {0, 3, 3}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.end - c.begin + 1));
        ParallelFor(c.begin, c.end, c.threads, [&](int i) { seen[i - c.begin].fetch_add(1); });
        for (int i = c.begin; i < c.end; ++i)
            EXPECT_EQ(seen[i - c.begin].load(), 1) << c.begin << ".." << c.end << " item " << i;
    }
}

TEST(ParallelForTest, DynamicRunsEveryItemOnceOnAWorkerInRange) {
    struct Case {
        int begin, end, threads;
    };
    const Case cases[] = {{0, 0, 4}, {0, 1, 4}, {0, 7, 1}, {3, 10, 2}, {0, 640, 15}, {0, 5, 0}};
    for (const Case& c : cases) {
        const int workers = c.threads < 1 ? 1 : c.threads;
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.end - c.begin + 1));
        std::atomic<int> outside{0};
        ParallelForDynamic(c.begin, c.end, c.threads, [&](int i, int worker) {
            seen[i - c.begin].fetch_add(1);
            if (worker < 0 || worker >= workers) outside.fetch_add(1);
        });
        EXPECT_EQ(outside.load(), 0) << c.begin << ".." << c.end;
        for (int i = c.begin; i < c.end; ++i)
            EXPECT_EQ(seen[i - c.begin].load(), 1) << c.begin << ".." << c.end << " item " << i;
    }
}

// A worker's scratch is its own: no two items of one worker ever overlap in time.
TEST(ParallelForTest, DynamicWorkersNeverRunTwoItemsAtOnce) {
    constexpr int kThreads = 6;
    std::atomic<int> busy[kThreads] = {};
    std::atomic<int> overlaps{0};
    ParallelForDynamic(0, 2000, kThreads, [&](int, int worker) {
        if (busy[worker].fetch_add(1) != 0) overlaps.fetch_add(1);
        busy[worker].fetch_sub(1);
    });
    EXPECT_EQ(overlaps.load(), 0);
}

// Calls so short that the caller often takes every chunk before a helper wakes: a helper that
// comes late must neither run an item of a call that has ended (whose body is gone) nor an item
// twice, and the next call must still run all of its own.
TEST(ParallelForTest, BackToBackShortCallsRunEachItemOnceInTheirOwnCall) {
    int wrong = 0;
    for (int call = 0; call < 3000; ++call) {
        const int items = 1 + call % 17;
        std::vector<int> seen(static_cast<std::size_t>(items), 0);
        std::atomic<int> foreign{0};
        const int mine = call;
        ParallelForDynamic(0, items, 15, [&, mine](int i, int) {
            if (mine != call) foreign.fetch_add(1);
            // A little work, so that a helper may still be at an item when the caller is done.
            volatile int spin = 0;
            for (int k = 0; k < 300; ++k) spin = spin + k;
            ++seen[static_cast<std::size_t>(i)];
        });
        for (const int s : seen) wrong += s != 1;
        wrong += foreign.load();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ParallelForTest, NestedCallsRunEveryItem) {
    std::atomic<int> total{0};
    ParallelFor(0, 8, 4, [&](int) { ParallelFor(0, 10, 4, [&](int) { total.fetch_add(1); }); });
    EXPECT_EQ(total.load(), 80);
}

// A call while another thread's call runs gets threads of its own; one beside two others
// runs serially. Every call still runs every item once.
TEST(ParallelForTest, CallsFromOtherThreadsAtOnceEachRunEveryItem) {
    std::atomic<bool> release{false};
    std::atomic<int> first{0};
    std::thread holder([&] {
        ParallelFor(0, 4, 4, [&](int) {
            first.fetch_add(1);
            while (!release.load()) std::this_thread::yield();
        });
    });
    while (first.load() < 4) std::this_thread::yield();  // the holder's chunks have all begun
    std::mutex lock;
    std::set<std::thread::id> ran;
    std::atomic<int> second{0};
    std::thread other([&] {
        ParallelFor(0, 4, 4, [&](int) {
            {
                std::lock_guard<std::mutex> guard(lock);
                ran.insert(std::this_thread::get_id());
            }
            // Each item waits for the others to begin, so that one thread cannot run them all;
            // run serially, they never would, and the deadline ends the wait.
            second.fetch_add(1);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (second.load() < 4 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        });
    });
    other.join();
    std::atomic<int> third{0};
    ParallelFor(0, 16, 4, [&](int) { third.fetch_add(1); });  // beside the holder: a pool is free
    release.store(true);
    holder.join();
    EXPECT_EQ(first.load(), 4);
    EXPECT_EQ(second.load(), 4);
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(third.load(), 16);
}

TEST(ParallelForTest, AFailureIsThrownAfterEveryChunkEnded) {
    // Four chunks of 25 items: the second stops at its failing item 42, the other three run to
    // their ends before the failure reaches the caller.
    std::vector<std::atomic<int>> ran(100);
    int doneWhenThrown = -1;
    try {
        ParallelFor(0, 100, 4, [&](int i) {
            if (i == 42) throw std::runtime_error("item 42");
            ran[static_cast<std::size_t>(i)].fetch_add(1);
        });
        ADD_FAILURE() << "the failure of item 42 was not thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 42");
        doneWhenThrown = 0;
        for (const auto& count : ran) doneWhenThrown += count.load();
    }
    EXPECT_EQ(doneWhenThrown, 92);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].load(), i >= 42 && i < 50 ? 0 : 1) << i;
    // The pool is usable again at once.
    std::atomic<int> again{0};
    ParallelFor(0, 100, 4, [&](int) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 100);
}

TEST(ParallelForTest, AForkedChildHasAPoolOfItsOwn) {
    std::atomic<int> warm{0};
    ParallelFor(0, 16, 4, [&](int) { warm.fetch_add(1); });  // the parent's workers exist
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::atomic<int> total{0};
        ParallelFor(0, 64, 4, [&](int) { total.fetch_add(1); });
        _exit(total.load() == 64 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Zero means one thread per processor the process may run on: all of them when nothing
// restricts it, and only those of its affinity when something (taskset, a batch system) does.
TEST(ParallelForTest, ResolvesZeroToTheProcessors) {
    EXPECT_EQ(ResolveThreadCount(3), 3);
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (CPU_COUNT(&allowed) == online) {
        EXPECT_EQ(ResolveThreadCount(0), static_cast<int>(std::thread::hardware_concurrency()));
    }
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    // A thread of its own restricted to one, then two of the processors.
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        if (cpus.size() < count) continue;
        int resolved = -1;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t k = 0; k < count; ++k) CPU_SET(cpus[k], &some);
            if (pthread_setaffinity_np(pthread_self(), sizeof some, &some) == 0)
                resolved = ResolveThreadCount(0);
        }).join();
        EXPECT_EQ(resolved, static_cast<int>(count));
    }
}

}  // namespace
}  // namespace tevra
