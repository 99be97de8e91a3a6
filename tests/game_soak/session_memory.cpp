#include "session_memory.hpp"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

namespace soak {

bool parse_statm_resident(std::string_view line, std::uint64_t& pages) {
    // The second number on the line; the first is the whole address space.
    const char* p = line.data();
    const char* end = line.data() + line.size();
    std::uint64_t size = 0;
    auto read = std::from_chars(p, end, size);
    if (read.ec != std::errc{} || read.ptr == end || *read.ptr != ' ')
        return false;
    read = std::from_chars(read.ptr + 1, end, pages);
    return read.ec == std::errc{};
}

std::uint64_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::string line;
    std::uint64_t pages = 0;
    if (!std::getline(statm, line) || !parse_statm_resident(line, pages))
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? pages * static_cast<std::uint64_t>(page) : 0;
}

bool within_fraction(std::uint64_t first, std::uint64_t last, double fraction) {
    const double a = static_cast<double>(first);
    return std::abs(static_cast<double>(last) - a) <= a * fraction;
}

} // namespace soak
