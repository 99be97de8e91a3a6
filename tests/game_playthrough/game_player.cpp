/*
 * Runs the whole game inside the test process and plays it by sending input messages and then
 * stepping frames. Every wait is counted in frames on a manual clock, so game time does not depend
 * on how fast the machine renders. The finders return an entity that click turns into a point in
 * the window, while click_cell gets its point by projecting through the board camera; both then
 * share the same pointer and button steps. start has to succeed before anything else is called,
 * since the other methods reach into the app it creates.
 */
#include "game_player.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "battle/board_geometry.hpp"
#include "battle/main_camera.hpp"
#include "battle/map_layout.hpp"
#include "battle/scene_view.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_event.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/render/renderer.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/world_anchor.hpp"
#include "eng/window/window_plugin.hpp"
#include "startup/startup_data.hpp"
#include "state/cinematics.hpp"
#include "state/level_loading.hpp"
#include "ui/theme.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace playthrough {

namespace {

// A quarter of a second of the game's clock a frame (the most one frame may take): at the fastest
// game speed a second of battle, so a level plays in a few hundred frames even when llvmpipe takes long over
// each.
constexpr auto frame_step = std::chrono::milliseconds(250);

} // namespace

std::string GamePlayer::start(const std::filesystem::path& config_home) {
    if (std::getenv("DISPLAY") == nullptr)
        return "no display (run under xvfb-run)";
    ::unsetenv("EW_CAPTURE_DIR");
    ::unsetenv("EW_BENCH");
    ::setenv("EW_ASSET_ROOT", EW_SOURCE_DIR, 1);
    ::setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    ::setenv("EW_WINDOW", "960x540", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto startup = ew::prepare_startup();
    if (!startup.ok())
        return "start-up failed: " + startup.error();
    game_ = std::make_unique<ew::GameApp>();
    if (auto built = ew::build_game_app(*game_, std::move(startup).value()); !built.ok())
        return built.error();
    // A missing renderer is reported as a reason to skip, like a missing display, so a machine
    // without GL does not fail the test.
    if (!world().has_resource<eng::RenderDevice>())
        return "no GL renderer here";
    // Replaces the clock before the first frame. From here 40 frames are ten seconds of game time,
    // however long they really take.
    world().insert_resource(eng::TimeSource::manual(frame_step));
    frames(2);
    return {};
}

// May run twice, by hand and again from the destructor; the second call finds no game and returns.
// After it world() must not be used until another start.
void GamePlayer::stop() {
    if (!game_)
        return;
    world().remove_resource<eng::RenderDevice>();
    game_.reset();
}

void GamePlayer::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // A short breath for the background workers (fonts, the ground's bake) between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game_->app.update();
    }
}

// Checks before each frame and once more after the last, so a condition that already holds costs
// no frame and one met by the final frame still counts.
bool GamePlayer::wait_until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        frames(1);
    }
    return done();
}

ew::GameState GamePlayer::state() {
    return world().resource<const eng::State<ew::GameState>>().current;
}

bool GamePlayer::ground_built() {
    return !world().has_resource<ew::EnvironmentBuild>() &&
           !world().resource<const ew::LevelLoading>().active;
}

bool GamePlayer::battle_ready() {
    return state() == ew::GameState::Gameplay && ground_built() &&
           !ew::cinematic_running(world().resource<const ew::Cinematics>());
}

// Runs no frame itself: step has to advance the game, and limit counts steps, not frames. False
// means either a lost battle or a limit reached undecided.
bool GamePlayer::play_until_decided(const std::function<void()>& step, int limit) {
    for (int i = 0; i < limit && state() != ew::GameState::Victory && state() != ew::GameState::GameOver; ++i)
        step();
    return state() == ew::GameState::Victory;
}

// Walks from the entity up to its root, because a hidden ancestor hides everything below it.
// Ancestors without a Node are passed over, and only Display::None counts as hidden.
bool GamePlayer::shown(eng::Entity e) {
    for (eng::Entity at = e; !at.is_null(); at = eng::parent_of(world(), at)) {
        const auto* node = world().get<eng::ui::Node>(at);
        if (node != nullptr && node->display == eng::ui::Display::None)
            return false;
    }
    return true;
}

eng::Entity GamePlayer::button_where(const std::function<bool(const ew::UiAction&)>& wanted) {
    eng::Entity found = eng::Entity::null();
    world().query<eng::Entity, const ew::UiAction, eng::With<ew::ButtonKind>>().each(
        [&](eng::Entity e, const ew::UiAction& action) {
            // The query cannot stop early, so the null check keeps the first match. The walk up
            // the parents comes last, for wanted buttons only.
            if (found.is_null() && wanted(action) && shown(e))
                found = e;
        });
    return found;
}

