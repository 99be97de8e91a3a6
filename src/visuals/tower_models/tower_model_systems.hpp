#pragma once
// The two per-frame systems that keep the tower models in step with the battle: one entity per
// battle tower, and a model (body and weapon rig) rebuilt whenever its tower's stage changes.

#include <cstdint>
#include <optional>
#include <string_view>

#include "eng/ecs/world.hpp"
#include "ew/sim/config/game_config.hpp"

namespace eng {
class App;
}

namespace ew {

// The id of the chosen branch of tower type `tower_id`, or none when no branch is chosen, the
// type is unknown or the index is past the end of its branches.
std::optional<std::string_view> chosen_branch_id(const sim::GameConfig& config, std::string_view tower_id,
                                                 std::optional<std::uint64_t> branch);

// Spawns the entity of every battle tower that has none (with a build sound request) and removes
// the entities of towers the battle no longer has, with their bodies and weapon rigs.
void sync_tower_entities(eng::World& world);

// Builds the model of every tower whose stage differs from the stage its model shows: a first
// model grows in, a later stage change that keeps the visual level keeps the model.
void rebuild_tower_models(eng::World& world);

// The tower model systems of the frame.
void add_tower_entity_sync(eng::App& app);
void add_tower_model_refresh(eng::App& app);

} // namespace ew
