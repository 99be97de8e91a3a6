/*
 * Feeds the clocks once per update and runs the fixed schedule to catch up. The real step goes to
 * RealTime unscaled and through VirtualTime, whose result is copied into the general Time
 * resource. The fixed loop spends the virtual delta, so pausing or slowing virtual time also slows
 * fixed updates.
 */
#include "eng/time/time_plugin.hpp"

#include "eng/app/app.hpp"
#include "eng/time/time.hpp"

namespace eng {

void update_time(World& world) {
    TimeSource& source = world.resource_mut<TimeSource>().silent();
    TimeSourceState& state = world.resource_mut<TimeSourceState>().silent();
    Duration real_delta{0};
    switch (source.mode) {
    case TimeSource::Mode::Manual:
        real_delta = source.manual_delta;
        break;
    case TimeSource::Mode::Automatic:
    case TimeSource::Mode::Custom: {
        Duration now =
            source.mode == TimeSource::Mode::Custom && source.clock ? source.clock() : monotonic_now();
        // The first reading has nothing to be measured against, so it counts as no time passed.
        real_delta = state.has_last ? now - state.last : Duration{0};
        if (real_delta.count() < 0) {
            real_delta = Duration{0};
        }
        state.last = now;
        state.has_last = true;
        break;
    }
    }
    RealTime& real = world.resource<RealTime>();
    real.advance_by(real_delta);
    ++real.updates;
    VirtualTime& virt = world.resource<VirtualTime>();
    virt.advance_real(real_delta);
    Time& time = world.resource<Time>();
    time.delta = virt.delta;
    time.elapsed = virt.elapsed;
}

void run_fixed_main_loop(App& app) {
    World& world = app.world();
    FixedTime* fixed = world.get_resource<FixedTime>();
    const VirtualTime* virt = world.get_resource<const VirtualTime>();
    if (!fixed || !virt) {
        return;
    }
    // With a 10 ms timestep, 4 ms left over and a 27 ms delta, FixedUpdate runs three times and 1
    // ms is kept.
    fixed->accumulate(virt->delta);
    while (true) {
        // The schedule may change the world, so the pointer is fetched again before each step.
        fixed = world.get_resource<FixedTime>();
        if (!fixed || !fixed->expend()) {
            break;
        }
        Time& time = world.resource<Time>();
        time.delta = fixed->delta;
        time.elapsed = fixed->elapsed;
        app.run_schedule(FixedUpdate);
    }
    // Time held fixed values during the loop; later systems need the virtual ones back.
    virt = world.get_resource<const VirtualTime>();
    Time& time = world.resource<Time>();
    time.delta = virt ? virt->delta : Duration{0};
    time.elapsed = virt ? virt->elapsed : Duration{0};
}

void TimePlugin::build(App& app) {
    app.init_resource<TimeSource>();
    app.init_resource<TimeSourceState>();
    app.init_resource<RealTime>();
    app.init_resource<VirtualTime>();
    app.init_resource<FixedTime>();
    app.init_resource<Time>();
    app.add_systems(First, ENG_SYSTEM(update_time)).in_set(TimeUpdateSet{});
    app.set_fixed_main_loop(run_fixed_main_loop);
}

} // namespace eng
