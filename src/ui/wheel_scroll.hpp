#pragma once
// Boxes that scroll their content with the mouse wheel while the pointer is over them.

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "eng/ui/ui_components.hpp"

namespace ew {

// The scroll offset (logical px) after this frame's wheel: a line is 40 px, pixels count as they
// are; held between the top and the end of the content.
float wheel_scrolled(float offset, const eng::AccumulatedMouseScroll& wheel,
                     const eng::ui::ComputedNode& box);

// Per frame: every box carrying Marker, a ScrollPosition and an Interaction, under the pointer.
template <class Marker>
void scroll_on_wheel(eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    if (input == nullptr || input->scroll.delta.y == 0.0f)
        return;
    world
        .query<eng::Mut<eng::ui::ScrollPosition>, const eng::ui::ComputedNode, const eng::ui::Interaction,
               eng::With<Marker>>()
        .each([&](eng::Mut<eng::ui::ScrollPosition> scroll, const eng::ui::ComputedNode& computed,
                  const eng::ui::Interaction& interaction) {
            if (interaction == eng::ui::Interaction::None)
                return;
            const float next = wheel_scrolled(scroll.get().offset.y, input->scroll, computed);
            if (next != scroll.get().offset.y)
                scroll->offset.y = next;
        });
}

} // namespace ew
