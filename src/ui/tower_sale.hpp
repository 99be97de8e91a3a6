#pragma once
// Selling a tower takes two presses on the same tower within 2.5 s of the real monotonic clock,
// so neither the game speed nor the pause stretches the window.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace eng {
class World;
}

namespace ew {

using MonotonicInstant = std::chrono::steady_clock::time_point;

// How long a first press keeps the sale armed.
inline constexpr std::chrono::milliseconds sell_confirm_window{2500};

// The tower armed for selling and when the first press happened (absent: disarmed).
struct SellConfirm {
    std::uint32_t tower = 0;
    std::optional<MonotonicInstant> armed_at;
    friend bool operator==(const SellConfirm&, const SellConfirm&) = default;
};

// The monotonic clock the sale reads; tests put their own in its place.
struct SellClock {
    std::function<MonotonicInstant()> now = [] { return std::chrono::steady_clock::now(); };
};

// Whether the sale is armed for `tower` and still within its window at `now`: a press then is
// the confirming one, and the sell label shows its confirm text. An armed instant in the future
// counts as no time passed.
bool sell_armed_for(const SellConfirm& confirm, std::uint32_t tower, MonotonicInstant now);

// The battle id of the selected tower, when the selection names an entity that still carries a
// tower record.
std::optional<std::uint32_t> selected_tower_id(const eng::World& world);

// Despawns every range ring.
void despawn_range_rings(eng::World& world);

// One press of the sell button: arms the sale, or on the confirming press sells the tower,
// removes its entities and clears the selection. A refused sale disarms and keeps the selection.
void sell_selected(eng::World& world);

} // namespace ew
