#include "visuals/cinematics/cinematics_registration.hpp"

#include "battle/enemy_warm_up.hpp"
#include "battle/main_camera.hpp"
#include "eng/app/app.hpp"
#include "eng/window/window_event.hpp"
#include "ui/tutorial_driver.hpp"
#include "visuals/cinematics/focus_pause.hpp"
#include "visuals/cinematics/level_intro.hpp"
#include "visuals/cinematics/showcase.hpp"

namespace ew {

void add_cinematics_systems(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(arm_cinematics), ENG_SYSTEM(showcase_build),
                    ENG_SYSTEM(run_level_intro))
        .chain()
        .after(warm_up_enemy_models)
        .before(camera_control)
        .before(tutorial_driver);
    // The window registers its focus messages; a game without one (a tool, a test) has none to
    // read, and the pause then simply never sees a loss.
    app.add_message<eng::WindowFocused>();
    app.add_systems(eng::Update, ENG_SYSTEM(pause_on_focus_loss));
}

} // namespace ew
