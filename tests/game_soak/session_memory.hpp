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

// Where resident memory lies, in bytes: the main heap, anonymous mappings (other threads'
// heaps, large allocations, the GL driver's buffers and compiled code) and mapped files (the
// program and its libraries). The rest (stacks, kernel pages) is left out.
struct ResidentParts {
    std::uint64_t heap = 0;
    std::uint64_t anonymous = 0;
    std::uint64_t files = 0;
    friend bool operator==(const ResidentParts&, const ResidentParts&) = default;
};

// The parts of an smaps listing: each mapping's "Rss:" line counts towards the kind its
// heading line names.
ResidentParts resident_parts_of_smaps(std::string_view smaps);

// The same for this process now, from /proc/self/smaps; all zero where it cannot be read.
ResidentParts resident_parts();

} // namespace soak
