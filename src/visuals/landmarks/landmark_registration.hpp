#pragma once
// The landmarks' per-frame system.

namespace eng {
class App;
}

namespace ew::visuals::landmarks {

// animate_landmark_lights every frame, in every state.
void add_landmark_animation(eng::App& app);

} // namespace ew::visuals::landmarks
