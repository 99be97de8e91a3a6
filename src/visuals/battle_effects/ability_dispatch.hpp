#pragma once
// The abilities whose look is no entity of its own: the holy strike on each struck enemy, the
// time rift, the war horn (a burst at every tower, then an aura on every tower top while it
// sounds) and the gold rush (a burst over every live enemy, a glint on each while it lasts and
// coins from every enemy killed during it). Decided each frame from that frame's events and the
// battle's two ability timers.

#include <cstdint>
#include <map>

#include <glm/vec3.hpp>

#include "eng/ecs/system_param.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// The anchors of the enemies seen last frame, by battle id. A killed enemy's entity has become
// a dying body by the time the ability effects run, so its coins fly from where it was last
// seen.
using LastEnemyAnchors = std::map<std::uint32_t, glm::vec3>;

// Per frame, after the battle's visuals.
void dispatch_ability_fx(eng::World& world, eng::Local<LastEnemyAnchors> last_seen);

void add_ability_dispatch(eng::App& app);

} // namespace ew
