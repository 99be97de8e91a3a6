/*
 * Queues one sound message, after checking that the world holds the message resource.
 */
#include "ui/sfx_send.hpp"

#include "eng/ecs/messages.hpp"
#include "eng/ecs/world.hpp"

namespace ew {

void send_sfx(eng::World& world, SfxKind kind) {
    if (world.get_resource<const eng::Messages<PlaySfx>>() != nullptr)
        world.send(PlaySfx{kind});
}

} // namespace ew
