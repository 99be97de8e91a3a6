#pragma once
// The first battle's tutorial on screen: one system shows, steps and removes the panel and the
// highlight, another makes the highlighted element's outline throb.

#include <cstdint>
#include <optional>
#include <string_view>

#include "eng/ecs/entity.hpp"
#include "ui/tutorial_steps.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

struct Tutorial {
    std::optional<CameraReference> snapshot;
    float timer = 0.0f; // seconds in the current step, on the game clock
    std::uint8_t step = tutorial_hidden;
};

// Unmarks every highlighted element and makes its outline fully transparent.
void clear_tutorial_highlights(eng::World& world);
// Clears the highlights and despawns every tutorial panel.
void remove_tutorial_panel(eng::World& world);
// The first build card of that tower type, or null.
eng::Entity find_build_card(eng::World& world, std::string_view tower_id);

void tutorial_driver(eng::World& world);
void pulse_tutorial_highlight(eng::World& world);

// The two systems, chained (the Tutorial resource is inserted with the other battle state).
void add_tutorial(eng::App& app);

} // namespace ew
