/*
 * Reads the game clock's step and running total from the world, giving zero without a clock so
 * that callers need no check.
 */
#include "state/frame_delta.hpp"

#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"

namespace ew {

float frame_delta(const eng::World& world) {
    const auto* time = world.get_resource<const eng::Time>();
    return time != nullptr ? time->delta_secs() : 0.0f;
}

float frame_elapsed(const eng::World& world) {
    const auto* time = world.get_resource<const eng::Time>();
    return time != nullptr ? time->elapsed_secs() : 0.0f;
}

} // namespace ew
