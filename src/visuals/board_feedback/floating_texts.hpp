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

// The amount to the nearest whole number (halves away from zero), saturated to 32-bit signed
// integers, NaN as 0, in plain decimal.
std::string damage_number_text(float amount);

// A hit's number: 20 px when emphasised (area damage), else 15; the anchor is jittered by up to
// 0.2 across so that hits landing together stay apart.
eng::Entity spawn_damage_number(eng::World& world, glm::vec3 position, float amount, eng::ui::Color color,
                                bool emphasised);

// A plain floating text (a name, "Miss") at 14 px.
eng::Entity spawn_floating_text(eng::World& world, glm::vec3 position, std::string text,
                                eng::ui::Color color);

} // namespace ew
