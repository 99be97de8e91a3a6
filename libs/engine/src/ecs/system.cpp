#include "eng/ecs/system.hpp"

#include "eng/diagnostics/log.hpp"

#include <exception>
#include <string>

namespace eng {

namespace {
// A system that fails every frame is reported on its first failure and then once per this
// many failures (about ten seconds at 60 frames per second), so it cannot flood the log.
constexpr std::uint64_t report_interval = 600;

void report_failure(World& world, SystemBase& system, const std::string& what) {
    ++system.failures;
    if (system.failures == 1) {
        log_warn(world, "system \"" + system.name + "\" failed: " + what);
    } else if (system.failures % report_interval == 0) {
        log_warn(world, "system \"" + system.name + "\" failed: " + what + " (" +
                            std::to_string(system.failures) + " failures so far)");
    }
}
} // namespace

bool run_system(World& world, SystemBase& system) {
    World::SystemScope outer = world.enter_system(system.last_run, &system.commands);
    bool result = false;
    bool failed = false;
    std::string what;
    try {
        result = system.call(world);
    } catch (const std::exception& e) {
        failed = true;
        what = e.what();
    } catch (...) {
        failed = true;
        what = "unknown exception";
    }
    system.last_run = world.system_ticks().this_run;
    world.leave_system(outer);
    // Commands queued before a failure still apply: ids handed out must become real entities.
    system.commands.apply(world);
    world.maintain();
    if (failed) {
        report_failure(world, system, what);
        return false;
    }
    return result;
}

} // namespace eng
