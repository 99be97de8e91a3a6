#include "eng/window/software_gl_threads.hpp"

#include <cstdlib>
#include <string>

#include <sched.h>

namespace eng {

std::optional<int> software_gl_threads_for(int cores) {
    // On two cores the main thread's vertex work and binning share a core with one of the two
    // rasteriser threads, and at the end of every pass the other waits for it; with a third
    // thread the tiles split finer and both cores stay busy. Measured on the render bench's
    // battle frame: about 4 % sooner on two cores, nothing gained on one, four or eight; the
    // game's battle frame, held up by its main thread's vertex work, is the same either way.
    if (cores == 2)
        return 3;
    return std::nullopt;
}

void choose_software_gl_threads() {
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return;
    if (const auto threads = software_gl_threads_for(CPU_COUNT(&set)))
        setenv("LP_NUM_THREADS", std::to_string(*threads).c_str(), 0);
}

} // namespace eng
