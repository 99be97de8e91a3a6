#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Health {
    int hp = 10;
};
struct Score {
    int value = 0;
};

// What the writer does in a frame.
enum class Write { None, Mark, Silent, ReadOnly, Remove, Reinsert };

struct Plan {
    std::vector<Write> frames;
    std::size_t frame = 0;
};

// One observation of the reader: (added, changed) for the single Health entity, or
// "none" when no Health is there.
struct Seen {
    std::vector<std::string> frames;
};

void writer(eng::World& w) {
    Plan& plan = w.resource_mut<Plan>().silent();
    Write what = plan.frames[plan.frame++];
    eng::Entity e = w.query<eng::Entity, eng::Ref<Health>>().first_entity();
    if (e.is_null()) {
        e = w.query<eng::Entity, eng::With<std::string>>().first_entity();
    }
    switch (what) {
    case Write::None:
        break;
    case Write::Mark:
        w.get_mut<Health>(e)->hp -= 1;
        break;
    case Write::Silent:
        w.get_mut<Health>(e).silent().hp -= 1;
        break;
    case Write::ReadOnly:
        (void)w.get<const Health>(e)->hp;
        w.query<const Health>().each([](const Health&) {});
        break;
    case Write::Remove:
        w.commands().entity(e).remove<Health>();
        break;
    case Write::Reinsert:
        w.commands().entity(e).insert(Health{});
        break;
    }
}

void reader(eng::World& w) {
    std::string s = "none";
    for (auto [added, changed] : w.query<eng::Ref<Health>, eng::Opt<const Score>>()) {
        (void)changed;
        s = std::string(added.is_added() ? "A" : "-") + (added.is_changed() ? "C" : "-");
    }
    // The filters agree with Ref's answers.
    std::size_t n_added = w.query<eng::Entity, eng::Added<Health>>().count();
    std::size_t n_changed = w.query<eng::Entity, eng::Changed<Health>>().count();
    if (s != "none") {
        EXPECT_EQ(n_added, s[0] == 'A' ? 1u : 0u);
        EXPECT_EQ(n_changed, s[1] == 'C' ? 1u : 0u);
    }
    w.resource_mut<Seen>().silent().frames.push_back(s);
}

struct Case {
    const char* name;
    bool reader_first;
    std::vector<Write> plan;
    std::vector<std::string> expected;
};

class ChangeAcrossSystems : public ::testing::TestWithParam<Case> {};

