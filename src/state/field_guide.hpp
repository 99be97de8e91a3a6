#pragma once
// The field guide panel's state. While it is open the board camera holds still.

#include <cstdint>
#include <optional>
#include <variant>

namespace ew {

// The page the field guide shows: an enemy type's page (by its index in the configuration's enemy
// list), the symbols help page or the synergy page.
struct GuidePage {
    struct Enemy {
        std::uint64_t index = 0;
        friend bool operator==(const Enemy&, const Enemy&) = default;
    };
    struct Symbols {
        friend bool operator==(const Symbols&, const Symbols&) = default;
    };
    struct Synergies {
        friend bool operator==(const Synergies&, const Synergies&) = default;
    };
    std::variant<Enemy, Symbols, Synergies> value;
    friend bool operator==(const GuidePage&, const GuidePage&) = default;
};

struct FieldGuide {
    std::optional<GuidePage> page;
    bool open = false;
    bool paused_by_guide = false; // opening it paused the game clock, so closing resumes it
    bool dirty = false;           // the panel's content must be rebuilt
};

} // namespace ew
