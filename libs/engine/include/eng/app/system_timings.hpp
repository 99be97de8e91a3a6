#pragma once
// Wall time spent in each system, summed over the runs since the figures were last cleared.
// Every schedule fills it while the resource exists in the world; benches and profiling
// tools insert it, a normal frame pays nothing for it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct SystemTimings {
    struct Entry {
        std::string schedule;
        std::string system;
        double total_ms = 0.0;
        std::uint64_t runs = 0;
    };
    std::vector<Entry> entries; // in the order the systems first ran

    void add(std::string_view schedule, std::string_view system, double ms);
    // Most expensive first.
    std::vector<Entry> by_cost() const;
    void clear() {
        entries.clear();
        index_.clear();
    }

private:
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace eng
