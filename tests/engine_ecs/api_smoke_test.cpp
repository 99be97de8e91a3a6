// One frame through most of the public surface, so a broken template shows up at once.
#include "eng/ecs.hpp"

#include <gtest/gtest.h>

namespace {

struct Velocity {
    glm::vec3 value{0.0f};
};
struct Enemy {};
struct Ping {
    int n = 0;
};
enum class Mode { Menu, Play };
// An empty tag that names a set of systems, so that others can be ordered against it.
struct MoveSet {};

// Adds velocity times frame time: (1, 0, 0) over 0.1 s moves x by 0.1. Velocity is const in the
// query because it is only read.
void move_units(eng::World& world) {
    float dt = world.resource<const eng::Time>().delta_secs();
    world.query<eng::Transform, const Velocity>().each(
        [&](eng::Transform& t, const Velocity& v) { t.translation += v.value * dt; });
}

// The Local keeps its running total from one frame to the next.
void count_pings(eng::MessageReader<Ping> reader, eng::Local<int> seen) {
    *seen += int(reader.read().size());
}

} // namespace

TEST(ApiSmoke, OneAppFrameTouchesEverything) {
    eng::App app;
    app.add_plugins(eng::CorePlugins{}, eng::FrameTimeDiagnosticsPlugin{});
    // A fixed step makes the distance moved independent of the real clock.
    app.world().insert_resource(eng::TimeSource::manual(std::chrono::milliseconds(100)));
    app.add_message<Ping>();
    app.init_state(Mode::Menu);
    app.add_systems(eng::Startup, [](eng::Commands& commands) {
        commands.spawn(eng::Transform::from_xyz(0, 0, 0), Velocity{{1, 0, 0}}, Enemy{})
            .with_children([](eng::ChildSpawner& c) { c.spawn(eng::Transform::from_xyz(0, 1, 0)); });
    });
    app.add_systems(eng::Update, ENG_SYSTEM(move_units)).in_set(MoveSet{}).run_if(eng::in_state(Mode::Menu));
    // chain() runs the sender before count_pings, so a ping can be read in the frame that sent it;
    // after() places both behind the movement.
    app.add_systems(
           eng::Update, [](eng::MessageWriter<Ping> w) { w.send(Ping{1}); }, count_pings)
        .chain()
        .after(MoveSet{});
    app.update();
    app.update();

    int children = 0;
    for (auto [e, g] : app.world().query<eng::Entity, const eng::GlobalTransform>()) {
        // Only the spawned child has a parent, so this skips the moving root.
        if (!eng::parent_of(app.world(), e).is_null()) {
            ++children;
            // The child sits 1 above its parent, which moved 0.1 in each of the two frames.
            EXPECT_NEAR(g.translation().x, 0.2f, 1e-5f);
            EXPECT_NEAR(g.translation().y, 1.0f, 1e-5f);
        }
    }
    // Without this count the test would pass even if the loop found no child to check.
    EXPECT_EQ(children, 1);
}
