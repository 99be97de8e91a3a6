/*
 * Runs queries over a few entities with different component mixes and checks which ones match, in
 * what order, and how results are reached. The fixture covers each combination of the two marker
 * types on top of the value component, so an expected list of values names the matching entities
 * directly. The last tests use their own worlds for unregistered types and for changes made during
 * a walk.
 */
#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct P {
    int v = 0;
};
struct Q {};
struct R {};

// Four entities: 0 has P, 1 has P+Q, 2 has P+R, 3 has P+Q+R.
struct FilterWorld : ::testing::Test {
    eng::World w;
    std::vector<eng::Entity> e;
    void SetUp() override {
        e.push_back(w.spawn(P{0}));
        e.push_back(w.spawn(P{1}, Q{}));
        e.push_back(w.spawn(P{2}, R{}));
        e.push_back(w.spawn(P{3}, Q{}, R{}));
    }
    // Collects the values of matching entities in walk order; since each value equals the entity's
    // index in e, {1, 3} means e[1] and e[3] matched.
    template <class... Ts>
    std::vector<int> values() {
        std::vector<int> out;
        w.query<const P, Ts...>().each([&](const P& p) { out.push_back(p.v); });
        return out;
    }
};

TEST_F(FilterWorld, PresenceFilters) {
    EXPECT_EQ(values<>(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(values<eng::With<Q>>(), (std::vector<int>{1, 3}));
    EXPECT_EQ(values<eng::Without<Q>>(), (std::vector<int>{0, 2}));
    EXPECT_EQ((values<eng::With<Q>, eng::Without<R>>()), (std::vector<int>{1}));
    EXPECT_EQ((values<eng::Or<eng::With<Q>, eng::With<R>>>()), (std::vector<int>{1, 2, 3}));
    // Only entity 1 drops out: it has Q, which fails the first branch, and lacks R, which fails
    // the second.
    EXPECT_EQ((values<eng::Or<eng::Without<Q>, eng::With<R>>>()), (std::vector<int>{0, 2, 3}));
}

TEST_F(FilterWorld, OptionalTermsAndEntityIds) {
    std::vector<eng::Entity> ids;
    std::vector<bool> has_q;
    w.query<eng::Entity, eng::Opt<const Q>, eng::With<P>>().each([&](eng::Entity id, const Q* q) {
        ids.push_back(id);
        has_q.push_back(q != nullptr);
    });
    EXPECT_EQ(ids, e);
    EXPECT_EQ(has_q, (std::vector<bool>{false, true, false, true}));
}

TEST_F(FilterWorld, ExactlyOneAndLookups) {
    EXPECT_FALSE(w.query<const P>().single()) << "four match";
    auto one = w.query<eng::Entity, const P, eng::With<Q>, eng::Without<R>>().single();
    ASSERT_TRUE(one);
    EXPECT_EQ(std::get<0>(*one), e[1]);
    EXPECT_EQ(std::get<1>(*one).v, 1);
    EXPECT_TRUE(w.query<const Q>().single_entity().is_null()) << "two match";
    // With e[3] gone, e[1] is the sole holder of Q, so the lookup that was null above now finds
    // it.
    w.despawn(e[3]);
    EXPECT_EQ(w.query<const Q>().single_entity(), e[1]);

    auto q = w.query<P, eng::With<R>>();
    EXPECT_TRUE(q.contains(e[2]));
    EXPECT_FALSE(q.contains(e[1]));
    EXPECT_FALSE(q.contains(e[3])) << "despawned";
    ASSERT_TRUE(q.get(e[2]));
    // The returned tuple refers to the stored component, so this write shows up in the world.
    std::get<0>(*q.get(e[2])).v = 20;
    EXPECT_EQ(w.get<const P>(e[2])->v, 20);
    EXPECT_EQ(q.count(), 1u);
    EXPECT_EQ(w.query<const P>().first_entity(), e[0]);
}

TEST_F(FilterWorld, RangeForYieldsItemsOrRows) {
    int sum = 0;
    for (const P& p : w.query<const P>()) {
        sum += p.v;
    }
    EXPECT_EQ(sum, 6);
    for (auto [id, p] : w.query<eng::Entity, P>()) {
        // The row is bound by value, yet p still refers to the stored component because the query
        // asks for a mutable P.
        p.v = int(id.index) * 10;
    }
    EXPECT_EQ(w.get<const P>(e[3])->v, int(e[3].index) * 10);
}

TEST(Query, UnknownComponentTypeGivesAnEmptyQuery) {
    eng::World w;
    w.spawn(P{1});
    EXPECT_TRUE(w.query<const Q>().is_empty());
    EXPECT_TRUE((w.query<const P, eng::With<Q>>().is_empty()));
    // No entity has ever held Q, so requiring it matches nothing while excluding it matches the
    // one entity.
    EXPECT_EQ((w.query<const P, eng::Without<Q>>().count()), 1u);
}

// Removing components directly while walking is safe: the removed ones are skipped.
TEST(Query, DirectRemovalDuringAWalk) {
    eng::World w;
    std::vector<eng::Entity> e;
    for (int i = 0; i < 5; ++i) {
        e.push_back(w.spawn(P{i}));
    }
    std::vector<int> seen;
    w.query<eng::Entity, const P>().each([&](eng::Entity id, const P& p) {
        seen.push_back(p.v);
        if (p.v == 1) {
            // At value 1, e[2] is still ahead in the walk, so 2 never reaches seen; despawning the
            // current entity does not stop the walk. Three of the five keep P.
            w.remove<P>(e[2]);
            w.despawn(id);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(w.query<const P>().count(), 3u);
}

} // namespace
