#pragma once
// Where the dressing of blocked cells goes: three weighted, turned and scaled pieces per cell,
// or on sky levels a cloud under some cells. Plain numbers from one generator seeded by the
// level's index, so a level is always dressed the same way; spawning is the caller's.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace ew::flora {

struct FloraWeight {
    std::uint8_t surface = 0; // 1: a floating pad, placed at the water line
    float weight = 1.0f;
};

struct FloraPlacement {
    std::uint32_t entry = 0; // index into the weights
    glm::vec3 translation{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
};

struct CloudPlacement {
    std::uint32_t puff = 0; // 0..2
    glm::vec3 translation{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    float rate = 0.0f;  // bobbing rate
    float phase = 0.0f; // bobbing phase, radians
};

// Index of the weighted entry a pick in [0, total) lands on: the first after whose weight the
// remaining pick is <= 0; none when float inexactness leaves it above 0.
std::optional<std::uint32_t> pick_weighted(std::span<const FloraWeight> entries, float pick);

// Pieces for the blocked-cell centres (x, z), in order; `height` gives the ground at (x, z).
std::vector<FloraPlacement> place_flora(std::span<const glm::vec3> centres,
                                        std::span<const FloraWeight> entries, float cell_size, bool pool,
                                        std::uint64_t level_index,
                                        const std::function<float(float, float)>& height);

// Clouds hung below the blocked cells of a board floating over a chasm.
std::vector<CloudPlacement> place_clouds(std::span<const glm::vec3> centres, std::uint64_t level_index);

} // namespace ew::flora
