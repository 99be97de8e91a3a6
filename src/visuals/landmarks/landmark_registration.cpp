/*
 * Adds the landmark light animation to the app's Update schedule, with no run condition attached.
 */
#include "visuals/landmarks/landmark_registration.hpp"

#include "eng/app/app.hpp"
#include "visuals/landmarks/flicker_and_sway.hpp"

namespace ew::visuals::landmarks {

void add_landmark_animation(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(animate_landmark_lights));
}

} // namespace ew::visuals::landmarks
