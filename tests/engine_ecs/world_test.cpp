#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct A {
    int v = 0;
};
struct B {
    std::string s;
};
struct Counter {
    int n = 0;
};

// Notes its name in a shared list when it goes.
template <int N>
struct Dropped {
    std::shared_ptr<std::vector<int>> log;
    Dropped(std::shared_ptr<std::vector<int>> l) : log(std::move(l)) {}
    Dropped(Dropped&&) = default;
    Dropped& operator=(Dropped&&) = default;
    ~Dropped() {
        if (log)
            log->push_back(N);
    }
};

// A resource may use one inserted before it (a renderer the window's GL context), so the world
// drops them newest first, whatever their types; a replaced resource keeps its place.
TEST(World, ResourcesAreDroppedNewestFirst) {
    auto log = std::make_shared<std::vector<int>>();
    {
        eng::World w;
        w.insert_resource(Dropped<3>{log});
        w.insert_resource(Dropped<1>{log});
        w.insert_resource(Dropped<4>{log});
        w.insert_resource(Dropped<2>{log});
        w.insert_resource(Dropped<1>{log}); // a new value, in the old place
    }
    EXPECT_EQ(*log, (std::vector<int>{2, 4, 1, 3}));
}

TEST(World, StaleIdsNeverReachAReusedSlot) {
    eng::World w;
    eng::Entity a = w.spawn(A{1});
    ASSERT_TRUE(w.despawn(a));
    eng::Entity b = w.spawn(A{2});
    EXPECT_EQ(a.index, b.index) << "the slot is reused";
    EXPECT_NE(a.generation, b.generation);
    EXPECT_FALSE(w.contains(a));
    EXPECT_TRUE(w.contains(b));
    EXPECT_EQ(w.get<const A>(a), nullptr);
    EXPECT_FALSE(w.insert(a, B{"x"})) << "inserting on a dead id is refused";
    EXPECT_FALSE(w.despawn(a));
    EXPECT_EQ(w.get<const A>(b)->v, 2);
    EXPECT_FALSE(w.contains(eng::Entity::null()));
}

TEST(World, ComponentsInsertReplaceRemoveTake) {
    eng::World w;
    eng::Entity e = w.spawn(A{1}, B{"one"});
    w.insert(e, A{5});
    EXPECT_EQ(w.get<const A>(e)->v, 5);
    EXPECT_TRUE(w.has<B>(e));
    std::optional<B> taken = w.take<B>(e);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->s, "one");
    EXPECT_FALSE(w.has<B>(e));
    EXPECT_FALSE(w.remove<B>(e));
    EXPECT_TRUE(w.remove<A>(e));
    EXPECT_TRUE(w.contains(e)) << "an entity without components still exists";
}

TEST(World, ComponentsAreDestroyedWhenRemovedOrDespawned) {
    auto token = std::make_shared<int>(0);
    struct Holder {
        std::shared_ptr<int> p;
    };
    eng::World w;
    eng::Entity a = w.spawn(Holder{token});
    eng::Entity b = w.spawn(Holder{token});
    EXPECT_EQ(token.use_count(), 3);
    w.remove<Holder>(a);
    EXPECT_EQ(token.use_count(), 2);
    w.despawn(b);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(World, ResourcesOptionalAndInsertIfAbsent) {
    eng::World w;
    EXPECT_EQ(w.get_resource<Counter>(), nullptr);
    EXPECT_THROW(w.resource<Counter>(), eng::MissingResource);
    w.init_resource<Counter>().n = 3;
    w.init_resource<Counter>(); // already there: kept
    EXPECT_EQ(w.resource<const Counter>().n, 3);
    w.insert_resource(Counter{9}); // insert replaces
    EXPECT_EQ(w.resource<const Counter>().n, 9);
    EXPECT_TRUE(w.remove_resource<Counter>());
    EXPECT_FALSE(w.has_resource<Counter>());
}

// Queries walk entities in creation order, also after holes and late inserts.
TEST(World, QueriesWalkInCreationOrder) {
    eng::World w;
    std::vector<eng::Entity> e;
    for (int i = 0; i < 6; ++i) {
        e.push_back(w.spawn(A{i}));
    }
    w.despawn(e[1]);
    w.remove<A>(e[3]);
    eng::Entity late = w.spawn(A{6}); // reuses a freed slot but is the newest entity
    w.insert(e[3], A{3});             // an old entity regains A: it goes back to its place
    w.insert(e[0], B{"b"});

    std::vector<int> seen;
    w.query<const A>().each([&](const A& a) { seen.push_back(a.v); });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 4, 5, 6}));
    EXPECT_EQ((w.query<eng::Entity, eng::With<A>>().entities().back()), late);
}

} // namespace

namespace {
// A storage that no query ever walks must not keep the slots of removed components forever.
TEST(World, ChurnOnAnUnqueriedStorageStaysBounded) {
    struct Rare {
        int v = 0;
    };
    eng::World w;
    for (int round = 0; round < 50; ++round) {
        std::vector<eng::Entity> batch;
        for (int i = 0; i < 1000; ++i) {
            batch.push_back(w.spawn(Rare{i}));
        }
        for (eng::Entity e : batch) {
            w.despawn(e);
        }
        w.flush();
    }
    EXPECT_LE(w.find_storage<Rare>()->dense_count(), 1000u);
}
} // namespace
