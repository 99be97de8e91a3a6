#pragma once
// The small panel near the top of the first battle that says what to do next, with a button
// to skip the tutorial.

#include <cstdint>

#include "eng/ecs/entity.hpp"
#include "ui/theme.hpp"

namespace ew {

struct TutorialPanel {};
struct TutorialText {};
// A HUD element the current step is about: its outline throbs in gold.
struct TutorialHighlight {};

// The text of a tutorial step (0 to 5); a later step shows the last one's farewell.
const char* tutorial_step_text(std::uint8_t step);

// The panel for one step under `root`.
void build_tutorial_panel(eng::World& world, eng::Entity root, std::uint8_t step, const UiAssets& fonts);
// The root across the screen 150 px below the top, and the panel for the step in it.
eng::Entity spawn_tutorial_panel(eng::World& world, std::uint8_t step, const UiAssets& fonts);

} // namespace ew
