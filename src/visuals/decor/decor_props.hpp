#pragma once
// The band of themed decoration around the board: trees, rocks, columns, graves, crystals and
// drifting clouds on a jittered grid reaching 7.4 units beyond the board, kept off the board's
// edge and clear of the road ends. The choice of kinds per theme and the placements are plain
// functions of the level; spawning them is scatter_decor_props's.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ew::decor {

// Where a kind's meshes come from: a catalogue entry (three variants) or one prop mesh.
enum class DecorSource : std::uint8_t { entry, crypt, obelisk, reeds, crystals, mushrooms };

struct DecorKind {
    DecorSource source = DecorSource::entry;
    std::string_view entry;  // the catalogue entry's name
    std::string_view colour; // the prop mesh's colours, where it takes any
    std::string_view second;
    float scale_min = 1.0f;
    float scale_max = 1.0f;
    float wind = 0.0f; // sway strength; 0: none
    float weight = 1.0f;
    bool glow = false;
    bool nature = false;
    bool floating = false;

    std::uint32_t variant_count() const { return source == DecorSource::entry ? 3u : 1u; }
};

// The theme's kinds in their fixed order (names compared exactly; others get the last row).
std::vector<DecorKind> decor_kinds(std::string_view theme);

struct DecorBoard {
    float half_x = 0.0f;
    float half_z = 0.0f;
    std::vector<glm::vec2> anchors; // road ends (x, z)
    std::function<float(float, float)> height;
};

struct DecorPlacement {
    std::uint32_t kind = 0;
    std::uint32_t variant = 0;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    std::optional<glm::vec2> wind; // strength, phase
    std::optional<glm::vec2> bob;  // rate, phase
};

// Walks the band from the level's seed; the order of draws per candidate is fixed.
std::vector<DecorPlacement> place_decor(std::span<const DecorKind> kinds, const DecorBoard& board,
                                        std::uint64_t level_index, bool high_graphics);

} // namespace ew::decor
