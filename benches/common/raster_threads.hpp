#pragma once
// How many rasteriser threads software GL runs, for a bench to print beside its figures.

#include <cstdlib>
#include <string>

#include <sched.h>

namespace bench {

// llvmpipe starts one rasteriser thread per core it may run on unless LP_NUM_THREADS says.
inline std::string raster_threads(int& count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
    if (const char* env = std::getenv("LP_NUM_THREADS")) {
        count = std::atoi(env);
        return std::to_string(count) + " (LP_NUM_THREADS; " + std::to_string(cores) + " cores available)";
    }
    count = cores;
    return std::to_string(count) + " (one per available core)";
}

} // namespace bench
