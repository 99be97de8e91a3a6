/*
 * Drives the board camera from an orbit of focus, distance, yaw and pitch, from which the
 * transform is worked out anew. camera_control gathers a frame's input into a CameraInput, and
 * control_camera applies it to a copy of the orbit and to the drag state, then returns the
 * placement to write back. frame_level_camera changes the distance on its own when the level
 * changes. Shake is added to the finished transform only, so it never builds up in the orbit.
 */
#include "battle/main_camera.hpp"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"

namespace ew {

eng::Transform orbit_transform(const MainCamera& orbit) {
    eng::Transform t = eng::Transform::from_translation(orbit_translation(orbit));
    t.rotation = look_rotation(t.translation, orbit.focus);
    return t;
}

std::optional<CameraPlacement> control_camera(MainCamera& orbit, DragPan& drag, const CameraInput& input,
                                              const MapGrid& board) {
    if (input.main_menu)
        orbit.yaw += 0.04f * input.real_delta; // the slow turn behind the menus
    // The guide drops all input and leaves the drag state as it was. The menu turn above has
    // already gone into the yaw, so it shows once the guide closes.
    if (input.field_guide_open)
        return std::nullopt;
    // Taken before any zoom, so every pan of this frame uses the distance the frame began with.
    const float k = pan_scale(orbit.distance, input.logical_height);
    auto pan = [&](float dx, float dy) { orbit.focus = panned_focus(orbit.focus, orbit.yaw, k, dx, dy); };
    if (!input.blocked) {
        if (input.scroll.unit == eng::MouseScrollUnit::Pixel)
            pan(input.scroll.delta.x, input.scroll.delta.y); // two-finger touchpad scroll
        else if (input.scroll.delta.y != 0.0f)
            orbit.distance = zoom_by_lines(orbit.distance, input.scroll.delta.y);
        for (float v : input.pinches)
            orbit.distance = zoom_by_pinch(orbit.distance, v);
        for (float v : input.rotations)
            orbit.yaw += v * std::numbers::pi_v<float> / 180.0f;
    }
    // Not tied to blocked, so a right drag turns the view over panels too. 100 pixels sideways
    // change the yaw by 0.5 radians, about 29 degrees.
    if (input.right_held) {
        orbit.yaw -= 0.005f * input.motion.x;
        orbit.pitch = pitch_by_drag(orbit.pitch, input.motion.y);
    }
    // Whether a press may pan is settled when it goes down and holds until release, so a press
    // that began on a panel does not start panning when the pointer leaves it.
    if (input.left_just_pressed)
        drag = DragPan{0.0f, !input.blocked && !input.card_or_ability};
    if (input.left_held && drag.armed) {
        // This sums the path, not the distance from the press: 4 pixels right and 4 back make 8
        // and pass the limit. The pixels before that are not made up for, so the view does not
        // jump.
        drag.travelled += std::hypot(input.motion.x, input.motion.y);
        // A click that builds or selects moves the pointer a little; only a real drag pans.
        if (drag.travelled > 6.0f)
            pan(input.motion.x, input.motion.y);
    } else if (!input.left_held) {
        drag.armed = false;
    }
    // Key panning runs on the game clock, at 15 units a second times the direction, so it stops
    // when that clock's delta is zero, while drags still work.
    if (input.key_x != 0.0f || input.key_z != 0.0f)
        orbit.focus += key_pan_direction(input.key_x, input.key_z, orbit.yaw) * 15.0f * input.game_delta;
    // Clamped after every kind of pan and before the transform is made, so the camera is never
    // placed from a focus that was not clamped.
    orbit.focus = clamped_focus(orbit.focus, board);

    CameraPlacement placed{orbit_transform(orbit), input.trauma};
    // The rotation is already set, so the shake shifts the camera without turning it. The worn
    // trauma goes back to the caller to be stored.
    if (input.trauma > 0.0f) {
        placed.transform.translation += shake_offset(input.trauma, input.real_elapsed);
        placed.trauma = worn_trauma(input.trauma, input.real_delta);
    }
    return placed;
}

void spawn_main_camera(eng::Commands& commands) {
    eng::Camera3d view;
    eng::Camera& camera = view.camera;
    camera.hdr = true;
    camera.tonemapping = eng::Tonemapping::Neutral;
    eng::ColorGrading& grading = camera.color_grading;
    grading.global = eng::ColorGradingGlobal{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0.7f};
    grading.shadows = eng::ColorGradingSection{0.9f, 1.0f, 1.0f, 1.0f, -0.01f};
    grading.midtones = eng::ColorGradingSection{1.1f, 1.08f, 1.0f, 1.0f, 0.0f};
    grading.highlights = eng::ColorGradingSection{1.0f, 1.0f, 1.0f, 1.03f, 0.0f};
    camera.bloom = eng::Bloom{0.15f, 0.7f, 0.95f, 1.0f, 0.0f, 0.0f, 512, glm::vec2(1.0f)};
    camera.fxaa = true; // the renderer's edge smoothing stands in for a morphological filter
    // One orbit value gives both the component and the first transform, so the two agree from the
    // start.
    const MainCamera orbit;
    commands.spawn(view, orbit_transform(orbit), orbit);

    eng::DirectionalLight sun;
    sun.color = eng::Color::srgb(0.98f, 0.95f, 0.9f);
    sun.illuminance = 12000.0f;
    sun.shadows_enabled = true;
    sun.shadow_depth_bias = 0.02f;
    sun.shadow_normal_bias = 1.8f;
    sun.cascades = eng::CascadeShadowConfig{2, 0.1f, 90.0f, 30.0f, 0.2f};
    // Euler X then Y: −1.1 about X, then 0.6 about Y.
    const glm::quat rotation = glm::angleAxis(0.6f, glm::vec3(0.0f, 1.0f, 0.0f)) *
                               glm::angleAxis(-1.1f, glm::vec3(1.0f, 0.0f, 0.0f));
    commands.spawn(sun, eng::Transform::from_rotation(rotation));
}

void camera_control(eng::Query<eng::Mut<MainCamera>, eng::Mut<eng::Transform>> cameras,
                    eng::Res<eng::State<GameState>> state, eng::Res<FieldGuide> guide,
                    eng::Res<PointerOverUi> pointer_over_ui, eng::Res<SelectedBuild> build,
                    eng::Res<AbilityTargeting> targeting, eng::Res<MapGrid> board,
                    eng::ResMut<CameraShake> shake, eng::Res<eng::InputState> input, eng::Res<eng::Time> time,
                    eng::Res<eng::RealTime> real, eng::OptRes<eng::PrimaryWindow> window,
                    eng::Local<DragPan> drag) {
    auto camera = cameras.single();
    if (!camera)
        return;
    auto& [orbit, transform] = *camera;
    const eng::InputState& in = *input;
    // Two keys for one direction still count as 1, and opposite directions cancel to 0 in the
    // subtractions below.
    auto held = [&](eng::KeyCode a, eng::KeyCode b) { return in.keys.any_pressed({a, b}) ? 1.0f : 0.0f; };

    CameraInput frame;
    frame.main_menu = state->current == GameState::MainMenu;
    frame.field_guide_open = guide->open;
    frame.blocked = frame.main_menu || pointer_over_ui->over;
    frame.card_or_ability = build->tower.has_value() || targeting->ability.has_value();
    frame.right_held = in.mouse_buttons.pressed(eng::MouseButton::Right);
    frame.left_just_pressed = in.mouse_buttons.just_pressed(eng::MouseButton::Left);
    frame.left_held = in.mouse_buttons.pressed(eng::MouseButton::Left);
    frame.motion = in.mouse_motion;
    frame.scroll = in.scroll;
    for (const eng::PinchGesture& p : in.pinches)
        frame.pinches.push_back(p.value);
    for (const eng::RotationGesture& r : in.rotations)
        frame.rotations.push_back(r.value);
    frame.key_x = held(eng::KeyCode::KeyD, eng::KeyCode::ArrowRight) -
                  held(eng::KeyCode::KeyA, eng::KeyCode::ArrowLeft);
    frame.key_z =
        held(eng::KeyCode::KeyS, eng::KeyCode::ArrowDown) - held(eng::KeyCode::KeyW, eng::KeyCode::ArrowUp);
    frame.game_delta = time->delta_secs();
    frame.real_delta = real->delta_secs();
    frame.real_elapsed = real->elapsed_secs();
    if (window)
        frame.logical_height = window->logical_size.y;
    frame.trauma = shake.get().trauma;

    // Control works on a copy, and the orbit is written only if it differs, so an idle frame does
    // not mark it as changed.
    MainCamera next = orbit.get();
    const auto placed = control_camera(next, *drag, frame, *board);
    orbit.set_if_neq(next);
    // The orbit is stored before this return, so the menu turn is kept even when there is no
    // placement.
    if (!placed)
        return;
    transform.set_if_neq(placed->transform);
    // Written only when the trauma has worn down, to avoid touching the shared resource on calm
    // frames.
    if (placed->trauma != frame.trauma)
        shake->trauma = placed->trauma;
}

void frame_level_camera(eng::Query<eng::Mut<MainCamera>, eng::Mut<eng::Transform>> cameras,
                        eng::Res<MapGrid> board, eng::Res<LevelState> level,
                        eng::Local<std::optional<std::uint64_t>> framed) {
    // Returns before the level is noted, so framing is tried again until there is a board.
    if (board->width == 0)
        return;
    // The note starts out empty, which differs from any level number, so level 0 is framed too.
    if (*framed == level->level)
        return;
    *framed = level->level;
    auto camera = cameras.single();
    if (!camera)
        return;
    auto& [orbit, transform] = *camera;
    orbit->distance = framing_distance(*board);
    // Placed here as well, so the transform matches the new distance without waiting for
    // camera_control.
    transform.set_if_neq(orbit_transform(orbit.get()));
}

} // namespace ew
