/*
 * Reads the kernel's text listings of this process's memory and turns them into byte counts.
 * Parsing is kept apart from file reading, so tests can feed it fixed text; the functions that
 * open /proc only pass on what they read. A file that cannot be read gives zeros, not an error.
 */
#include "session_memory.hpp"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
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
    // With nothing after the space, from_chars gets an empty range and reports an error, so "52345
    // " is refused. Text after the second number is not looked at.
    read = std::from_chars(read.ptr + 1, end, pages);
    return read.ec == std::errc{};
}

std::uint64_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::string line;
    std::uint64_t pages = 0;
    if (!std::getline(statm, line) || !parse_statm_resident(line, pages))
        return 0;
    // sysconf returns -1 on failure, so the sign is checked before the cast to unsigned.
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? pages * static_cast<std::uint64_t>(page) : 0;
}

bool within_fraction(std::uint64_t first, std::uint64_t last, double fraction) {
    const double a = static_cast<double>(first);
    // Subtracted as doubles, since unsigned values would wrap when memory shrank. The margin is a
    // share of `first`: 1000 with 0.1 allows 900 to 1100.
    return std::abs(static_cast<double>(last) - a) <= a * fraction;
}

namespace {

// Cuts the next word off the front of `line`, which moves on past it; empty once only spaces are
// left.
std::string_view next_word(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

} // namespace

ResidentParts resident_parts_of_smaps(std::string_view smaps) {
    ResidentParts parts;
    std::uint64_t* current = nullptr; // where the mapping being read counts; none for the rest
    while (!smaps.empty()) {
        const std::size_t end = std::min(smaps.find('\n'), smaps.size());
        std::string_view line = smaps.substr(0, end);
        // The last line may lack a newline; the cap keeps remove_prefix within the text.
        smaps.remove_prefix(std::min(end + 1, smaps.size()));
        const std::string_view first = next_word(line);
        if (first.empty())
            continue;
        // A heading starts with an address range, which does not end in a colon.
        if (first.back() == ':') {
            // A field of the mapping above: "Rss:   1234 kB".
            std::uint64_t kb = 0;
            const std::string_view value = next_word(line);
            if (first == "Rss:" && current != nullptr &&
                std::from_chars(value.data(), value.data() + value.size(), kb).ec == std::errc{})
                *current += kb * 1024;
            continue;
        }
        // A heading: address range, permissions, offset, device, inode, then the name if any.
        for (int field = 0; field < 4; ++field)
            next_word(line);
        // The name is the whole rest of the line, as a path may contain spaces.
        const std::size_t name_start = line.find_first_not_of(' ');
        const std::string_view name =
            name_start == std::string_view::npos ? std::string_view{} : line.substr(name_start);
        if (name.empty())
            current = &parts.anonymous;
        else if (name == "[heap]")
            current = &parts.heap;
        else if (name.front() == '/')
            current = &parts.files;
        else
            current = nullptr;
    }
    return parts;
}

ResidentParts resident_parts() {
    std::ifstream in("/proc/self/smaps");
    std::ostringstream text;
    text << in.rdbuf();
    return resident_parts_of_smaps(text.str());
}

} // namespace soak
