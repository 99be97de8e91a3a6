// A tower's stat lines per attack kind, with the optional splash, slow and flyer lines.

#include <gtest/gtest.h>

#include "ui/hud/tower_stat_lines.hpp"

namespace {

using ew::sim::AttackKind;

// The 0.5 stays the same for each beam here and appears in none of the expected texts; only
// max_mult does, as "Burns up to  x3.0".
AttackKind beam(float max_mult) {
    AttackKind a;
    a.value = AttackKind::Beam{0.5f, max_mult};
    return a;
}

// All three are factors around 1 and are printed as signed percentages: 1.25 becomes "+25%" and
// 1.1 becomes "+10%".
AttackKind support(float damage, float range, float rate) {
    AttackKind a;
    a.value = AttackKind::Support{damage, range, rate};
    return a;
}

TEST(TowerStatLines, EachAttackKindHasItsLines) {
    struct Case {
        const char* what;
        float damage, range, rate, splash, slow;
        bool anti_air;
        AttackKind attack;
        const char* text;
    };
    // Splash 1.25 is a tie as well and prints as 1.2. The support rows pass a damage of 99, a rate
    // of 9, splash, slow and flyers on purpose: none of them may reach the text. A support rate of
    // exactly 1.0 drops the fire rate line.
    const Case cases[] = {
        {"projectile, the tie of 4.25 goes to the even digit", 12.0f, 4.25f, 1.5f, 0.0f, 0.0f, false,
         AttackKind{}, "Damage  12\nRange  4.2\nFire rate  1.5/s\nGround only"},
        {"projectile with splash, slow and flyers", 30.0f, 3.0f, 0.8f, 1.25f, 0.4f, true, AttackKind{},
         "Damage  30\nRange  3.0\nFire rate  0.8/s\nSplash  1.2\nSlow  40%\nHits flying enemies"},
        {"beam", 20.0f, 5.0f, 1.0f, 0.0f, 0.4f, false, beam(3.0f),
         "Beam  20/s\nBurns up to  x3.0\nRange  5.0\nSlow  40%\nGround only"},
        {"support without a rate bonus", 99.0f, 3.5f, 9.0f, 2.0f, 0.5f, true, support(1.25f, 1.1f, 1.0f),
         "Aura range  3.5\nDamage  +25%\nRange  +10%"},
        {"support with a rate bonus", 0.0f, 3.5f, 0.0f, 0.0f, 0.0f, false, support(1.25f, 1.1f, 1.2f),
         "Aura range  3.5\nDamage  +25%\nRange  +10%\nFire rate  +20%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::tower_stat_lines(c.damage, c.range, c.rate, c.splash, c.slow, c.anti_air, c.attack),
                  c.text)
            << c.what;
}

} // namespace
