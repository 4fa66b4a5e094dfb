// Giving large blocks of memory back to the system without holding up the other threads.
#pragma once

#include <cstddef>

namespace tevra {

// Gives the whole pages inside [block, block + bytes) back to the system a few megabytes at a
// time; they read as zeros afterwards and stay part of the block. Unmapping a large block at
// once keeps every other thread that maps memory (a new thread, a large buffer) waiting for
// tens of milliseconds; between two steps they go on, and the unmapping that follows is quick.
void GiveBackPages(void* block, std::size_t bytes);

}  // namespace tevra
