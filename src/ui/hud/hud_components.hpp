#pragma once
// The markers of the battle HUD's nodes. The tree is built once; the HUD systems find every
// part that changes by these markers and rewrite only what differs.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ew {

// What a HUD text shows; the HUD text system owns the wording of each kind.
enum class HudTextKind : std::uint8_t {
    Lives = 0,
    Gold = 1,
    Score = 2,
    LevelTitle = 3,
    WaveCounter = 4,
    StatusLine = 5,
    Speed = 6,
    Fps = 7,
    StartWaveLabel = 8,
    TowerName = 9,
    TowerLevel = 10,
    TowerStats = 11,
    UpgradePreview = 12,
    Targeting = 13,
    UpgradeCost = 14,
    SellLabel = 15,
};

struct HudText {
    HudTextKind kind = HudTextKind::Lives;
};

// Wave panel and boss bar.
struct TwistText {};
struct WavePreviewRow {};
struct BossBar {};
struct BossBarTitle {};
struct BossBarFill {};
struct BossBarShield {};
struct BossBarMarker {
    std::size_t index = 0; // the boss phase it stands for
};

// Tower panel.
struct TowerPanel {};
struct TowerPanelIcon {};
struct BranchChoice {};
struct UpgradeRow {};
struct UpgradeButton {};
struct SynergyPanelText {};

// Bottom bar and tooltip.
struct AbilityBarPanel {};
struct StartWaveButton {};
struct Tooltip {};
struct TooltipText {};

// Each holds the ability's index into the configuration's ability list.
struct AbilityButton {
    std::size_t index = 0;
};
struct AbilityHotkey {
    std::size_t index = 0;
};
struct AbilityCooldown {
    std::size_t index = 0;
};
struct AbilityCooldownText {
    std::size_t index = 0;
};

// Each holds the tower type's id.
struct BuildCard {
    std::string id;
};
struct BuildCardHotkey {
    std::string id;
};
struct BuildCardCost {
    std::string id;
};

} // namespace ew
