#pragma once
// What a button or a key asks for: one tagged value per player action, and the small resources
// the menus keep about where the player is.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/field_guide.hpp"

namespace ew {

// A request to the Codex panel; 0 opens it.
struct CodexAction {
    std::uint8_t request = 0;
    friend bool operator==(const CodexAction&, const CodexAction&) = default;
};

// A request to the field guide: open it (on an enemy's page when an index is given; a second
// plain open closes it), close it, or switch its page.
struct GuideRequest {
    struct Open {
        std::optional<std::uint64_t> enemy;
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Close {
        friend bool operator==(const Close&, const Close&) = default;
    };
    struct Show {
        GuidePage page;
        friend bool operator==(const Show&, const Show&) = default;
    };
    std::variant<Open, Close, Show> value;
    friend bool operator==(const GuideRequest&, const GuideRequest&) = default;
};

// What a Gauntlet screen's button (or Escape on the Gauntlet screen) asks of the run's flow.
struct GauntletAction {
    enum class Kind : std::uint8_t {
        OpenGauntlet,
        Back,
        NewRun,
        DailyRun,
        ChooseNode, // index: the node
        EnterBattle,
        TakeReward, // index: the card; none skips the reward
        BuyOffer,   // index: the offer
        MendWalls,
        LeaveShop,
        ChooseEvent, // index: the choice
        AskAbandon,
        ConfirmAbandon,
        KeepGoing,
        FinishRun,
        ReturnToMap,
    };
    Kind kind = Kind::OpenGauntlet;
    std::optional<std::size_t> index;
    friend bool operator==(const GauntletAction&, const GauntletAction&) = default;
};

struct UiAction {
    struct LevelSelect {};
    struct MainMenu {};
    struct Credits {};
    struct OpenSettings {};
    struct CloseSettings {};
    struct Quit {};
    struct SetDifficulty {
        sim::Difficulty difficulty = 1;
    };
    struct PlayLevel {
        std::size_t level = 0;
    };
    struct PlayChallenge {
        std::size_t level = 0;
        sim::ChallengeKind challenge = sim::ChallengeKind::None;
    };
    struct Codex {
        CodexAction request;
    };
    struct ToggleLoadout {
        std::string ability;
    };
    struct ToggleShowFps {};
    struct ToggleProjectileLights {};
    struct CycleMusicVolume {};
    struct CycleEffectsVolume {};
    struct CycleRenderScale {};
    struct ToggleFullscreen {};
    struct SkipTutorial {};
    struct ToggleColourBlind {};
    struct ToggleGraphicsQuality {};
    struct ToggleShadows {};
    struct Pause {};
    struct Resume {};
    struct RestartLevel {};
    struct TryOnEasy {};
    struct NextLevel {};
    struct CycleSpeed {};
    struct StartWave {};
    struct SelectBuild {
        std::string tower;
    };
    struct UpgradeTower {};
    struct ChooseBranch {
        std::size_t branch = 0;
    };
    struct UseAbility {
        std::size_t ability = 0; // index into the configuration's abilities
    };
    struct SellTower {};
    struct CycleTargeting {};
    struct Deselect {};
    struct OpenFieldGuide {
        GuideRequest request;
    };
    struct Gauntlet {
        GauntletAction action;
    };

    using Value =
        std::variant<LevelSelect, MainMenu, Credits, OpenSettings, CloseSettings, Quit, SetDifficulty,
                     PlayLevel, PlayChallenge, Codex, ToggleLoadout, ToggleShowFps, ToggleProjectileLights,
                     CycleMusicVolume, CycleEffectsVolume, CycleRenderScale, ToggleFullscreen, SkipTutorial,
                     ToggleColourBlind, ToggleGraphicsQuality, ToggleShadows, Pause, Resume, RestartLevel,
                     TryOnEasy, NextLevel, CycleSpeed, StartWave, SelectBuild, UpgradeTower, ChooseBranch,
                     UseAbility, SellTower, CycleTargeting, Deselect, OpenFieldGuide, Gauntlet>;
    Value value;

    UiAction() = default;
    template <class A>
    UiAction(A action) : value(std::move(action)) {}

    template <class A>
    bool is() const {
        return std::holds_alternative<A>(value);
    }
    template <class A>
    const A* get() const {
        return std::get_if<A>(&value);
    }
};

enum class MenuScreen : std::uint8_t {
    MainMenu = 0,
    LevelSelect = 1,
    Credits = 2,
    Gauntlet = 3,
    None = 4, // a battle is on screen
};

// Which menu screen is shown and whether the settings (or the Codex) lie over it.
struct UiScreen {
    bool settings_open = false;
    bool codex_open = false;
    MenuScreen screen = MenuScreen::MainMenu;
    friend bool operator==(const UiScreen&, const UiScreen&) = default;
};

} // namespace ew