eng::Entity GamePlayer::gauntlet_button(ew::GauntletAction::Kind kind, std::optional<std::size_t> index) {
    return button_where([&](const ew::UiAction& a) {
        const auto* g = a.get<ew::UiAction::Gauntlet>();
        // Without an index any button of the kind matches; with index 3, the button for node 2 is
        // passed over.
        return g != nullptr && g->action.kind == kind && (!index || g->action.index == index);
    });
}

void GamePlayer::pointer_to(glm::vec2 at) {
    world().send(eng::InputEvent{eng::CursorMoved{at}});
    frames(1);
}

// Press and release go out in separate frames, so the game sees the button held for one frame.
void GamePlayer::left_button() {
    world().send(eng::InputEvent{eng::MouseButtonInput{eng::MouseButton::Left, eng::ButtonState::Pressed}});
    frames(1);
    world().send(eng::InputEvent{eng::MouseButtonInput{eng::MouseButton::Left, eng::ButtonState::Released}});
    frames(1);
}

// True means the click was sent, not that the button acted on it.
bool GamePlayer::click(eng::Entity e) {
    if (e.is_null())
        return false;
    const auto* box = world().get<eng::ui::ComputedNode>(e);
    if (box == nullptr || box->size.x <= 0.0f || box->size.y <= 0.0f)
        return false;
    // The position is the box's top left corner: a 200 by 60 box at (100, 40) is clicked at (200,
    // 70).
    pointer_to(box->position + box->size * 0.5f);
    // A player waits a moment for the button to light up under the pointer before pressing: a
    // cover fading out over it still takes the pointer for a few frames. (A disabled or busy
    // button may never light up; the wait stays short so a wave's countdown does not run out.)
    wait_until(
        [&] {
            const auto* state = world().get<eng::ui::Interaction>(e);
            return state == nullptr || *state != eng::ui::Interaction::None;
        },
        12);
    // Pressed even if the button never lit up. Twelve frames of waiting are three seconds of game
    // clock, or twelve of battle at four times speed.
    left_button();
    return true;
}

// Goes from cell to ground point, to a pixel of the scene's render target, to a window position.
bool GamePlayer::click_cell(ew::sim::Cell cell) {
    const ew::MapGrid& board = world().resource<const ew::MapGrid>();
    const glm::vec2 ground = ew::cell_centre(board, cell);
    std::optional<eng::CameraView> view;
    world().query<const eng::Camera3d, const eng::Transform, eng::With<ew::MainCamera>>().each(
        [&](const eng::Camera3d& camera, const eng::Transform& at) {
            view = eng::CameraView{camera.camera, at.compute_matrix()};
        });
    glm::vec2 target_size(0.0f);
    world().query<const ew::SceneView>().each(
        [&](const ew::SceneView& v) { target_size = glm::vec2(v.width, v.height); });
    if (!view || target_size.x <= 0.0f)
        return false;
    // The ground point is flat, so its y becomes the world's z, and the height is that of the
    // board.
    const auto pixel = eng::world_to_viewport(*view, target_size, {ground.x, ew::board_height, ground.y});
    if (!pixel)
        return false;
    const auto& window = world().resource<const eng::PrimaryWindow>();
    // The scene's target can differ in size from the window, so the pixel is converted before the
    // pointer moves.
    pointer_to(eng::ui::target_to_window(*pixel, eng::ui::RenderTargetInfo{target_size, 1.0f},
                                         glm::vec2(window.physical_size), window.scale_factor));
    left_button();
    return true;
}

void GamePlayer::press_key(eng::KeyCode key) {
    world().send(eng::InputEvent{eng::KeyboardInput{key, eng::ButtonState::Pressed}});
    frames(1);
    world().send(eng::InputEvent{eng::KeyboardInput{key, eng::ButtonState::Released}});
    frames(1);
}

// Reads back the pixels at the window's physical size without running a frame, so callers step the
// game first to let the picture settle.
bool GamePlayer::screenshot(const std::string& name) {
    const auto& primary = world().resource<const eng::PrimaryWindow>();
    const auto shown_now = world().resource<const eng::RenderDevice>().renderer->read_pixels(
        eng::RenderTarget{}, primary.physical_size);
    if (!shown_now.ok())
        return false;
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "playthrough";
    std::filesystem::create_directories(out);
    const eng::PixelImage& image = shown_now.value();
    return eng::write_png((out / (name + ".png")).string(), image.width, image.height, image.rgba).ok();
}

} // namespace playthrough
