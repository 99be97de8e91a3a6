/*
 * Turns the game state into a phase kept in Finale and, while an outcome stands, swings the camera
 * and steps the effects around the end of the board's path. Finale carries the clock and phase
 * between frames, so without insert_finale the system returns at once.
 */
#include "shell/end_of_battle_show.hpp"

#include "battle/camera_orbit.hpp"
#include "battle/main_camera.hpp"
#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/game_state.hpp"

namespace ew {

void end_of_battle_show(eng::World& world) {
    auto* finale = world.get_resource<Finale>();
    const auto* state = world.get_resource<const eng::State<GameState>>();
    if (finale == nullptr || state == nullptr)
        return;
    if (state->current != GameState::GameOver && state->current != GameState::Victory) {
        // Going idle makes the next outcome differ from the stored phase, so a second victory in a
        // row restarts the clock too.
        finale->phase = FinalePhase::Idle;
        return;
    }
    const auto* board = world.get_resource<const MapGrid>();
    if (board == nullptr || board->path.empty())
        return;
    // back() relies on the empty-path check above.
    const glm::vec3 keep = board->path.back();
    const bool victory = state->current == GameState::Victory;
    const FinalePhase outcome = victory ? FinalePhase::Victory : FinalePhase::Defeat;
    if (finale->phase != outcome) {
        finale->clock = FinaleClock{};
        finale->phase = outcome;
    }
    const auto* time = world.get_resource<const eng::Time>();
    const float dt = time != nullptr ? time->delta_secs() : 0.0f;

    bool swung = false;
    world.query<eng::Mut<MainCamera>>().each([&](eng::Mut<MainCamera> orbit) {
        // The flag lets only the first orbit the query visits swing; any others keep theirs.
        if (swung)
            return;
        swung = true;
        orbit.set_if_neq(finale_orbit(orbit.get(), keep, victory, dt));
    });
    // Without the effect layer the clock still runs, so the show stays in step when it returns.
    if (auto* vfx = world.get_resource<Vfx>()) {
        step_finale_show(*vfx, finale->clock, victory, keep, dt);
    } else {
        finale->clock.time += dt;
    }
}

void insert_finale(eng::App& app) {
    app.insert_resource(Finale{});
}

void add_end_of_battle_show(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(end_of_battle_show)).before(camera_control);
}

} // namespace ew
