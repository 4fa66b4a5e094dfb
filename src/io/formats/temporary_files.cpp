/*
 * Keeps a fixed table of path slots that ordinary code fills and a signal handler reads, without
 * locks or allocation. The atomic state of each slot orders the two sides: a slot goes from free
 * to filling to noted, and back to free when it is forgotten.
 */
#include "io/formats/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tevra {

namespace {

// A few slots suffice: the writers of one program rarely write more than one file at a time.
constexpr int kSlots = 32;
constexpr std::size_t kPathBytes = 4096;

enum SlotState : int { kFree = 0, kFilling = 1, kNoted = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots");

// The signal is blocked while its own handler runs, so the raised one takes effect only once this
// returns.
void OnSignal(int signal) {
    // Only async-signal-safe calls here: unlink, and raise after SA_RESETHAND restored the
    // default action.
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == kNoted) ::unlink(slot.path);
    ::raise(signal);
}

}  // namespace

int RegisterTemporaryFile(const char* path) {
    const std::size_t length = std::strlen(path);
    // The terminating zero must fit too, so the longest path taken has 4095 bytes.
    if (length >= kPathBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        // Claims the slot in one step, so two threads cannot fill the same one; the handler skips
        // it while it is being filled.
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling,
                                                      std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, path, length + 1);
        // The release store comes after the copy, so a handler that sees kNoted also sees the
        // complete path.
        g_slots[i].state.store(kNoted, std::memory_order_release);
        return i;
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    // The −1 of a failed registration is accepted and ignored.
    if (slot >= 0 && slot < kSlots) g_slots[slot].state.store(kFree, std::memory_order_release);
}

void RemoveTemporaryFilesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace tevra
