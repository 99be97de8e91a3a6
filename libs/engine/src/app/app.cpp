/*
 * Builds the app's core: schedules are created on first request, run against one world in a fixed
 * order each frame, and repeated until an exit code appears. Startup runs once, inside the first
 * update, ahead of that frame's First. Systems talk to the loop through AppExit messages, which
 * are looked at only after a whole update, so a frame in progress is completed before the loop
 * returns.
 */
#include "eng/app/app.hpp"

#include "eng/app/stop_signals.hpp"

#include "eng/diagnostics/log.hpp"
#include "eng/time/time_plugin.hpp"
#include "eng/transform/transform_plugin.hpp"

#include <string>

namespace eng {

namespace {
// OnEnter and OnExit carry their value in the name, so value 2 gives "OnEnter(2)" and stays
// distinct from other states' schedules.
std::string schedule_name(const ScheduleLabel& l) {
    switch (l.kind) {
    case ScheduleKind::Startup:
        return "Startup";
    case ScheduleKind::First:
        return "First";
    case ScheduleKind::PreUpdate:
        return "PreUpdate";
    case ScheduleKind::StateTransition:
        return "StateTransition";
    case ScheduleKind::FixedUpdate:
        return "FixedUpdate";
    case ScheduleKind::Update:
        return "Update";
    case ScheduleKind::PostUpdate:
        return "PostUpdate";
    case ScheduleKind::Last:
        return "Last";
    case ScheduleKind::OnEnter:
        return "OnEnter(" + std::to_string(l.value) + ")";
    case ScheduleKind::OnExit:
        return "OnExit(" + std::to_string(l.value) + ")";
    }
    return "schedule";
}
} // namespace

App::App() {
    world_.init_resource<FrameCount>();
    add_message<AppExit>();
}

App::~App() {
    // Systems own command queues that may hold components: drop them before the world.
    schedules_.clear();
}

// The map holds pointers, so a returned reference stays valid when later labels are added, until
// the destructor clears the map.
Schedule& App::schedule(ScheduleLabel label) {
    auto it = schedules_.find(label);
    if (it == schedules_.end()) {
        it = schedules_.emplace(label, std::make_unique<Schedule>(schedule_name(label))).first;
    }
    return *it->second;
}

// A label nobody asked `schedule` for is skipped, not created.
void App::run_schedule(ScheduleLabel label) {
    auto it = schedules_.find(label);
    if (it != schedules_.end()) {
        it->second->run(world_);
    }
}

void App::update() {
    // Commands queued outside any system (between frames) apply before the frame starts.
    world_.flush();
    if (!started_) {
        started_ = true;
        run_schedule(Startup);
    }
    run_schedule(First);
    run_schedule(PreUpdate);
    for (auto& step : transitions_) {
        step(*this);
    }
    run_schedule(StateTransition);
    // An installed loop replaces the single step below, so running FixedUpdate is then up to it.
    if (fixed_main_loop_) {
        fixed_main_loop_(*this);
    } else {
        // Without the time plugin there is no fixed clock: one fixed step per frame.
        run_schedule(FixedUpdate);
    }
    run_schedule(Update);
    run_schedule(PostUpdate);
    run_schedule(Last);
    world_.flush();
    // Raised last: Startup and the whole first frame see 0, and `stop_signal_ends_now` reads 0 as
    // no frame finished.
    world_.resource_mut<FrameCount>().silent().value += 1;
}

std::optional<int> App::exit_requested() const {
    const Messages<AppExit>* m = world_.get_resource<const Messages<AppExit>>();
    if (!m) {
        return std::nullopt;
    }
    std::optional<int> code;
    m->for_each_from(0, [&](const AppExit& e) {
        // The first request wins; later ones in the same frame don't change the code.
        if (!code) {
            code = e.code;
        }
    });
    return code;
}

bool App::stop_signal_ends_now() {
    if (!stop_signal_received()) {
        return false;
    }
    const FrameCount* frames = world_.get_resource<const FrameCount>();
    if (frames == nullptr || frames->value == 0 || !world_.has_resource<Messages<AppExit>>()) {
        return true;
    }
    // A pending request keeps its own code; otherwise 0 is sent, and `run` does one more update
    // before returning it.
    if (!exit_requested()) {
        world_.send(AppExit{0});
    }
    return false;
}

int App::run() {
    // A custom runner takes over entirely, including the stop signal check.
    if (runner_) {
        return runner_(*this);
    }
    while (true) {
        if (stop_signal_ends_now()) {
            return 0;
        }
        update();
        if (auto code = exit_requested()) {
            return *code;
        }
    }
}

void CorePlugins::build(App& app) {
    app.add_plugins(TimePlugin{}, TransformPlugin{});
}

} // namespace eng
