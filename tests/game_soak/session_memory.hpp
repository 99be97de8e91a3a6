#pragma once
// The resident memory of this process, for telling a leak across level changes from the
// memory a session settles at.

#include <cstdint>
#include <string_view>

namespace soak {

// Bytes resident now, from /proc/self/statm; 0 where it cannot be read.
std::uint64_t resident_bytes();

// The resident pages of a statm line ("size resident shared ..."), or none when it is not one.
bool parse_statm_resident(std::string_view line, std::uint64_t& pages);

// Whether `last` lies within `fraction` of `first`, either way.
bool within_fraction(std::uint64_t first, std::uint64_t last, double fraction);

} // namespace soak
