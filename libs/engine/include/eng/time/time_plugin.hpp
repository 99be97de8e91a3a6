#pragma once
// Inserts the clocks (time.hpp), updates them in First, and runs FixedUpdate between
// StateTransition and Update as often as the fixed clock's accumulator allows. Add it before
// other plugins (CorePlugins does) so the clock update precedes their First systems.

namespace eng {

class App;
class World;

struct TimePlugin {
    void build(App& app);
};

// The set of the clock update in First; order First systems that read the clocks after it.
struct TimeUpdateSet {};

// Reads the time source and advances real, virtual and the default clock by one frame.
void update_time(World& world);
// Runs FixedUpdate 0..n times from the accumulator; the default clock follows the fixed clock
// during the steps and the virtual clock again afterwards.
void run_fixed_main_loop(App& app);

} // namespace eng
