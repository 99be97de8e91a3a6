#pragma once
// The board camera: spawned at start-up with the sun, orbited by the pointer, the wheel, touch
// gestures and the keys, kept over the board, shaken, and pulled back to fit each new level.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/camera_orbit.hpp"
#include "battle/map_layout.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "state/camera_shake.hpp"
#include "state/field_guide.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"

namespace ew {

// What a left press may do to the view: pan once the pointer has travelled past a few pixels,
// unless the press was meant for a build card or an armed ability.
struct DragPan {
    float travelled = 0.0f; // pointer pixels since the left button went down
    bool armed = false;
};

// One frame of what the camera reacts to, gathered from the world.
struct CameraInput {
    bool main_menu = false;
    bool field_guide_open = false;
    bool blocked = false;         // main menu, or the pointer is over a panel
    bool card_or_ability = false; // a build card is chosen or an ability armed
    bool right_held = false;
    bool left_just_pressed = false;
    bool left_held = false;
    glm::vec2 motion{0.0f}; // pointer pixels this frame
    eng::AccumulatedMouseScroll scroll;
    std::vector<float> pinches;   // in arrival order
    std::vector<float> rotations; // degrees
    float key_x = 0.0f;           // −1 left, +1 right, 0 both or none
    float key_z = 0.0f;           // −1 forward, +1 back
    float game_delta = 0.0f;      // virtual clock, seconds
    float real_delta = 0.0f;
    float real_elapsed = 0.0f;
    std::optional<float> logical_height; // none without a window
    float trauma = 0.0f;
};

// Where the frame leaves the camera; none while the field guide holds it still.
struct CameraPlacement {
    eng::Transform transform;
    float trauma = 0.0f;
};

// One frame of camera control on the orbit and the drag state.
std::optional<CameraPlacement> control_camera(MainCamera& orbit, DragPan& drag, const CameraInput& input,
                                              const MapGrid& board);

// The camera's transform on its orbit, looking at the focus.
eng::Transform orbit_transform(const MainCamera& orbit);

// Start-up: the camera at its start orbit, and the sun.
void spawn_main_camera(eng::Commands& commands);

void camera_control(eng::Query<eng::Mut<MainCamera>, eng::Mut<eng::Transform>> cameras,
                    eng::Res<eng::State<GameState>> state, eng::Res<FieldGuide> guide,
                    eng::Res<PointerOverUi> pointer_over_ui, eng::Res<SelectedBuild> build,
                    eng::Res<AbilityTargeting> targeting, eng::Res<MapGrid> board,
                    eng::ResMut<CameraShake> shake, eng::Res<eng::InputState> input, eng::Res<eng::Time> time,
                    eng::Res<eng::RealTime> real, eng::OptRes<eng::PrimaryWindow> window,
                    eng::Local<DragPan> drag);

// Pulls the camera back to fit a level the first frame it has a board and whenever the level
// changes; the focus, yaw and pitch stay.
void frame_level_camera(eng::Query<eng::Mut<MainCamera>, eng::Mut<eng::Transform>> cameras,
                        eng::Res<MapGrid> board, eng::Res<LevelState> level,
                        eng::Local<std::optional<std::uint64_t>> framed);

} // namespace ew