// The entity is spawned (through commands) at start-up. The reader reports per frame.
TEST_P(ChangeAcrossSystems, ReaderSeesChangesSinceItsOwnLastRun) {
    const Case& c = GetParam();
    eng::App app;
    app.insert_resource(Plan{c.plan, 0});
    app.init_resource<Seen>();
    app.add_systems(eng::Startup, [](eng::Commands& cmd) { cmd.spawn(Health{}, std::string("tag")); });
    if (c.reader_first) {
        app.add_systems(eng::Update, reader, writer).chain();
    } else {
        app.add_systems(eng::Update, writer, reader).chain();
    }
    for (std::size_t i = 0; i < c.plan.size(); ++i) {
        app.update();
    }
    EXPECT_EQ(app.world().resource<const Seen>().frames, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeAcrossSystems,
    ::testing::Values(
        // Added implies changed on the first run; later writes are changes only.
        Case{"mark", false, {Write::None, Write::Mark, Write::None}, {"AC", "-C", "--"}},
        Case{"silent writes are not seen",
             false,
             {Write::None, Write::Silent, Write::None},
             {"AC", "--", "--"}},
        Case{"reads are not writes", false, {Write::None, Write::ReadOnly}, {"AC", "--"}},
        // A reader that runs before the writer sees the change in the next frame.
        Case{"reader first", true, {Write::Mark, Write::None, Write::None}, {"AC", "-C", "--"}},
        // Removing and inserting again is an add.
        Case{"reinsert",
             false,
             {Write::None, Write::Remove, Write::Reinsert, Write::None},
             {"AC", "none", "AC", "--"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            if (!isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

// A system does not see its own writes as changes on its next run, but others do.
TEST(ChangeDetection, OwnWritesAreNotChangesForTheWriter) {
    eng::App app;
    eng::Entity e = app.world().spawn(Health{});
    std::vector<std::size_t> writer_saw, other_saw;
    app.add_systems(
           eng::Update,
           [&](eng::World& w) {
               writer_saw.push_back(w.query<eng::Entity, eng::Changed<Health>>().count());
               w.get<Health>(e)->hp += 1;
           },
           [&](eng::World& w) { other_saw.push_back(w.query<eng::Entity, eng::Changed<Health>>().count()); })
        .chain();
    app.update();
    app.update();
    EXPECT_EQ(writer_saw, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(other_saw, (std::vector<std::size_t>{1, 1}));
}

// Query item T (not const) marks every visited entity; Mut<T> only the ones written.
TEST(ChangeDetection, MutableQueryItemsMarkOnVisitMutOnWrite) {
    eng::App app;
    eng::Entity a = app.world().spawn(Health{1});
    eng::Entity b = app.world().spawn(Health{2});
    int frame = 0;
    std::vector<std::vector<eng::Entity>> changed;
    app.add_systems(
           eng::Update,
           [&](eng::World& w) {
               if (frame == 1) {
                   w.query<Health>().each([](Health&) {});
               } else if (frame == 2) {
                   w.query<eng::Mut<Health>>().each([](eng::Mut<Health> h) {
                       if (h.get().hp == 2) {
                           h->hp = 3;
                       }
                   });
               }
           },
           [&](eng::World& w) {
               changed.push_back(w.query<eng::Entity, eng::Changed<Health>>().entities());
               ++frame;
           })
        .chain();
    app.update();
    app.update();
    app.update();
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], (std::vector<eng::Entity>{a, b})) << "first run: everything is new";
    EXPECT_EQ(changed[1], (std::vector<eng::Entity>{a, b}));
    EXPECT_EQ(changed[2], (std::vector<eng::Entity>{b}));
}

// Resources: a resource inserted by a command reads as added and changed on the next run of
// a condition or system; afterwards only real writes count.
TEST(ChangeDetection, ResourcesAddedChangedAndSilent) {
    eng::App app;
    int frame = 0;
    std::vector<std::string> seen;
    app.add_systems(
           eng::Update,
           [&](eng::World& w, eng::Commands& cmd) {
               if (frame == 0) {
                   cmd.insert_resource(Score{1});
               } else if (frame == 2) {
                   w.resource<Score>().value = 5;
               } else if (frame == 3) {
                   w.resource_mut<Score>().silent().value = 6;
               } else if (frame == 4) {
                   (void)w.resource<const Score>().value;
               }
           },
           [&](eng::World& w) {
               seen.push_back(std::string(w.resource_added<Score>() ? "A" : "-") +
                              (w.resource_changed<Score>() ? "C" : "-"));
               ++frame;
           })
        .chain();
    for (int i = 0; i < 5; ++i) {
        app.update();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"AC", "--", "-C", "--", "--"}));
}

TEST(ChangeDetection, ResourceChangedRunCondition) {
    eng::App app;
    app.insert_resource(Score{0});
    int runs = 0;
    int frame = 0;
    app.add_systems(eng::Update, [&](eng::World& w) {
        if (frame++ == 2) {
            w.resource<Score>().value = 1;
        }
    });
    app.add_systems(eng::Update, [&] { ++runs; }).run_if(eng::resource_changed<Score>());
    for (int i = 0; i < 5; ++i) {
        app.update();
    }
    // Frame 1 (inserted before the first run) and frame 3 (written).
    EXPECT_EQ(runs, 2);
}

} // namespace
