#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Name {
    std::string text;
};
struct Link {
    eng::Entity to;
};
struct Log {
    std::vector<std::string> lines;
};

// Commands apply in the order they were issued, after the system, before the next one.
TEST(Commands, ApplyInIssueOrderAfterTheSystem) {
    eng::App app;
    app.init_resource<Log>();
    eng::Entity target = app.world().spawn(Name{"start"});
    app.add_systems(
           eng::Update,
           [&](eng::World& w, eng::Commands& cmd) {
               cmd.entity(target).insert(Name{"first"});
               cmd.push([](eng::World& w2) { w2.resource<Log>().lines.push_back("custom"); });
               cmd.entity(target).insert(Name{"second"});
               // Nothing has happened yet while the system runs.
               w.resource<Log>().lines.push_back("during:" + w.get<const Name>(target)->text);
           },
           [&](eng::World& w) {
               w.resource<Log>().lines.push_back("next:" + w.get<const Name>(target)->text);
           })
        .chain();
    app.update();
    EXPECT_EQ(app.world().resource<const Log>().lines,
              (std::vector<std::string>{"during:start", "custom", "next:second"}));
}

// An id from commands.spawn is usable at once: stored in another component, or handed on.
TEST(Commands, SpawnReservesTheIdAtOnce) {
    eng::App app;
    eng::Entity spawned;
    eng::Entity linker;
    app.add_systems(eng::Update, [&](eng::Commands& cmd) {
        spawned = cmd.spawn(Name{"new"}).id();
        linker = cmd.spawn(Link{spawned}).id();
        EXPECT_FALSE(spawned.is_null());
        EXPECT_NE(spawned, linker);
    });
    app.update();
    eng::World& w = app.world();
    ASSERT_TRUE(w.contains(spawned));
    EXPECT_EQ(w.get<const Name>(spawned)->text, "new");
    EXPECT_EQ(w.get<const Link>(linker)->to, spawned);
    // Creation order follows the reservation order.
    EXPECT_LT(w.creation_seq(spawned), w.creation_seq(linker));
}

// Commands on an entity that is gone by the time they apply are dropped quietly.
TEST(Commands, CommandsOnDespawnedEntitiesAreIgnored) {
    eng::World w;
    eng::Entity e = w.spawn(Name{"x"});
    {
        eng::Commands cmd = w.commands();
        cmd.despawn(e);
        cmd.entity(e).insert(Name{"late"});
        cmd.entity(e).remove<Name>();
        cmd.despawn(e);
    }
    w.flush();
    EXPECT_FALSE(w.contains(e));
    EXPECT_EQ(w.entity_count(), 0u);
}

TEST(Commands, ChildrenSpawnedInOrderWithParentLinks) {
    eng::World w;
    eng::Entity root;
    std::vector<eng::Entity> kids;
    {
        eng::Commands cmd = w.commands();
        root = cmd.spawn(Name{"root"})
                   .with_children([&](eng::ChildSpawner& c) {
                       kids.push_back(c.spawn(Name{"a"}).id());
                       kids.push_back(c.spawn(Name{"b"}).id());
                   })
                   .id();
    }
    w.flush();
    EXPECT_EQ(eng::children_of(w, root), kids);
    EXPECT_EQ(eng::parent_of(w, kids[1]), root);
}

// Commands issued inside a command run after the ones already queued.
TEST(Commands, CommandsQueuedWhileApplyingRunAfterTheRest) {
    eng::World w;
    w.init_resource<Log>();
    {
        eng::Commands cmd = w.commands();
        cmd.push([](eng::World& w2) {
            w2.resource<Log>().lines.push_back("1");
            w2.commands().push([](eng::World& w3) { w3.resource<Log>().lines.push_back("3"); });
        });
        cmd.push([](eng::World& w2) { w2.resource<Log>().lines.push_back("2"); });
    }
    w.flush();
    EXPECT_EQ(w.resource<const Log>().lines, (std::vector<std::string>{"1", "2", "3"}));
}

} // namespace
