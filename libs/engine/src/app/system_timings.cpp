/*
 * Adds up running time and run counts for each pair of schedule and system, with index_ mapping a
 * pair to its position in entries.
 */
#include "eng/app/system_timings.hpp"

#include <algorithm>

namespace eng {

void SystemTimings::add(std::string_view schedule, std::string_view system, double ms) {
    std::string key;
    key.reserve(schedule.size() + system.size() + 1);
    // The zero byte keeps pairs such as "ab", "c" and "a", "bc" from sharing a key.
    key.append(schedule).append(1, '\0').append(system);
    auto [it, added] = index_.try_emplace(std::move(key), entries.size());
    if (added)
        entries.push_back(Entry{std::string(schedule), std::string(system), 0.0, 0});
    Entry& e = entries[it->second];
    e.total_ms += ms;
    ++e.runs;
}

std::vector<SystemTimings::Entry> SystemTimings::by_cost() const {
    std::vector<Entry> sorted = entries;
    // Stable, so equal totals stay in first-recorded order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.total_ms > b.total_ms; });
    return sorted;
}

} // namespace eng
