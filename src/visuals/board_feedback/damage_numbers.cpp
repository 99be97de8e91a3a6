/*
 * Runs one pass over the floating numbers: each loses the frame's time, then is either set aside
 * for removal or projected from its world point to a window position and recoloured. Height and
 * opacity both follow from the seconds left, so no other animation state is kept. The pass needs a
 * window and a camera before it does anything, so numbers also stop ageing while either is
 * missing.
 */
#include "visuals/board_feedback/damage_numbers.hpp"

#include <algorithm>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/world_anchor.hpp"
#include "visuals/board_feedback/scene_projection.hpp"

namespace ew {

// Linear in the time used up: with 0.4 of the 0.8 seconds left it gives 1.6 + 1.4 * 0.5 = 2.3.
float damage_number_lift(float life) {
    return 1.6f + 1.4f * (1.0f - life / damage_number_life);
}

// With 0.1 s left the result is 0.25. Only the upper end is clamped, so `life` must not be
// negative; the update drops spent numbers before asking.
float damage_number_alpha(float life) {
    return std::min(life / damage_number_fade, 1.0f);
}

void update_damage_numbers(eng::World& world) {
    const auto window = primary_window_metrics(world);
    const auto camera = main_scene_camera(world);
    if (!window || !camera)
        return;
    const auto* time = world.get_resource<const eng::Time>();
    const float dt = time != nullptr ? time->delta_secs() : 0.0f;
    const auto* ui_scale = world.get_resource<const eng::ui::UiScale>();
    const float scale = ui_scale != nullptr ? ui_scale->value : 1.0f;
    // Collected here and despawned after the query, so that no entity is removed while the
    // iteration is still running over it.
    std::vector<eng::Entity> spent;
    world
        .query<eng::Entity, DamageNumber, eng::Mut<eng::ui::Node>, eng::Opt<eng::Visibility>,
               eng::Mut<eng::ui::TextColor>, eng::Opt<const eng::ui::ComputedNode>>()
        .each([&](eng::Entity e, DamageNumber& number, eng::Mut<eng::ui::Node> node,
                  eng::Visibility* visibility, eng::Mut<eng::ui::TextColor> text,
                  const eng::ui::ComputedNode* computed) {
            number.life -= dt;
            if (number.life <= 0.0f) {
                spent.push_back(e);
                return;
            }
            const glm::vec3 at = number.position + glm::vec3(0.0f, damage_number_lift(number.life), 0.0f);
            const auto on_window = world_to_window(*camera, *window, at);
            // A number out of view has already aged above, so it still expires on time; only its
            // placement and colour wait.
            if (!on_window) {
                if (visibility != nullptr)
                    *visibility = eng::Visibility::Hidden;
                return;
            }
            // Without a computed node the size counts as zero and the inverse scale as 1, so the
            // text can be placed before it has been measured.
            const glm::vec2 size = computed != nullptr ? computed->size : glm::vec2(0.0f);
            const float inverse = computed != nullptr ? computed->inverse_scale_factor : 1.0f;
            const glm::vec2 offset = eng::ui::centred_node_offset(*on_window, scale, size, inverse);
            node->position_type = eng::ui::PositionType::Absolute;
            node->left = eng::ui::px(offset.x);
            node->top = eng::ui::px(offset.y);
            if (visibility != nullptr)
                *visibility = eng::Visibility::Inherited;
            const eng::ui::Color faded{number.color.r, number.color.g, number.color.b,
                                       damage_number_alpha(number.life)};
            // Skips the write while the colour stays the same, as it does before the fade begins.
            if (text->color != faded)
                text->color = faded;
        });
    for (eng::Entity e : spent)
        eng::despawn_recursive(world, e);
}

void add_damage_numbers(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(update_damage_numbers));
}

} // namespace ew
