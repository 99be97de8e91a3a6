#pragma once
// A battle whose two tower kinds link: a catapult within two cells of an arbalest takes the
// "shatter" synergy from it.

#include "game_battle/battle_app.hpp"

namespace synergy_test {

inline ew::sim::GameConfig linking_config() {
    ew::sim::GameConfig c = ew::testing::battle_config();
    ew::sim::SynergyConfig shatter;
    shatter.id = "shatter";
    shatter.name = "Shatter";
    shatter.description = "Stones break what the bolts crack.";
    shatter.tower = "catapult";
    shatter.partner = "arbalest";
    shatter.cells = 2;
    ew::sim::SynergyConfig volley = shatter;
    volley.id = "volley";
    volley.name = "Volley";
    volley.description = "Bolts follow the stones.";
    volley.tower = "arbalest";
    volley.partner = "catapult";
    c.synergies = {shatter, volley};
    return c;
}

inline ew::sim::Sim linking_battle() {
    ew::sim::Sim battle = ew::testing::battle_sim(linking_config());
    battle.gold = 5000;
    return battle;
}

} // namespace synergy_test
