/*
 * Maps a map theme to its display name by scanning a fixed table, with a fallback for unlisted
 * themes; the returned text is a string literal and outlives every caller.
 */
#include "ui/region_name.hpp"

#include <array>
#include <utility>

namespace ew {

const char* region_name(std::string_view theme) {
    // The 13 must equal the row count: a larger number would add empty rows holding null names.
    static constexpr std::array<std::pair<std::string_view, const char*>, 13> regions = {{
        {"void", "The Hollow Dark"},
        {"hell", "Burning Wastes"},
        {"swamp", "Rotting Fen"},
        {"frost", "Frozen Pass"},
        {"ruins", "Fallen Capital"},
        {"storm", "Stormcrag Heights"},
        {"desert", "Sunscorched Dunes"},
        {"canyon", "Broken Canyon"},
        {"sunken", "Drowned Halls"},
        {"verdant", "Green Marches"},
        {"volcano", "Ashen Slopes"},
        {"crystal", "Shard Fields"},
        {"graveyard", "Restless Barrows"},
    }};
    for (const auto& [name, region] : regions) {
        if (name == theme)
            return region;
    }
    return "Unknown Lands";
}

} // namespace ew
