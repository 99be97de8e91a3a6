#pragma once
// How many rasteriser threads software GL (llvmpipe) is asked for, before it starts.

#include <optional>

namespace eng {

// The thread count to ask for when the process may run on `cores` cores, or nothing to leave
// the driver's own choice (one thread per core).
std::optional<int> software_gl_threads_for(int cores);

// Asks software GL for that count through its LP_NUM_THREADS variable, unless the variable is
// set already (a player or a bench chose). It is read once, when the driver starts, so this
// runs before the first window opens; drivers other than llvmpipe ignore it.
void choose_software_gl_threads();

} // namespace eng
