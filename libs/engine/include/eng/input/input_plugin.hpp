#pragma once
// Input in the app: every InputEvent message of the frame (from the window, or injected by a
// test) is applied to the `InputState` resource in PreUpdate. Losing focus releases every
// held key and button, since their release would go to another program.

#include "eng/app/app.hpp"
#include "eng/input/input_state.hpp"

namespace eng {

struct InputSet {};

struct InputPlugin {
    void build(App& app);
};

} // namespace eng
