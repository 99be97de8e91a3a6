#pragma once
// Floating texts: short UI texts that rise from a point of the battlefield and fade. Each frame
// the text's world point is projected through the main camera and its node centred there; it
// rises from 1.6 to 3.0 units over its anchor in its 0.8 s, stays opaque for the first half and
// then fades out, and goes when its life runs out. A text stays where it was spawned.
//
// Callers: the enemy visuals call spawn_damage_number on EnemyDamaged at the enemy's translation
// (area damage: sRGB (1.0, 0.75, 0.35), emphasised; otherwise white) and spawn_floating_text
// "Miss" on EnemyDodged in sRGB (0.75, 0.95, 0.75); the synergy HUD calls spawn_floating_text
// with an already discovered synergy's name at (x, 0.9, z) of the linking tower in sRGB
// (0.8, 0.62, 1.0).

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "eng/app/app.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/color.hpp"

namespace ew {

inline constexpr float floating_text_life = 0.8f;

struct DamageNumber {
    eng::Color color; // at full opacity
    glm::vec3 anchor{0.0f};
    float life = floating_text_life; // seconds left
};

// The amount to the nearest whole number (halves away from zero), saturated to 32-bit signed
// integers, NaN as 0, in plain decimal.
std::string damage_number_text(float amount);

// Where a text with `life` left shows, and its opacity: rising 1.4 units over its life, opaque
// until 0.4 s are left.
glm::vec3 floating_text_point(glm::vec3 anchor, float life);
float floating_text_alpha(float life);

// Size 20 when emphasised, else 15; the anchor is jittered by up to 0.2 across so that hits
// landing together stay apart.
void spawn_damage_number(eng::Commands& commands, glm::vec3 position, float amount, eng::Color color,
                         bool emphasised);
void spawn_floating_text(eng::Commands& commands, glm::vec3 position, std::string_view text,
                         eng::Color color);

// Per frame on the game clock: ages, places, fades and removes the texts. With no single main
// camera or no window nothing changes.
void update_damage_numbers(eng::World& world);

void add_floating_texts(eng::App& app);

} // namespace ew
