/*
 * Spawns the text entities that the damage number pass then places, fades and removes. Hit numbers
 * and plain texts both end in spawn_floating_label, so they differ only in wording, size and
 * jitter, and share one lifetime.
 */
#include "visuals/board_feedback/floating_texts.hpp"

#include "eng/ecs/world.hpp"
#include "eng/tasks/thread_random.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/ui_text.hpp"
#include "ew/core/arith.hpp"
#include "visuals/board_feedback/damage_numbers.hpp"

namespace ew {

eng::Entity spawn_floating_label(eng::World& world, glm::vec3 anchor, std::string text, eng::ui::Color color,
                                 float font_size) {
    // Only the positioning mode is set here. The first update supplies left and top and lifts the
    // Hidden state, so the text never shows at an unplaced spot.
    eng::ui::Node node;
    node.position_type = eng::ui::PositionType::Absolute;
    // Beneath the other UI roots: the numbers belong to the battlefield, not to the panels.
    return world.spawn(std::move(node), eng::ui::Text{std::move(text)}, eng::ui::TextFont{{}, font_size, {}},
                       eng::ui::TextColor{color}, eng::ui::TextShadow{}, eng::ui::GlobalZIndex{-10},
                       eng::Visibility::Hidden, DamageNumber{color, anchor, damage_number_life});
}

// Goes through a saturating conversion because a plain cast of a float outside the integer's range
// is undefined.
std::string damage_number_text(float amount) {
    return std::to_string(round_sat<std::int32_t>(amount));
}

eng::Entity spawn_damage_number(eng::World& world, glm::vec3 position, float amount, eng::ui::Color color,
                                bool emphasised) {
    // Two separate draws, one for x and one for z: a draw of 0.75 shifts by (0.75 - 0.5) * 0.4 =
    // 0.1. Height stays exact, since the lift is added to it later.
    const float u1 = eng::thread_unit();
    const float u2 = eng::thread_unit();
    const glm::vec3 anchor = position + glm::vec3((u1 - 0.5f) * 0.4f, 0.0f, (u2 - 0.5f) * 0.4f);
    return spawn_floating_label(world, anchor, damage_number_text(amount), color, emphasised ? 20.0f : 15.0f);
}

eng::Entity spawn_floating_text(eng::World& world, glm::vec3 position, std::string text,
                                eng::ui::Color color) {
    return spawn_floating_label(world, position, std::move(text), color, 14.0f);
}

} // namespace ew
