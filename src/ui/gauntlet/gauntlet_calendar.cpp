/*
 * Reads the system clock as a WallTime and derives from it the seed of a new run and a day number.
 * The day number in turn gives the daily seed and the short date, so both change together at
 * midnight UTC.
 */
#include "ui/gauntlet/gauntlet_calendar.hpp"

#include <array>
#include <chrono>

namespace ew {

WallTime wall_time_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    // A clock set before 1970 is flagged, as a negative count would turn huge when cast to
    // unsigned.
    if (nanos < 0)
        return WallTime{true, 0, 0};
    const auto whole = static_cast<std::uint64_t>(nanos);
    return WallTime{false, whole / 1'000'000'000u, static_cast<std::uint32_t>(whole % 1'000'000'000u)};
}

std::uint32_t day_number(const WallTime& now) {
    return now.before ? 0u : static_cast<std::uint32_t>(now.seconds / 86400u);
}

std::uint64_t new_run_seed(const WallTime& now) {
    if (now.before)
        return 1;
    // Rejoins the nanosecond count that wall_time_now split.
    return now.seconds * 1'000'000'000u + now.nanos;
}

// Depends on the day alone, so equal days give equal seeds; the products wrap at 64 bits by design
// of unsigned arithmetic.
std::uint64_t daily_seed(std::uint32_t day) {
    std::uint64_t x = (std::uint64_t{day} * 0x9E3779B97F4A7C15u) ^ 0xDA117A11u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

std::string short_date(std::uint32_t day) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Days counted from 0000-03-01 of the proleptic Gregorian calendar, so the leap day ends a year.
    const std::uint64_t z = std::uint64_t{day} + 719468u;
    const std::uint64_t doe = z % 146097u;
    const std::uint64_t yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
    const std::uint64_t doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
    const std::uint64_t mp = (5u * doy + 2u) / 153u;
    const std::uint64_t dom = doy - (153u * mp + 2u) / 5u + 1u;
    // mp counts months from March as 0, the table from January. Day 0 gives doy 306, mp 10 and
    // month 0, so "Jan 1".
    const std::uint64_t month = doy < 306u ? mp + 2u : mp - 10u;
    return std::string(months[month]) + " " + std::to_string(dom);
}

} // namespace ew
