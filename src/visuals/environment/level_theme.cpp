/*
 * Finds the theme name in two steps: pick a configuration, then look up the level's map in it. A
 * missing configuration, level list or level state falls through to a default, so callers always
 * get a name.
 */
#include "visuals/environment/level_theme.hpp"

#include <algorithm>

#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"

namespace ew {

const sim::GameConfig* environment_config(const eng::World& world) {
    if (const auto* c = world.get_resource<const ConfigResource>(); c != nullptr && c->config)
        return c->config.get();
    if (const auto* battle = world.get_resource<const SimResource>(); battle != nullptr && battle->config)
        return battle->config.get();
    return nullptr;
}

std::string level_theme(const sim::GameConfig* config, std::uint64_t level) {
    if (config == nullptr || config->levels.empty())
        return "verdant";
    // The empty check above keeps size() - 1 from wrapping round. With 10 levels, index 12 reads
    // level 9.
    return config->levels[std::min<std::uint64_t>(level, config->levels.size() - 1)].map.theme;
}

std::string current_level_theme(const eng::World& world) {
    const auto* state = world.get_resource<const LevelState>();
    return level_theme(environment_config(world), state ? state->level : 0);
}

} // namespace ew
