#include "visuals/vfx/presets/visual_variant.hpp"

#include <array>

namespace ew {

namespace {

struct VariantRow {
    std::string_view tower;
    std::string_view first_branch;
    std::string_view second_branch;
};

// Row i owns the numbers 3i, 3i + 1 and 3i + 2.
constexpr std::array<VariantRow, 8> variant_rows = {{
    {"arbalest", "marksman", "repeater"},
    {"catapult", "firestorm", "crusher"},
    {"frost_obelisk", "glacier", "frostbite"},
    {"arcane_spire", "chain_lightning", "void_lance"},
    {"skyhunter", "flak", "dragonslayer"},
    {"plague_mortar", "rot", "acid"},
    {"sun_lens", "prism", "solar_flare"},
    {"warding_beacon", "grimarch", "seer"},
}};

} // namespace

std::uint8_t tower_visual_variant(std::string_view tower_id, std::optional<std::string_view> branch_id) {
    for (std::size_t i = 0; i < variant_rows.size(); ++i) {
        const VariantRow& row = variant_rows[i];
        if (row.tower != tower_id)
            continue;
        const auto base = static_cast<std::uint8_t>(3 * i);
        if (!branch_id)
            return base;
        if (*branch_id == row.first_branch)
            return static_cast<std::uint8_t>(base + 1);
        if (*branch_id == row.second_branch)
            return static_cast<std::uint8_t>(base + 2);
        return base;
    }
    return 0;
}

} // namespace ew
