/*
 * Builds the tutorial panel as a small tree: a root across the screen, a centred panel in it, and
 * in that the step's text and the skip button. The TutorialPanel mark on the root lets the driver
 * find and despawn the whole tree, and TutorialText lets it replace the words without rebuilding.
 */
#include "ui/tutorial_panel.hpp"

#include <array>

#include "eng/ecs/world.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::px;

const char* tutorial_step_text(std::uint8_t step) {
    static constexpr std::array<const char*, 6> texts = {
        "Look around: drag the map, or slide two fingers on a trackpad. Scroll or pinch to zoom.",
        "Choose a tower: click the Arbalest below, or press 1.",
        "Click a glowing square beside the road to build it there.",
        "When you are ready, start the first wave.",
        "Click one of your towers to see its reach, and upgrade it with the gold you win.",
        "Press B for the field guide: it tells you what every enemy is weak to. Good luck, commander!",
    };
    // Anything past the end is clamped, so tutorial_hidden (6) yields text 5 rather than reading
    // outside the array. The pointers refer to string literals and stay valid for the whole
    // program.
    return texts[step < texts.size() ? step : texts.size() - 1];
}

void build_tutorial_panel(eng::World& world, eng::Entity root, std::uint8_t step, const UiAssets& fonts) {
    Node panel;
    panel.max_width = px(560.0f);
    panel.padding = eng::ui::UiRect::axes(px(18.0f), px(12.0f));
    panel.align_items = eng::ui::AlignItems::Center;
    panel.column_gap = px(16.0f);
    const eng::Entity p = spawn_panel(world, root, panel);
    const eng::Entity text =
        spawn_text(world, p, tutorial_step_text(step), {fonts.bold_font, 15.0f, ui_colors::cream});
    // The text wraps inside the panel; the skip button keeps its size.
    world.get<Node>(text)->flex_shrink = 1.0f;
    world.insert(text, TutorialText{});
    Node skip;
    skip.padding = eng::ui::UiRect::axes(px(8.0f), px(4.0f));
    skip.flex_shrink = 0.0f;
    // The button only carries the SkipTutorial action; building it removes nothing by itself.
    const eng::Entity b =
        spawn_button(world, p, button_bundle(UiAction::SkipTutorial{}, ButtonKind::Plain, skip));
    spawn_text(world, b, "Skip tutorial", {fonts.body_font, 12.0f, {0.95f, 0.76f, 0.36f, 0.8f}});
}

eng::Entity spawn_tutorial_panel(eng::World& world, std::uint8_t step, const UiAssets& fonts) {
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Pinning both sides to 0 stretches the absolute root over the full width, which gives
    // justify_content the room to centre the panel.
    n.left = n.right = px(0.0f);
    n.top = px(150.0f);
    n.justify_content = eng::ui::JustifyContent::Center;
    const eng::Entity root =
        world.spawn(n, eng::ui::GlobalZIndex{20}, eng::ui::Pickable::pass_through(), TutorialPanel{});
    build_tutorial_panel(world, root, step, fonts);
    return root;
}

} // namespace ew
