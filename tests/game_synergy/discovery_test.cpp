// Discovery: the first link of a synergy shows the banner and no label, every later link (in
// the same frame too) the floating label; events naming missing towers or synergies are skipped.

#include <gtest/gtest.h>

#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "save/save_data.hpp"
#include "state/frame_events.hpp"
#include "synergy_fixture.hpp"
#include "ui/banners.hpp"
#include "ui/synergy/synergy_discovery.hpp"
#include "visuals/board_feedback/damage_numbers.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

using Linked = ew::sim::SimEvent::SynergyLinked;

// Runs announce_synergy_links on an app holding one battle with two built towers. A test hands a
// frame's links to frame(), which does one update, then reads the banners, the labels and the
// saved set back from the world. That state carries over between frames of one Discovery, so a
// second frame meets the discoveries, banners and labels the first one left. The constructor
// argument preloads the saved set, as if those synergies had been found in an earlier battle.
struct Discovery {
    eng::App app;
    std::uint32_t bolt = 0, stone = 0;

    explicit Discovery(std::set<std::string> discovered = {}) {
        app.add_plugins(eng::CorePlugins{});
        ew::sim::Sim battle = synergy_test::linking_battle();
        // The ids are kept because links name their towers by id, not by position in the tower
        // list.
        bolt = ew::sim::testing::build(battle, 0, {3, 5});
        stone = ew::sim::testing::build(battle, 1, {4, 5});
        app.insert_resource<ew::SimResource>(std::move(battle));
        app.insert_resource(ew::FrameEvents{});
        ew::SaveData save;
        save.discovered_synergies = std::move(discovered);
        app.insert_resource(std::move(save));
        // The banner needs this resource; one test below takes it out again to check the case
        // without it.
        app.insert_resource(ew::UiAssets{});
        app.add_systems(eng::Update, ENG_SYSTEM(ew::announce_synergy_links));
    }
    eng::World& world() { return app.world(); }

    void frame(std::vector<Linked> events) {
        auto& frame_events = world().resource<ew::FrameEvents>().events;
        // Clearing first keeps the previous frame's links from being announced a second time.
        frame_events.clear();
        for (const Linked& e : events)
            frame_events.push_back(ew::sim::SimEvent{e});
        // The events have to be in place before this update, since the system reads them during
        // it.
        app.update();
    }
    // Counts banners still alive, not new ones: a banner from an earlier frame is included.
    std::size_t banners() { return world().query<const ew::Banner>().count(); }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        // Asking for both components keeps the banner's own text out of the result.
        world().query<const eng::ui::Text, const ew::DamageNumber>().each(
            [&](const eng::ui::Text& t, const ew::DamageNumber&) { out.push_back(t.value); });
        return out;
    }
    const std::set<std::string>& discovered() {
        return world().resource<const ew::SaveData>().discovered_synergies;
    }
};

TEST(SynergyDiscovery, TheFirstLinkShowsTheBannerLaterOnesTheLabel) {
    Discovery d;
    // The fields are the receiving tower, its partner and the synergy's index in the config: here
    // the catapult takes synergy 0, Shatter, from the arbalest.
    d.frame({Linked{d.stone, d.bolt, 0}});
    EXPECT_EQ(d.banners(), 1u);
    EXPECT_TRUE(d.labels().empty()) << "no label for a new synergy";
    EXPECT_EQ(d.discovered(), (std::set<std::string>{"shatter"}));
    // The same event again: "shatter" is now in the saved set, so a label appears, and the one
    // banner counted is still the first frame's.
    d.frame({Linked{d.stone, d.bolt, 0}});
    EXPECT_EQ(d.banners(), 1u);
    EXPECT_EQ(d.labels(), std::vector<std::string>{"Shatter"});
    // The label floats over the receiving tower, 0.9 up, in violet.
    const ew::sim::SimTower& stone = *d.world().resource<const ew::SimResource>().tower_by_id(d.stone);
    // The body runs once per damage number; the label check above ensures there is one, as an
    // empty query would check nothing.
    d.world().query<const ew::DamageNumber>().each([&](const ew::DamageNumber& n) {
        EXPECT_EQ(n.position, glm::vec3(stone.position.x, 0.9f, stone.position.z));
        EXPECT_EQ(n.color, ew::synergy_violet);
    });
}

TEST(SynergyDiscovery, TwoLinksOfANewSynergyInOneFrameGoInOrder) {
    Discovery d;
    // The first link records "shatter" and gets a banner, the second finds it recorded and gets a
    // label, the third is the new "volley" and gets a banner. This holds only if the saved set is
    // updated link by link, not after the whole frame.
    d.frame({Linked{d.stone, d.bolt, 0}, Linked{d.stone, d.bolt, 0}, Linked{d.bolt, d.stone, 1}});
    EXPECT_EQ(d.banners(), 2u) << "Shatter, then Volley";
    EXPECT_EQ(d.labels(), std::vector<std::string>{"Shatter"}) << "the second Shatter";
    EXPECT_EQ(d.discovered(), (std::set<std::string>{"shatter", "volley"}));
}

TEST(SynergyDiscovery, AKnownSynergyFromAnEarlierBattleShowsOnlyTheLabel) {
    Discovery d({"shatter"});
    d.frame({Linked{d.stone, d.bolt, 0}});
    EXPECT_EQ(d.banners(), 0u);
    EXPECT_EQ(d.labels(), std::vector<std::string>{"Shatter"});
}

TEST(SynergyDiscovery, EventsOfMissingTowersOrSynergiesAreSkippedButEveryLinkMarksTheSave) {
    Discovery d({"shatter"});
    // No tower has id 999, and index 9 is past the config's two synergies. Shatter is already
    // known, so accepting the first event by mistake would show as a label.
    d.frame({Linked{d.stone, 999, 0}, Linked{d.stone, d.bolt, 9}});
    EXPECT_EQ(d.banners(), 0u);
    EXPECT_TRUE(d.labels().empty());
    EXPECT_EQ(d.discovered(), (std::set<std::string>{"shatter"}));

    // Without the fonts the discovery is still recorded; only the banner is left out.
    Discovery bare;
    bare.world().remove_resource<ew::UiAssets>();
    bare.frame({Linked{bare.stone, bare.bolt, 0}});
    EXPECT_EQ(bare.banners(), 0u);
    EXPECT_EQ(bare.discovered(), (std::set<std::string>{"shatter"}));
}

TEST(SynergyDiscovery, EveryLinkPlaysTheGlowAtItsTowerNewOrKnown) {
    Discovery d({"shatter"});
    // Only this test adds Vfx; the others run without it, so the system must treat the resource as
    // optional.
    d.world().insert_resource(ew::Vfx{});
    // One known synergy, one new one and one event with a missing partner: two glows are expected,
    // in event order.
    d.frame({Linked{d.stone, d.bolt, 0}, Linked{d.bolt, d.stone, 1}, Linked{d.stone, 999, 0}});
    const auto& battle = d.world().resource<const ew::SimResource>();
    const ew::sim::SimTower& stone = *battle.tower_by_id(d.stone);
    const ew::sim::SimTower& bolt = *battle.tower_by_id(d.bolt);
    // The glow's light stands 2.2 above the tower's foot at 0.3; the skipped event plays none.
    const auto& lights = d.world().resource<const ew::Vfx>().lights;
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].pos, glm::vec3(stone.position.x, 2.5f, stone.position.z));
    EXPECT_EQ(lights[1].pos, glm::vec3(bolt.position.x, 2.5f, bolt.position.z));
}

} // namespace
