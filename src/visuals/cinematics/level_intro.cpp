/*
 * Arms, starts and plays the level's opening camera flight, with Cinematics holding everything
 * that lasts between frames. arm_cinematics raises the requests when the terrain resource changes;
 * run_level_intro later consumes them and either starts a flight or places the camera straight in
 * the board framing. A set camera_path marks a running flight: fly then advances the clock, poses
 * the camera and fades the title, until finish_intro restores the stored end pose and clears the
 * path. Camera pointers must be fetched again after entities are spawned.
 */
#include "visuals/cinematics/level_intro.hpp"

#include <vector>

#include "battle/camera_orbit.hpp"
#include "battle/map_layout.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "eng/ui/picking.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "ui/theme.hpp"
#include "visuals/cinematics/capture_switches.hpp"
#include "visuals/cinematics/intro_flight.hpp"

namespace ew {

namespace {

using eng::ui::px;

// Both title colours start at alpha 0, so the card is invisible when spawned; fly then writes the
// alpha of each frame.
constexpr eng::ui::Color level_line_colour{0.93f, 0.89f, 0.82f, 0.0f};
constexpr eng::ui::Color name_line_colour{0.95f, 0.76f, 0.36f, 0.0f};

// Gives null when there is no board camera or more than one, so callers do nothing rather than
// pick one. The pointer goes straight to the component and must not be kept across spawns or
// despawns.
MainCamera* single_camera(eng::World& world) {
    const auto cameras = world.query<eng::Entity, eng::With<MainCamera>>().entities();
    return cameras.size() == 1 ? world.get<MainCamera>(cameras.front()) : nullptr;
}

void spawn_title_line(eng::World& world, eng::Entity root, std::string text,
                      const eng::Handle<eng::FontData>& font, float size, eng::ui::Color colour) {
    const eng::Entity e =
        spawn_text(world, root, std::move(text), {font, size, colour, true, eng::text::Justify::Center});
    // The IntroTitle tag is what fly's query looks for when it fades the text; a line without it
    // would stay at alpha 0.
    world.insert(e, IntroTitle{}, eng::ui::Pickable::pass_through());
}

eng::Entity spawn_title_card(eng::World& world, const UiAssets& fonts, const std::string& level_line,
                             const std::string& name_line) {
    eng::ui::Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // Pinning both sides at 0 stretches the card over the full width, so that centring its items
    // centres the lines on the screen.
    n.left = n.right = px(0.0f);
    n.top = eng::ui::vh(20.0f);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.align_items = eng::ui::AlignItems::Center;
    n.row_gap = px(6.0f);
    // The card belongs to the level; leaving for the menus mid-flight takes it away too, or it
    // would hang over the menu until play resumed.
    const eng::Entity root =
        world.spawn(n, eng::ui::UiTransform{}, eng::ui::GlobalZIndex{30}, eng::ui::Pickable::pass_through(),
                    MapTile{}, eng::DespawnOnEnter<GameState>{GameState::MainMenu});
    spawn_title_line(world, root, level_line, fonts.heading_font, 26.0f, level_line_colour);
    spawn_title_line(world, root, name_line, fonts.title_font, 64.0f, name_line_colour);
    return root;
}

// Starts the flight. Without the UI's fonts the flight still runs, only without its card.
void start_intro(eng::World& world, Cinematics& cinematics, const MapGrid& board, std::uint64_t level) {
    // intro_start needs at least two path points; run_level_intro checks this before calling.
    const IntroStart start = intro_start(board.path);
    cinematics.camera_path = start.path;
    cinematics.title = eng::Entity::null();
    const auto* config = world.get_resource<const ConfigResource>();
    const auto* fonts = world.get_resource<const UiAssets>();
    if (fonts != nullptr) {
        // An empty configuration is used when none is loaded, so the title call always has an
        // object to read.
        sim::GameConfig none;
        const auto [level_line, name_line] =
            intro_title_lines(config != nullptr && config->config ? *config->config : none, level);
        cinematics.title = spawn_title_card(world, *fonts, level_line, name_line);
    }
    const MainCamera framing = board_framing(board);
    // Recorded at the start, not the end, so a skipped flight also counts as seen and a new
    // request for the same level only frames the board. showcase_build clears it in the main menu.
    cinematics.intro_level = level;
    // The end pose is stored once here, so fly and finish_intro aim at the same framing without
    // needing the board again.
    cinematics.final_focus = framing.focus;
    cinematics.final_distance = framing.distance;
    cinematics.final_pitch = framing.pitch;
    cinematics.final_yaw = framing.yaw;
    cinematics.elapsed = 0.0f;
    // The first heading is the one looking down the path; intro_frame eases on from it and fly
    // stores each result back.
    cinematics.yaw = start.yaw;
}

void place(MainCamera& camera, const MainCamera& pose) {
    camera.focus = pose.focus;
    camera.distance = pose.distance;
    camera.pitch = pose.pitch;
    camera.yaw = pose.yaw;
}

// Reacts to keys and mouse buttons that went down just now, so one held since before the flight
// does not end it. Without an input resource nothing counts as pressed.
bool anything_pressed(const eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    return input != nullptr &&
           (!input->keys.get_just_pressed().empty() || !input->mouse_buttons.get_just_pressed().empty());
}

// Ends the flight the same way whether it was skipped or ran out. The camera is written before the
// card is despawned, because changing entities may move components and leave the reference stale.
void finish_intro(eng::World& world, Cinematics& cinematics, MainCamera& camera) {
    MainCamera framing;
    framing.focus = cinematics.final_focus;
    framing.distance = cinematics.final_distance;
    framing.pitch = cinematics.final_pitch;
    framing.yaw = cinematics.final_yaw;
    place(camera, framing);
    eng::despawn_recursive(world, cinematics.title);
    cinematics.title = eng::Entity::null();
    // An empty path is the sign that no flight is running; until this reset, run_level_intro would
    // call fly every frame.
    cinematics.camera_path.reset();
}

void fly(eng::World& world, Cinematics& cinematics, MainCamera& camera, float dt) {
    // Time is added first because intro_frame expects an elapsed value that already counts this
    // frame.
    cinematics.elapsed += dt;
    // Tested before any pose is computed, so the last frame lands exactly on the end framing. With
    // 6.49 s elapsed and a step of 0.02 s, 6.51 / 6.5 is above 1 and the flight finishes.
    if (anything_pressed(world) || cinematics.elapsed / intro_seconds >= 1.0f) {
        finish_intro(world, cinematics, camera);
        return;
    }
    MainCamera framing;
    framing.focus = cinematics.final_focus;
    framing.distance = cinematics.final_distance;
    framing.pitch = cinematics.final_pitch;
    framing.yaw = cinematics.final_yaw;
    const IntroFrame frame =
        intro_frame(*cinematics.camera_path, cinematics.elapsed, dt, cinematics.yaw, framing);
    cinematics.yaw = frame.yaw;
    place(camera, frame.camera);
    // Both lines share one alpha. When the flight runs without a card the query matches nothing.
    world.query<eng::ui::TextColor, eng::With<IntroTitle>>().each(
        [&](eng::ui::TextColor& colour) { colour.color.a = frame.title_alpha; });
}

} // namespace

// Both requests go up together because the game state decides which is used: run_level_intro
// clears the pair in play, while showcase_build drops the intro request in the main menu.
void arm_cinematics(eng::World& world) {
    if (!world.resource_changed<terrain::TerrainShape>())
        return;
    if (auto* cinematics = world.get_resource<Cinematics>()) {
        cinematics->showcase_requested = true;
        cinematics->intro_requested = true;
    }
}

void run_level_intro(eng::World& world) {
    const auto* state = world.get_resource<const eng::State<GameState>>();
    auto* cinematics = world.get_resource<Cinematics>();
    const auto* board = world.get_resource<const MapGrid>();
    if (state == nullptr || state->current != GameState::Gameplay || cinematics == nullptr ||
        board == nullptr)
        return;
    MainCamera* camera = single_camera(world);
    if (camera == nullptr)
        return;
    const auto* loading = world.get_resource<const LevelLoading>();
    const bool loading_active = loading != nullptr && loading->active;
    // The request is not consumed while loading is active or the path is too short, so it is
    // simply tried again on the next call. A running flight also blocks a new decision.
    if (!cinematics->camera_path && cinematics->intro_requested && !loading_active &&
        board->path.size() >= 2) {
        cinematics->intro_requested = false;
        // Dropped along with the intro request, so a later visit to the menu does not build
        // display towers on the player's battle because of it.
        cinematics->showcase_requested = false;
        const auto* level_state = world.get_resource<const LevelState>();
        const std::uint64_t level = level_state != nullptr ? level_state->level : 0;
        // An empty intro_level counts as new, which is the case before the first flight and after
        // the main menu has reset it.
        const bool is_new = !cinematics->intro_level || *cinematics->intro_level != level;
        const auto* battle = world.get_resource<const SimResource>();
        const bool wave_started = battle != nullptr && battle->wave_started;
        if (intro_allowed(read_capture_switches()) && is_new && !wave_started) {
            start_intro(world, *cinematics, *board, level);
            camera = single_camera(world); // the card's spawning may have moved the components
        } else {
            // This branch leaves intro_level alone, so a level framed because a wave had started
            // or the switches forbade the flight is not marked as flown.
            place(*camera, board_framing(*board));
        }
    }
    // Not an else: a flight started above gets its first pose in the same call. The null check
    // covers the camera fetched again after the card was spawned.
    if (cinematics->camera_path && camera != nullptr) {
        const auto* time = world.get_resource<const eng::Time>();
        // Without a time resource the step is 0, so the flight stands still but a key press can
        // still end it.
        fly(world, *cinematics, *camera, time != nullptr ? time->delta_secs() : 0.0f);
    }
}

} // namespace ew
