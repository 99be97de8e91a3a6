// Every ability fired and a dozen shot styles flying and landing over a plain board, drawn
// through the effect layer and written as a PNG for a person to look at.

#include <vector>

#include "eng/render/primitives.hpp"
#include "screenshot_stage.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"
#include "visuals/vfx/presets/beam_effects.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"
#include "visuals/vfx/presets/projectile_effects.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"
#include "visuals/vfx/presets/world_effects.hpp"
#include "visuals/vfx/vfx_systems.hpp"

namespace ew {
namespace {

constexpr std::uint32_t shot_width = 1280;
constexpr std::uint32_t shot_height = 720;
// Impacts fire six frames before the capture, so they are 0.1 s old in the picture.
constexpr int impact_frame = 24;
constexpr int capture_frame = 30;
// The same fixed step goes to the stage and to the effects, so ages in frames turn directly into
// seconds: capture frame 30 is at 0.5 s.
constexpr float dt = 1.0f / 60.0f;

// The shot styles shown, one per lane from left to right.
const std::vector<std::uint8_t> shot_styles = {0, 1, 3, 4, 6, 7, 9, 11, 12, 13, 15, 17};

// Twelve lanes, 1.5 apart, run from -8.25 to -8.25 + 11 x 1.5 = 8.25, centred on x = 0. Adding a
// style to shot_styles shifts the row off centre unless the start is changed too.
float lane_x(std::size_t i) {
    return -8.25f + 1.5f * static_cast<float>(i);
}

// Stones standing in for the towers the war horn, the links and the beams start from.
const glm::vec3 horn_tops[] = {
    {-6.5f, 1.6f, 0.0f}, {-4.5f, 1.6f, 0.0f}, {1.0f, 2.0f, 0.5f}, {4.5f, 2.0f, 0.5f}};

// State that must survive between updates: the next frame number and one flight timer per entry of
// shot_styles, in the same order.
struct ShowFrame {
    int frame = 0;
    std::vector<float> flight_timers = std::vector<float>(shot_styles.size(), 0.0f);
};

// The position comes from the frame number alone, so launch and flight agree without any stored
// state.
glm::vec3 shot_position(std::size_t i, int frame) {
    // Launched from the middle of the lane toward the camera, still in the air when the
    // picture is taken.
    const float t = static_cast<float>(frame) * dt;
    // At frame 30, t is 0.5, which gives a height of 1.4 + 0.6 - 0.25 = 1.75 and z = 3.05, short
    // of the impacts placed at z = 4.9.
    return glm::vec3(lane_x(i), 1.4f + 1.2f * t - 1.0f * t * t, 1.8f + 2.5f * t);
}

// Runs once per update and acts as a timetable: each one-off effect starts on a frame chosen by
// how old it should be at the capture, while the calls after the frame checks repeat on every
// update.
void fire_every_effect(eng::ResMut<Vfx> vfx_res, eng::ResMut<ShowFrame> show) {
    Vfx& vfx = *vfx_res;
    // The counter is read before it is raised, so the first update sees 0 and runs the opening
    // block exactly once.
    const int f = show->frame++;
    const float time = static_cast<float>(f) * dt;
    if (f == 0) {
        // Everything started on frame 0 is half a second old when the picture is taken.
        vfx_meteor_warning(vfx, glm::vec3(7.0f, 0.18f, -3.0f), 1.5f, 1.0f);
        vfx_time_rift(vfx, glm::vec3(-3.0f, 0.18f, -3.2f), 1.4f, 5.0f);
        vfx_barricade_raise(vfx, glm::vec3(-1.0f, 0.18f, 0.3f));
        vfx_pool_created(vfx, 17, glm::vec3(7.0f, 0.18f, 0.4f), 0.9f, 6.0f);
        vfx_tower_built(vfx, glm::vec3(-8.0f, 0.3f, -0.8f));
        for (const glm::vec3& top : horn_tops)
            vfx_war_horn(vfx, glm::vec3(top.x, 0.18f, top.z), top + glm::vec3(0.0f, 0.3f, 0.0f));
        const std::vector<glm::vec3> rich = {{2.5f, 1.0f, -3.0f}, {3.5f, 1.0f, -2.5f}};
        vfx_gold_rush(vfx, rich);
        for (std::size_t i = 0; i < shot_styles.size(); ++i)
            vfx_projectile_launch(vfx, shot_styles[i], shot_position(i, 0), glm::vec3(0.0f, 0.5f, 0.87f));
    }
    // The upgrade comes 22 frames before the capture, at the spot where the tower was built on
    // frame 0.
    if (f == 8)
        vfx_tower_upgraded(vfx, glm::vec3(-8.0f, 0.3f, -0.8f), tower_upgrade_lift);
    // This is frame 18, twelve frames or 0.2 s before the capture, which gives these two twice as
    // long to spread as the impacts.
    if (f == impact_frame - 6) {
        vfx_meteor_impact(vfx, glm::vec3(-7.0f, 0.48f, -3.0f), 1.5f);
        vfx_firework(vfx, glm::vec3(-1.0f, 4.0f, -3.5f), 2);
    }
    if (f == impact_frame) {
        vfx_holy_strike(vfx, glm::vec3(0.5f, 0.78f, -3.0f));
        vfx_chain_spark(vfx, glm::vec3(6.0f, 1.0f, -1.0f));
        vfx_shield_pulse(vfx, glm::vec3(-2.0f, 0.18f, -1.2f), 1.5f);
        vfx_blast(vfx, glm::vec3(5.0f, 0.78f, -3.0f), 1.0f);
        vfx_barricade_break(vfx, glm::vec3(-1.0f, 0.18f, 0.3f));
        vfx_boss_phase(vfx, glm::vec3(2.5f, 0.3f, -1.2f), 1.0f, true);
        vfx_gold_coin_burst(vfx, glm::vec3(3.5f, 0.9f, -2.5f));
        vfx_synergy_link(vfx, glm::vec3(-4.5f, 0.3f, 0.0f), synergy_link_height);
        // The landings share the lanes with shots that are still flying, so each lane shows its
        // style in the air and on impact at once.
        for (std::size_t i = 0; i < shot_styles.size(); ++i)
            vfx_projectile_impact(vfx, shot_styles[i], glm::vec3(lane_x(i), 0.5f, 4.9f), 1.2f, false);
    }
    {
        // Flight starts on frame 0, after the launch calls above. The velocity passed is the
        // path's velocity at launch, held constant, and each lane hands over its own timer so that
        // the styles do not share one.
        for (std::size_t i = 0; i < shot_styles.size(); ++i)
            vfx_projectile_flight(vfx, shot_styles[i], shot_position(i, f), glm::vec3(0.0f, 1.2f, 2.5f), dt,
                                  show->flight_timers[i]);
    }
    // What shows for as long as it lasts.
    for (const glm::vec3& top : horn_tops)
        vfx_war_horn_aura(vfx, top + glm::vec3(0.0f, 0.3f, 0.0f), dt);
    vfx_support_link(vfx, 22, horn_tops[0], horn_tops[1], time, 0.37f);
    vfx_beam(vfx, 18, horn_tops[2], glm::vec3(2.8f, 0.8f, 1.5f), 2.0f, time, dt);
    vfx_beam(vfx, 20, horn_tops[3], glm::vec3(6.2f, 0.8f, 1.5f), 4.0f, time, dt);
    vfx_gold_rush_glint(vfx, glm::vec3(2.5f, 1.0f, -3.0f), time, 1.7f, dt);
    vfx_plague_bubble(vfx, glm::vec3(7.0f, 0.18f, 0.4f), 0.9f, dt);
}

// Builds a small stage, lets the timetable system play up to the capture frame, then saves the
// picture and checks only that enough of it is bright. How each effect looks is left to the person
// viewing the PNG.
TEST(EffectsBoardScreenshot, EveryAbilityAndShotStyleOnTheBoard) {
    eng::App app;
    // Without a display the test is skipped rather than failed, before anything else touches the
    // world.
    if (!testing::open_stage(app, dt))
        GTEST_SKIP() << "no display or GL renderer (run under xvfb-run)";
    eng::World& w = app.world();
    // The timetable system takes this resource as ResMut, so it has to exist before the first
    // update.
    w.insert_resource(ShowFrame{});
    add_vfx_asset_setup(app);
    add_vfx_tick(app);
    add_vfx_frame_systems(app);
    app.add_systems(eng::Update, ENG_SYSTEM(fire_every_effect));

    const eng::Handle<eng::Image> target =
        testing::stage_camera(w, glm::vec3(0.0f, 11.0f, 13.5f), glm::vec3(0.0f, 0.0f, 0.3f), 0.75f,
                              shot_width, shot_height, 3000.0f);

    // The board and the stones the tower effects rise from.
    auto& meshes = w.resource<eng::Assets<eng::Mesh>>();
    auto& materials = w.resource<eng::Assets<eng::StandardMaterial>>();
    eng::StandardMaterial ground;
    ground.base_color = eng::Color::srgb(0.2f, 0.24f, 0.16f);
    ground.perceptual_roughness = 0.95f;
    w.spawn(eng::Mesh3d{meshes.add(eng::plane_mesh(glm::vec2(20.0f, 12.0f)))},
            eng::MeshMaterial3d{materials.add(ground)}, eng::Transform::from_xyz(0.0f, 0.3f, 0.0f));
    eng::StandardMaterial stone;
    stone.base_color = eng::Color::srgb(0.45f, 0.43f, 0.4f);
    const auto post = meshes.add(eng::cylinder_mesh(0.3f, 1.0f));
    const auto post_material = materials.add(stone);
    for (const glm::vec3& top : horn_tops) {
        // The unit-high cylinder is stretched to the stone's height and centred halfway up, so it
        // stands on the board at 0.3. For a top of 1.6 the scale is 1.3 and the centre 0.95, which
        // spans 0.3 to 1.6.
        eng::Transform at = eng::Transform::from_xyz(top.x, 0.3f + 0.5f * (top.y - 0.3f), top.z);
        at.scale = glm::vec3(1.0f, top.y - 0.3f, 1.0f);
        w.spawn(eng::Mesh3d{post}, eng::MeshMaterial3d{post_material}, at);
    }

    // The bound is inclusive: 31 updates run, numbered 0 to 30, so the capture frame itself is
    // drawn before the picture is saved.
    for (int frame = 0; frame <= capture_frame; ++frame)
        app.update();

    const eng::PixelImage shot = testing::save_stage_shot(w, target, "visuals_vfx", "effects_board.png");

    // The effects light up the board: a good share of the picture is far brighter than the
    // dark ground and sky.
    std::size_t bright = 0;
    for (std::uint32_t y = 0; y < shot.height; ++y)
        for (std::uint32_t x = 0; x < shot.width; ++x) {
            const auto p = shot.at(x, y);
            // The three channels add up to at most 765, so a pixel counts when its channels
            // average more than about 133.
            bright += (p[0] + p[1] + p[2]) > 400;
        }
    // One percent of 1280 x 720 is 9216 pixels.
    EXPECT_GT(bright, static_cast<std::size_t>(shot.width) * shot.height / 100);
    // The render device goes only after the picture has been saved and measured.
    w.remove_resource<eng::RenderDevice>();
}

} // namespace
} // namespace ew
