#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

SynergyConfig synergy(std::string id, std::string tower, std::string partner, float damage_mult = 1.0f) {
    SynergyConfig s;
    s.id = std::move(id);
    s.name = s.id;
    s.tower = std::move(tower);
    s.partner = std::move(partner);
    s.damage_mult = damage_mult;
    return s;
}

// Towers "arbalest" (0), "catapult" (1) and "obelisk" (2) with plenty of gold; the field is 10 x 8
// with its path along row 2, so rows 4 to 7 are free.
GameConfig synergy_config(std::vector<SynergyConfig> synergies) {
    GameConfig c = basic_config();
    c.towers = {make_tower("arbalest", 10), make_tower("catapult", 10), make_tower("obelisk", 10)};
    c.difficulties.normal.starting_gold = 10000;
    c.synergies = std::move(synergies);
    return c;
}

std::size_t linked_events(Sim& sim) {
    return events_of<SimEvent::SynergyLinked>(sim.drain_events()).size();
}

TEST(Synergies, FirstPartnerSticksAndLinksFireOnce) {
    Sim sim = make_sim(synergy_config({synergy("volley", "arbalest", "catapult", 1.2f)}));
    std::uint32_t a = build(sim, 0, {4, 5});
    EXPECT_EQ(linked_events(sim), 0u);
    std::uint32_t far = build(sim, 1, {6, 7});
    auto events = events_of<SimEvent::SynergyLinked>(sim.drain_events());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (SimEvent::SynergyLinked{a, far, 0}));
    std::uint32_t near = build(sim, 1, {5, 5}); // closer, but the first partner stays
    EXPECT_EQ(linked_events(sim), 0u);
    EXPECT_EQ(sim.tower_by_id(a)->synergy_links, (std::vector<SynergyLink>{{0, far}}));
    EXPECT_EQ(sim.tower_by_id(a)->synergy_damage_mult, 1.2f);
    EXPECT_TRUE(sim.tower_by_id(far)->synergy_links.empty()); // partners gain nothing

    // Selling the partner moves the link to the other one, silently.
    ASSERT_TRUE(sim.apply_command({SimCommand::Sell{far}}).ok());
    EXPECT_EQ(linked_events(sim), 0u);
    EXPECT_EQ(sim.tower_by_id(a)->synergy_links, (std::vector<SynergyLink>{{0, near}}));
    // Selling the last partner drops the link and its bonus, silently.
    ASSERT_TRUE(sim.apply_command({SimCommand::Sell{near}}).ok());
    EXPECT_EQ(linked_events(sim), 0u);
    EXPECT_TRUE(sim.tower_by_id(a)->synergy_links.empty());
    EXPECT_EQ(sim.tower_by_id(a)->synergy_damage_mult, 1.0f);
    // Regained later: the event comes again.
    build(sim, 1, {4, 6});
    EXPECT_EQ(linked_events(sim), 1u);
}

TEST(Synergies, SeveralSynergiesMultiplyAndConcatenate) {
    SynergyConfig s1 = synergy("volley", "arbalest", "catapult", 1.2f);
    s1.specials = {Special{Special::Stun{1.0f}}};
    SynergyConfig s2 = synergy("frost", "arbalest", "obelisk", 1.25f);
    s2.specials = {Special{Special::ArmorPierce{}}};
    s2.anti_air = true;
    s2.range_mult = 1.5f;
    Sim sim = make_sim(synergy_config({s1, s2}));
    std::uint32_t a = build(sim, 0, {4, 5});
    build(sim, 1, {3, 5});
    build(sim, 1, {5, 5}); // a second partner of the same synergy gives no second bonus
    build(sim, 2, {4, 6});
    const SimTower& t = *sim.tower_by_id(a);
    EXPECT_EQ(t.synergy_links.size(), 2u);
    EXPECT_FLOAT_EQ(t.synergy_damage_mult, 1.5f);
    EXPECT_EQ(t.synergy_range_mult, 1.5f);
    EXPECT_TRUE(t.anti_air);
    EXPECT_EQ(t.synergy_specials,
              (std::vector<Special>{Special{Special::Stun{1.0f}}, Special{Special::ArmorPierce{}}}));
}

TEST(Synergies, SameTypeLinksToOthersNeverItself) {
    Sim sim = make_sim(synergy_config({synergy("pair", "arbalest", "arbalest", 2.0f)}));
    std::uint32_t a = build(sim, 0, {4, 5});
    EXPECT_TRUE(sim.tower_by_id(a)->synergy_links.empty());
    std::uint32_t b = build(sim, 0, {5, 5});
    EXPECT_EQ(sim.tower_by_id(a)->synergy_links, (std::vector<SynergyLink>{{0, b}}));
    EXPECT_EQ(sim.tower_by_id(b)->synergy_links, (std::vector<SynergyLink>{{0, a}}));
    EXPECT_EQ(linked_events(sim), 2u);
}

TEST(Synergies, ChebyshevDistanceReach) {
    Sim sim = make_sim(synergy_config({synergy("volley", "arbalest", "catapult")}));
    build(sim, 0, {2, 4});
    build(sim, 1, {4, 6}); // two cells away diagonally: in reach
    build(sim, 1, {5, 7}); // three: out of reach
    auto matches = sim.synergy_partners(0, {2, 4}, false, 0);
    EXPECT_EQ(matches, (std::vector<SynergyMatch>{{0, 2, true}}));
    // Asked for the partner type, the same synergy answers from the other side.
    EXPECT_EQ(sim.synergy_partners(1, {3, 4}, false, 0), (std::vector<SynergyMatch>{{0, 1, false}}));
    EXPECT_TRUE(sim.synergy_partners(99, {2, 4}, false, 0).empty());
    EXPECT_TRUE(sim.synergy_partners(0, {2, 4}, true, 2).empty());
}

TEST(Synergies, UnknownTowerIdsNeverLink) {
    Sim sim = make_sim(synergy_config({synergy("ghost", "arbalest", "trebuchet")}));
    std::uint32_t a = build(sim, 0, {4, 5});
    build(sim, 1, {5, 5});
    EXPECT_TRUE(sim.tower_by_id(a)->synergy_links.empty());
}

} // namespace
} // namespace ew::sim
