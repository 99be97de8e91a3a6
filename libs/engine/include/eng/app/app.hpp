#pragma once
// The application: a world, its schedules and plugins, and the frame loop.
//
//   struct MyPlugin { void build(eng::App& app) { app.add_systems(eng::Update, move_units); } };
//   eng::App app;
//   app.add_plugins(eng::CorePlugins{}, MyPlugin{});
//   app.add_systems(eng::Update, aim, fire).chain().in_set(CombatSet{}).run_if(eng::in_state(Mode::Play));
//   app.run();

#include "eng/app/schedule.hpp"
#include "eng/app/schedule_label.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/ecs/system.hpp"
#include "eng/ecs/type_key.hpp"
#include "eng/ecs/world.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

// Sent to end the program; App::run returns the code of the first one.
struct AppExit {
    int code = 0;
};

// Frames completed so far (wraps at 2^32).
struct FrameCount {
    std::uint32_t value = 0;
};

class App;

template <class P>
concept Plugin = requires(P p, App& app) {
    p.build(app);
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    World& world() { return world_; }
    const World& world() const { return world_; }

    // Builds each plugin once; adding a plugin type that is already added is ignored.
    template <Plugin... Ps>
    App& add_plugins(Ps&&... plugins) {
        (add_plugin(std::forward<Ps>(plugins)), ...);
        return *this;
    }
    template <class P>
    bool has_plugin() const {
        return plugins_.count(type_key<std::decay_t<P>>()) != 0;
    }

    // Adds systems to a schedule; the returned configs apply to all of them.
    template <class... Fs>
    SystemConfigs add_systems(ScheduleLabel label, Fs&&... fns) {
        Schedule& s = schedule(label);
        std::vector<std::size_t> nodes;
        (nodes.push_back(s.add(make_system(fns), system_key_of(fns))), ...);
        return SystemConfigs(s, std::move(nodes));
    }
    template <class S>
    SetConfigs configure_sets(ScheduleLabel label, const S& set) {
        Schedule& s = schedule(label);
        s.set_config(set_id(set));
        return SetConfigs(s, set_id(set));
    }

    template <class T>
    App& insert_resource(T value) {
        world_.insert_resource(std::move(value));
        return *this;
    }
    template <class T, class... Args>
    App& init_resource(Args&&... args) {
        world_.init_resource<T>(std::forward<Args>(args)...);
        return *this;
    }

    // Registers Messages<T> (once) and its per-frame buffer swap in First.
    template <class T>
    App& add_message() {
        if (!world_.has_resource<Messages<T>>()) {
            world_.insert_resource(Messages<T>{});
            add_systems(First, [](World& w) { w.resource_mut<Messages<T>>().silent().update(); })
                .named("update_messages<" + type_name<T>() + ">")
                .in_set(MessageUpdateSet{});
        }
        return *this;
    }

    // State machinery: see app/state.hpp.
    template <class S>
    App& init_state(S initial);

    // Runs one frame (and Startup before the first).
    void update();
    // Runs frames until an AppExit is sent (or hands over to the runner, when one is set);
    // returns the exit code.
    int run();
    // Replaces the frame loop (the window layer installs its event loop here).
    void set_runner(std::function<int(App&)> runner) { runner_ = std::move(runner); }
    // The code of the first AppExit sent and still buffered, if any.
    std::optional<int> exit_requested() const;
    // For a frame loop, before each frame: after a stop signal (stop_signals.hpp) sends
    // AppExit{0}, so that the coming frame is the last and finishes what the one before began.
    // True when the loop should end at once with 0 instead: no frame has run yet, so there is
    // nothing to finish, or the app has no AppExit messages to end on.
    bool stop_signal_ends_now();

    // Runs one schedule now (nothing when it has no systems).
    void run_schedule(ScheduleLabel label);
    Schedule& schedule(ScheduleLabel label);
    bool has_schedule(ScheduleLabel label) const { return schedules_.count(label) != 0; }

    // The step between StateTransition and Update (the fixed-step loop of the time plugin).
    void set_fixed_main_loop(std::function<void(App&)> step) { fixed_main_loop_ = std::move(step); }
    // Work done at the start of StateTransition (one per registered state type, in order).
    void add_state_transition(std::function<void(App&)> step) { transitions_.push_back(std::move(step)); }

    struct MessageUpdateSet {};

private:
    template <class P>
    void add_plugin(P&& plugin) {
        if (!plugins_.insert(type_key<std::decay_t<P>>()).second) {
            return;
        }
        plugin.build(*this);
    }

    World world_;
    std::unordered_map<ScheduleLabel, std::unique_ptr<Schedule>> schedules_;
    std::unordered_set<TypeKey> plugins_;
    std::function<int(App&)> runner_;
    std::function<void(App&)> fixed_main_loop_;
    std::vector<std::function<void(App&)>> transitions_;
    bool started_ = false;
};

// Resources and systems every app needs: time, transforms and visibility. (The window and
// renderer plugins come on top.)
struct CorePlugins {
    void build(App& app);
};

} // namespace eng
