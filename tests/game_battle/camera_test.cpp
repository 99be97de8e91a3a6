// The board camera: its start pose, the clamps of every input, the focus bounds, the framing of
// a new level, and which presses pan.

#include <cmath>

#include "battle/camera_orbit.hpp"
#include "battle/main_camera.hpp"
#include "battle_app.hpp"

namespace {

using ew::CameraInput;
using ew::DragPan;
using ew::MainCamera;
using ew::MapGrid;
using ew::testing::board;

TEST(CameraOrbit, StartsAtItsDocumentedPoseLookingAtTheFocus) {
    const MainCamera start;
    const glm::vec3 at = ew::orbit_translation(start);
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 21.933153f);
    EXPECT_FLOAT_EQ(at.z, 17.40508f);
    const eng::Transform t = ew::orbit_transform(start);
    const glm::vec3 towards = glm::normalize(start.focus - at);
    EXPECT_NEAR(glm::dot(t.forward(), towards), 1.0f, 1e-6f);
    EXPECT_NEAR(t.right().y, 0.0f, 1e-6f) << "no roll";
    // A quarter turn of yaw swings the camera to +x.
    MainCamera turned;
    turned.yaw = 1.5707964f;
    EXPECT_NEAR(ew::orbit_translation(turned).x, 17.40508f, 1e-4f);
    EXPECT_NEAR(ew::orbit_translation(turned).z, 0.0f, 1e-4f);
    // Looking from the focus itself falls back to looking along -Z.
    EXPECT_EQ(ew::look_rotation(glm::vec3(1.0f), glm::vec3(1.0f)), glm::quat(1, 0, 0, 0));
}

