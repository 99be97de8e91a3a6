/*
 * Shows short texts over the battlefield as UI nodes. Spawning only queues a hidden entity that
 * carries its world anchor, colour and remaining life. The per-frame system then ages each one,
 * projects its risen point through the main camera, converts that to window space, and writes the
 * node's position, opacity and visibility. Position and fade are computed from the remaining life
 * each time, so nothing accumulates but the ageing itself.
 */
#include "visuals/feedback/floating_texts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/camera_orbit.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/render_components.hpp"
#include "eng/tasks/thread_random.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/world_anchor.hpp"
#include "eng/window/window_plugin.hpp"
#include "ew/core/arith.hpp"

namespace ew {

namespace {

// UI colours are sRGB components.
eng::ui::Color ui_color(eng::Color c, float alpha_scale) {
    // Only the alpha is scaled, so a fading text keeps its hue and a colour that starts
    // translucent stays proportionally so.
    const std::array<float, 4> srgb = c.to_srgb();
    return eng::ui::Color(srgb[0], srgb[1], srgb[2], srgb[3] * alpha_scale);
}

void spawn_text(eng::Commands& commands, glm::vec3 anchor, std::string text, float size, eng::Color color) {
    eng::ui::Node node;
    node.position_type = eng::ui::PositionType::Absolute;
    node.left = eng::ui::px(0.0f);
    node.top = eng::ui::px(0.0f);
    eng::ui::TextFont font;
    font.font_size = size;
    // Spawned hidden at the window's corner, since only the update knows where it belongs; visible
    // from the start it could flash there first.
    commands.spawn(DamageNumber{color, anchor, floating_text_life}, eng::ui::Text{std::move(text)}, font,
                   eng::ui::TextColor{ui_color(color, 1.0f)},
                   eng::ui::TextShadow{glm::vec2(4.0f, 4.0f), eng::ui::Color(0.0f, 0.0f, 0.0f, 0.75f)}, node,
                   eng::ui::GlobalZIndex{-10}, eng::Visibility::Hidden);
}

// The main camera's view and the size of what it draws into; none unless there is exactly one.
struct SceneCamera {
    eng::CameraView view;
    glm::vec2 target_size{0.0f};
};

// Counts every match and decides afterwards, because with two main cameras the one kept would
// depend on iteration order.
std::optional<SceneCamera> single_main_camera(eng::World& world, const eng::PrimaryWindow& window) {
    std::optional<SceneCamera> found;
    int cameras = 0;
    const auto* images = world.get_resource<const eng::Assets<eng::Image>>();
    world
        .query<const eng::Camera3d, const eng::Transform, const MainCamera,
               eng::Opt<const eng::RenderToImage>>()
        .each([&](const eng::Camera3d& camera, const eng::Transform& at, const MainCamera&,
                  const eng::RenderToImage* image) {
            ++cameras;
            glm::vec2 size(window.physical_size);
            // A camera drawing into an image projects into that image's pixels, which may differ
            // from the window's. If the image cannot be found, the window size stands in.
            if (image != nullptr && images != nullptr)
                if (const eng::Image* img = images->get(image->image))
                    size = glm::vec2(img->width, img->height);
            found = SceneCamera{eng::CameraView{camera.camera, at.compute_matrix()}, size};
        });
    if (cameras != 1)
        return std::nullopt;
    return found;
}

} // namespace

std::string damage_number_text(float amount) {
    return std::to_string(round_sat<std::int32_t>(amount));
}

// Life counts down, so the bracket grows from 0 to 1: 0.8 s left gives 1.6 above the anchor, 0.4 s
// gives 2.3, and 0 gives 3.0.
glm::vec3 floating_text_point(glm::vec3 anchor, float life) {
    return anchor + glm::vec3(0.0f, 1.6f + 1.4f * (1.0f - life / floating_text_life), 0.0f);
}

// With 0.2 s left the opacity is 0.5. A negative life would give a negative opacity; the update
// removes such texts before asking.
float floating_text_alpha(float life) {
    return std::min(1.0f, life / 0.4f);
}

void spawn_damage_number(eng::Commands& commands, glm::vec3 position, float amount, eng::Color color,
                         bool emphasised) {
    const float u1 = eng::thread_unit();
    const float u2 = eng::thread_unit();
    // The jitter is horizontal only, so numbers from the same height still rise level with each
    // other.
    const glm::vec3 anchor = position + glm::vec3((u1 - 0.5f) * 0.4f, 0.0f, (u2 - 0.5f) * 0.4f);
    spawn_text(commands, anchor, damage_number_text(amount), emphasised ? 20.0f : 15.0f, color);
}

void spawn_floating_text(eng::Commands& commands, glm::vec3 position, std::string_view text,
                         eng::Color color) {
    // Copies the text, because the entity lives on after the caller's view may have ended.
    spawn_text(commands, position, std::string(text), 14.0f, color);
}

void update_damage_numbers(eng::World& world) {
    const auto* window = world.get_resource<const eng::PrimaryWindow>();
    const auto* time = world.get_resource<const eng::Time>();
    if (window == nullptr || time == nullptr)
        return;
    // Leaving here comes before any ageing, so without a usable camera the texts keep their
    // remaining life instead of expiring unseen.
    const std::optional<SceneCamera> camera = single_main_camera(world, *window);
    if (!camera)
        return;
    const float dt = time->delta_secs();
    const auto* ui_scale = world.get_resource<const eng::ui::UiScale>();
    const float scale = ui_scale != nullptr ? ui_scale->value : 1.0f;
    // Expired entities are collected and despawned after the loop, because removing them inside it
    // would change the storage being iterated.
    std::vector<eng::Entity> gone;
    world
        .query<eng::Entity, DamageNumber, eng::ui::Node, eng::ui::TextColor, eng::Visibility,
               eng::Opt<const eng::ui::ComputedNode>>()
        .each([&](eng::Entity e, DamageNumber& number, eng::ui::Node& node, eng::ui::TextColor& colour,
                  eng::Visibility& visibility, const eng::ui::ComputedNode* computed) {
            number.life -= dt;
            if (number.life <= 0.0f) {
                gone.push_back(e);
                return;
            }
            const auto at = eng::world_to_viewport(camera->view, camera->target_size,
                                                   floating_text_point(number.anchor, number.life));
            // A point that cannot be projected only hides its text. The life has already been
            // reduced, so it still expires on time and shows again if the view turns back.
            if (!at) {
                visibility = eng::Visibility::Hidden;
                return;
            }
            // The projected point is in the camera target's pixels and the node lives in the
            // window, so it is mapped across before centring.
            const glm::vec2 on_window =
                eng::ui::target_to_window(*at, eng::ui::RenderTargetInfo{camera->target_size, 1.0f},
                                          glm::vec2(window->physical_size), window->scale_factor);
            // Until layout has measured the node its size counts as zero, so the text is placed by
            // its corner and centred once a size exists.
            const glm::vec2 size = computed != nullptr ? computed->size : glm::vec2(0.0f);
            const float inverse = computed != nullptr ? computed->inverse_scale_factor : 1.0f;
            const glm::vec2 offset = eng::ui::centred_node_offset(on_window, scale, size, inverse);
            node.left = eng::ui::px(offset.x);
            node.top = eng::ui::px(offset.y);
            visibility = eng::Visibility::Visible;
            // Starts from the stored colour each frame; scaling the current one would compound the
            // fade.
            colour.color = ui_color(number.color, floating_text_alpha(number.life));
        });
    for (const eng::Entity e : gone)
        world.despawn(e);
}

void add_floating_texts(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(update_damage_numbers));
}

} // namespace ew
