#pragma once
// The region a Gauntlet battlefield lies in, by its map theme: the Gauntlet's screens and the
// loading screen name it.

#include <string_view>

namespace ew {

// Exact, case-sensitive; "Unknown Lands" for any other theme.
const char* region_name(std::string_view theme);

} // namespace ew
