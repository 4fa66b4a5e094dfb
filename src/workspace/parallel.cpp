/*
 * Turns a thread setting into a usable count, which is at least 1.
 */
#include "workspace/parallel.h"

#include <omp.h>

namespace tevra {

int ResolveThreadCount(int setting) {
    if (setting > 0) return setting;
    const int processors = omp_get_num_procs();
    return processors > 0 ? processors : 1;
}

}  // namespace tevra