// A line of wheel moves the camera by 2, a pinch multiplies the distance by 1 minus its amount and
// a dragged pixel tilts by 0.005. The pinch of 1.5 would give 30 * -0.5 = -15, a camera behind its
// own focus, and the lower limit turns that into 10.
TEST(CameraOrbit, ZoomAndPitchStayInTheirRanges) {
    struct Case {
        const char* name;
        // All three rules take the current value and an amount, so a plain function pointer lets
        // one table cover them.
        float (*rule)(float, float);
        float from, amount, to;
    };
    const Case cases[] = {
        {"one line up", ew::zoom_by_lines, 28.0f, 1.0f, 26.0f},
        {"far up stops at 10", ew::zoom_by_lines, 28.0f, 40.0f, 10.0f},
        {"far down stops at 50", ew::zoom_by_lines, 28.0f, -40.0f, 50.0f},
        {"pinch of 0.5 halves", ew::zoom_by_pinch, 40.0f, 0.5f, 20.0f},
        {"pinch of -1 doubles, held at 50", ew::zoom_by_pinch, 30.0f, -1.0f, 50.0f},
        {"pinch past closed", ew::zoom_by_pinch, 30.0f, 1.5f, 10.0f},
        {"drag up stops at 1.4", ew::pitch_by_drag, 0.9f, 500.0f, 1.4f},
        {"drag down stops at 0.2", ew::pitch_by_drag, 0.9f, -500.0f, 0.2f},
        {"a small drag", ew::pitch_by_drag, 0.9f, 20.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.rule(c.from, c.amount), c.to) << c.name;
}

// The focus may leave the board by 3 units on each side. A board of 20 cells by 2 reaches 20 from
// the centre, so x stops at 23; 12 cells deep gives 12 + 3 = 15. An empty grid must skip the
// clamp, or the focus would be held near the origin.
TEST(CameraOrbit, FocusStaysOverTheBoard) {
    struct Case {
        const char* name;
        MapGrid board;
        glm::vec3 focus, kept;
    };
    const Case cases[] = {
        {"inside is untouched", board(20, 12, 2.0f), {5.0f, 0.0f, -4.0f}, {5.0f, 0.0f, -4.0f}},
        {"far right", board(20, 12, 2.0f), {100.0f, 0.0f, 0.0f}, {23.0f, 0.0f, 0.0f}},
        {"far back and left", board(20, 12, 2.0f), {-100.0f, 0.0f, -100.0f}, {-23.0f, 0.0f, -15.0f}},
        {"far front", board(20, 12, 2.0f), {0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 15.0f}},
        {"height is never touched", board(4, 4, 1.0f), {9.0f, 2.0f, 9.0f}, {5.0f, 2.0f, 5.0f}},
        {"no board: anywhere", MapGrid{}, {900.0f, 0.0f, -900.0f}, {900.0f, 0.0f, -900.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::clamped_focus(c.focus, c.board), c.kept) << c.name;
}

// The longer side in world units, but at least 24, times 0.72: 20 cells of 2 give 40 * 0.72 =
// 28.8, and a 4 by 4 board gives 24 * 0.72 = 17.28. The deep board shows that depth counts as much
// as width.
TEST(CameraOrbit, FramingDistances) {
    struct Case {
        const char* name;
        MapGrid board;
        float distance;
    };
    const Case cases[] = {
        {"20 x 12 by 2", board(20, 12, 2.0f), 28.8f},
        {"4 x 4 by 1: the floor of 24", board(4, 4, 1.0f), 17.28f},
        {"deep board", board(10, 40, 1.0f), 28.8f},
        {"exactly 24", board(12, 6, 2.0f), 17.28f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::framing_distance(c.board), c.distance) << c.name;
}

TEST(CameraOrbit, KeysMoveAtOneSpeedInEveryDirection) {
    struct Case {
        const char* name;
        float fx, fz;
        glm::vec3 direction;
    };
    // One over the square root of two: a diagonal has to be scaled back to length 1, or two keys
    // together would pan about 1.41 times as fast. Opposite keys leave a zero vector, which must
    // come back as zero and not be divided by its length.
    const float d = 0.70710677f;
    const Case cases[] = {
        {"W", 0.0f, -1.0f, {0.0f, 0.0f, -1.0f}},
        {"W and S cancel", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        {"W and D", 1.0f, -1.0f, {d, 0.0f, -d}},
        {"A", -1.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = ew::key_pan_direction(c.fx, c.fz, 0.0f);
        EXPECT_NEAR(got.x, c.direction.x, 1e-6f) << c.name;
        EXPECT_NEAR(got.z, c.direction.z, 1e-6f) << c.name;
        EXPECT_EQ(got.y, 0.0f) << c.name;
    }
    // Turning the direction by the camera's yaw must not change its length.
    EXPECT_NEAR(glm::length(ew::key_pan_direction(1.0f, -1.0f, 0.7f)), 1.0f, 1e-6f);
}

// One frame at 60 per second with both clocks in step. Tests that need the real and the game clock
// to differ change one of them afterwards.
CameraInput playing() {
    CameraInput in;
    in.logical_height = 720.0f;
    in.real_delta = 1.0f / 60.0f;
    in.game_delta = 1.0f / 60.0f;
    return in;
}

TEST(CameraControl, ShortPressesAndCardPressesNeverPan) {
    struct Case {
        const char* name;
        bool card_or_ability;
        bool blocked;
        std::vector<float> motion_x; // per held frame after the press
        bool pans;
    };
    const Case cases[] = {
        {"a click with a little jitter", false, false, {2.0f, 2.0f, 1.5f}, false},
        {"a drag past 6 pixels", false, false, {4.0f, 4.0f, 4.0f}, true},
        {"a drag with a card chosen", true, false, {20.0f, 20.0f, 20.0f}, false},
        {"a drag that started over a panel", false, true, {20.0f, 20.0f, 20.0f}, false},
    };
    // The press frame comes first and is the only one that carries the card and panel flags. The
    // held frames are built afresh without them, so DragPan has to remember that the press was
    // refused.
    for (const Case& c : cases) {
        MainCamera orbit;
        DragPan drag;
        const MapGrid b = board(20, 12, 2.0f);
        CameraInput press = playing();
        press.left_just_pressed = press.left_held = true;
        press.card_or_ability = c.card_or_ability;
        press.blocked = c.blocked;
        ew::control_camera(orbit, drag, press, b);
        // Motion adds up over the frames: 2 + 2 + 1.5 = 5.5 stays a click, while 4 + 4 is already
        // past 6 although no single frame is.
        for (float mx : c.motion_x) {
            CameraInput held = playing();
            held.left_held = true;
            held.motion = {mx, 0.0f};
            ew::control_camera(orbit, drag, held, b);
        }
        EXPECT_EQ(orbit.focus != glm::vec3(0.0f), c.pans) << c.name;
    }
}

TEST(CameraControl, DraggingRightMovesTheViewContentRight) {
    MainCamera orbit;
    // Starts as a drag already past the click threshold, so the first held frame pans.
    DragPan drag{10.0f, true};
    CameraInput held = playing();
    held.left_held = true;
    held.motion = {100.0f, 0.0f};
    ew::control_camera(orbit, drag, held, board(20, 12, 2.0f));
    // World units per pixel at the default distance, about 0.032. The 100 pixels move the focus
    // about 3.2 to the left, well inside the board's limits, so the clamp does not affect the
    // result.
    const float k = 2.0f * 28.0f * 0.41421357f / 720.0f;
    EXPECT_FLOAT_EQ(orbit.focus.x, -100.0f * k);
    EXPECT_EQ(orbit.focus.z, 0.0f);
}

TEST(CameraControl, BlockedInputIgnoresWheelAndGesturesButNotKeysOrTheRightButton) {
    MainCamera orbit;
    DragPan drag;
    CameraInput in = playing();
    in.blocked = true;
    in.scroll.delta = {0.0f, 3.0f};
    in.pinches = {0.5f};
    in.rotations = {90.0f};
    in.right_held = true;
    // Vertical motion only: 20 pixels tilt the pitch from 0.9 to 1.0. With no sideways motion, the
    // yaw check at the end tests the dropped rotation gesture alone.
    in.motion = {0.0f, 20.0f};
    in.key_x = 1.0f;
    ew::control_camera(orbit, drag, in, board(20, 12, 2.0f));
    EXPECT_EQ(orbit.distance, 28.0f);
    EXPECT_FLOAT_EQ(orbit.pitch, 1.0f);
    // Keys pan at 15 units per second, so one frame gives 0.25.
    EXPECT_FLOAT_EQ(orbit.focus.x, 15.0f / 60.0f);
    EXPECT_EQ(orbit.yaw, 0.0f);
}

TEST(CameraControl, GesturesApplyInOrder) {
    MainCamera orbit;
    DragPan drag;
    CameraInput in = playing();
    // The order shows because of the upper limit: taken the other way round, 28 would double to
    // 56, be held at 50 and end at 25.
    in.pinches = {0.5f, -1.0f}; // 28 -> 14 -> 28
    in.rotations = {90.0f};
    ew::control_camera(orbit, drag, in, board(20, 12, 2.0f));
    EXPECT_FLOAT_EQ(orbit.distance, 28.0f);
    EXPECT_FLOAT_EQ(orbit.yaw, 1.5707964f);
}

TEST(CameraControl, TheFieldGuideHoldsEverythingStillEvenTheShake) {
    MainCamera orbit;
    DragPan drag;
    CameraInput in = playing();
    in.field_guide_open = true;
    in.scroll.delta = {0.0f, 1.0f};
    in.key_z = -1.0f;
    in.trauma = 0.8f;
    // An empty result means there is neither a new transform nor a new trauma to store, so the
    // caller leaves both as they were.
    EXPECT_FALSE(ew::control_camera(orbit, drag, in, board(20, 12, 2.0f)).has_value());
    EXPECT_EQ(orbit, MainCamera{});
}

TEST(CameraControl, KeysFollowTheGameClockWhileShakeAndMenuTurnFollowTheRealClock) {
    struct Case {
        const char* name;
        float game_delta;
        float key_travel;
    };
    // Only the game clock doubles between the cases. Key travel doubles with it, 15 / 60 = 0.25 to
    // 0.5, while trauma wears by 1.6 per real second in both.
    const Case cases[] = {{"normal speed", 1.0f / 60.0f, 0.25f}, {"double speed", 2.0f / 60.0f, 0.5f}};
    for (const Case& c : cases) {
        MainCamera orbit;
        DragPan drag;
        CameraInput in = playing();
        in.game_delta = c.game_delta;
        in.key_z = -1.0f;
        in.trauma = 0.5f;
        in.real_elapsed = 2.0f;
        const auto placed = ew::control_camera(orbit, drag, in, board(20, 12, 2.0f));
        ASSERT_TRUE(placed.has_value());
        EXPECT_FLOAT_EQ(orbit.focus.z, -c.key_travel) << c.name;
        EXPECT_FLOAT_EQ(placed->trauma, 0.5f - 1.6f / 60.0f) << c.name;
        const glm::vec3 calm = ew::orbit_translation(orbit);
        // The offset comes from the trauma before this frame's wear, 0.5, together with the
        // elapsed real time. Using the worn value here would not match.
        const glm::vec3 shaken = calm + ew::shake_offset(0.5f, 2.0f);
        EXPECT_EQ(placed->transform.translation, shaken) << c.name;
        EXPECT_EQ(placed->transform.rotation, ew::orbit_transform(orbit).rotation)
            << "only the translation shakes";
    }
    MainCamera orbit;
    DragPan drag;
    CameraInput menu = playing();
    // The menu turns the camera even while input is blocked, by 0.04 radians per real second: half
    // a second gives 0.02.
    menu.main_menu = menu.blocked = true;
    menu.real_delta = 0.5f;
    ew::control_camera(orbit, drag, menu, board(20, 12, 2.0f));
    EXPECT_FLOAT_EQ(orbit.yaw, 0.02f);
    // A whole second would wear off 1.6, far more than is left, so the value stops at zero.
    EXPECT_FLOAT_EQ(ew::worn_trauma(0.01f, 1.0f), 0.0f);
}

TEST(CameraControl, APanScaleNeedsNoWindow) {
    EXPECT_FLOAT_EQ(ew::pan_scale(28.0f, std::nullopt), 2.0f * 28.0f * 0.41421357f / 720.0f);
    // A height below one pixel counts as 1, which keeps the division from giving a huge scale for
    // a collapsed window. Without a window the height is taken as 720.
    EXPECT_FLOAT_EQ(ew::pan_scale(28.0f, 0.25f), 2.0f * 28.0f * 0.41421357f);
}

// The framing system in an app: the first frame with a board, then only on a level change.
TEST(LevelFraming, FramesTheFirstBoardAndEachNewLevel) {
    ew::sim::GameConfig config = ew::testing::battle_config();
    // The second level measures 40 by 24 units, so its framing distance of 28.8 differs from the
    // 17.28 of the first, and a missed level change cannot go unnoticed.
    ew::sim::LevelConfig big = config.levels[0];
    big.map.grid_width = 20;
    big.map.grid_depth = 12;
    big.map.cell_size = 2.0f;
    config.levels.push_back(big);
    ew::testing::BattleApp a(ew::sim::testing::make_sim(config, 0));
    ew::add_level_framing(a.app);
    MainCamera orbit;
    // Values away from the defaults, so the checks at the end can tell that framing sets the
    // distance and leaves the player's yaw and focus alone.
    orbit.yaw = 0.3f;
    orbit.focus = {1.0f, 0.0f, 2.0f};
    const eng::Entity camera = a.world().spawn(orbit, eng::Transform{});
    a.app.update();
    EXPECT_FLOAT_EQ(a.world().get<MainCamera>(camera)->distance, 17.28f);
    a.world().get<MainCamera>(camera)->distance = 40.0f; // the player zooms out
    a.app.update();
    EXPECT_EQ(a.world().get<MainCamera>(camera)->distance, 40.0f) << "same level: left alone";
    // The new battle has to be in place before the board is laid out, because the layout below
    // reads its grid from this resource.
    a.world().insert_resource<ew::SimResource>(ew::sim::testing::make_sim(config, 1));
    ew::MapGrid& board = a.world().resource<ew::MapGrid>();
    eng::Commands commands = a.world().commands();
    ew::build_map_layout(commands, 1, a.battle().grid, board);
    a.app.update();
    a.app.update();
    const MainCamera& framed = *a.world().get<MainCamera>(camera);
    EXPECT_FLOAT_EQ(framed.distance, 28.8f);
    EXPECT_EQ(framed.yaw, 0.3f);
    EXPECT_EQ(framed.focus, glm::vec3(1.0f, 0.0f, 2.0f));
    // The transform must already match the new distance, not only the orbit values it is computed
    // from.
    EXPECT_EQ(a.world().get<eng::Transform>(camera)->translation, ew::orbit_translation(framed));
}

} // namespace

namespace {

// The control system in an app: it reads the world's input, clocks, panels and shake.
struct CameraApp {
    ew::testing::BattleApp a{ew::testing::battle_sim()};
    CameraApp() {
        // BattleApp does not provide the input state or the selected build, so they are added
        // before entering Gameplay runs the first frames.
        a.world().insert_resource(eng::InputState{});
        a.world().insert_resource(ew::SelectedBuild{});
        ew::add_main_camera_spawn(a.app);
        ew::add_camera_control(a.app);
        a.enter(ew::GameState::Gameplay);
        a.app.update();
    }
    // Returns a copy, so a test can hold on to a pose while later frames change the camera. It
    // relies on there being exactly one camera, as the result of single() is used unchecked.
    MainCamera orbit() { return std::get<0>(*a.world().query<const MainCamera>().single()); }
    eng::Transform transform() {
        return std::get<1>(*a.world().query<const MainCamera, const eng::Transform>().single());
    }
    eng::InputState& input() { return a.world().resource<eng::InputState>(); }
};

TEST(CameraControlSystem, ReadsKeysWheelPanelsAndShakeFromTheWorld) {
    CameraApp c;
    c.input().keys.press(eng::KeyCode::KeyW);
    c.a.app.update();
    EXPECT_LT(c.orbit().focus.z, 0.0f) << "W moves the focus forward";
    // A pressed key stays down from frame to frame, so it is released here to keep W from panning
    // in the steps that follow.
    c.input().keys.release_all();

    c.a.world().resource<ew::PointerOverUi>().over = true;
    c.input().scroll.delta = {0.0f, 2.0f};
    c.a.app.update();
    EXPECT_EQ(c.orbit().distance, 28.0f) << "the wheel over a panel";
    // The scroll amount is still set from the frame before, so lifting the panel flag is enough
    // for the same two lines to count: 28 - 2 * 2 = 24.
    c.a.world().resource<ew::PointerOverUi>().over = false;
    c.a.app.update();
    EXPECT_EQ(c.orbit().distance, 24.0f);
    // Left in place, the wheel would go on zooming in every later frame.
    c.input().scroll.delta = {0.0f, 0.0f};

    c.a.world().resource<ew::CameraShake>().trauma = 1.0f;
    c.a.app.update();
    // Read after the frame has worn it down, so the last check can ask for exactly this value once
    // the field guide is open.
    const float trauma = c.a.world().resource<const ew::CameraShake>().trauma;
    EXPECT_LT(trauma, 1.0f);
    EXPECT_NE(c.transform().translation, ew::orbit_translation(c.orbit())) << "shaken";

    c.a.world().resource<ew::FieldGuide>().open = true;
    const eng::Transform held = c.transform();
    c.input().keys.press(eng::KeyCode::KeyD);
    c.a.app.update();
    EXPECT_EQ(c.transform(), held);
    EXPECT_EQ(c.a.world().resource<const ew::CameraShake>().trauma, trauma) << "the shake waits too";
}

} // namespace
