#pragma once
// The Codex: lasting upgrades bought with stars, as branches of ranks each carrying a bonus.

#include <cstdint>
#include <string>
#include <vector>

namespace ew::sim {

// Fractions added to the tuned numbers (0.1 = 10 % more); gold and lives are added as written.
struct CodexBonus {
    float damage = 0.0f;
    float range = 0.0f;
    float fire_rate = 0.0f;
    float splash = 0.0f;
    float ability_cooldown = 0.0f; // fraction taken off every cooldown
    float ability_power = 0.0f;
    std::int32_t starting_gold = 0;
    std::int32_t lives = 0;
    friend bool operator==(const CodexBonus&, const CodexBonus&) = default;
};

struct CodexRank {
    std::string name;
    std::string description;
    std::uint32_t cost = 0; // stars
    CodexBonus bonus;
    friend bool operator==(const CodexRank&, const CodexRank&) = default;
};

struct CodexBranch {
    std::string id;
    std::string name;
    std::string description;
    std::vector<std::string> towers; // tower ids it is limited to; empty = everything
    std::string icon;
    std::string color_hex;
    std::vector<CodexRank> ranks; // in buying order
    friend bool operator==(const CodexBranch&, const CodexBranch&) = default;
};

} // namespace ew::sim
