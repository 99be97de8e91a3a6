/*
 * Prints the broken precondition to stderr and aborts, so it never returns.
 */
#include "ew/terrain/precondition.hpp"

#include <cstdio>
#include <cstdlib>

namespace ew::terrain {

void precondition_failed(const char* what) {
    std::fprintf(stderr, "ew_terrain: precondition failed: %s\n", what);
    std::abort();
}

} // namespace ew::terrain
