#pragma once
// Short texts that rise from a point of the battlefield and fade: UI text nodes carrying a
// DamageNumber, hidden until update_damage_numbers first places them over their point.

#include <string>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"
#include "eng/ui/visuals.hpp"

namespace eng {
class World;
}

namespace ew {

// A floating text of `font_size` px in the default font, anchored at `anchor` without jitter.
eng::Entity spawn_floating_label(eng::World& world, glm::vec3 anchor, std::string text, eng::ui::Color color,
                                 float font_size);

// A plain floating text (a name, "Miss") at 14 px.
eng::Entity spawn_floating_text(eng::World& world, glm::vec3 position, std::string text,
                                eng::ui::Color color);

} // namespace ew
