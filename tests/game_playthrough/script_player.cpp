/*
 * Plays a list of build actions by clicking in the battle's HUD, then reads the battle state back
 * after a click to learn whether it took effect. The list comes from a level's text file or is
 * made from the map of a board. Each step first sees whether a wave can be called, then tries one
 * action, then runs one frame and counts waves that started without a call. The current action and
 * its number of tries are kept between steps, so an action that did not work is repeated until it
 * succeeds or is given up. Later actions name towers by build order, so builds must come before
 * the upgrades that refer to them.
 */
#include "script_player.hpp"

#include <algorithm>
#include <cstdio>

#include "../save/temp_folder.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/hud/build_bar_rules.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/theme.hpp"

namespace playthrough {

namespace {

using ew::sim::balance::ActionKind;
using ew::sim::balance::ScriptAction;

// Tries at one action before it counts as refused for good: a few seconds of battle.
constexpr int attempts_before_giving_up = 40;

// Seconds before a wave would start by itself that it is called anyway.
constexpr float wave_call_lead = 6.0f;

std::string line_of(const ScriptAction& action) {
    return "line " + std::to_string(action.line);
}

} // namespace

// Levels count from 0 but file names from 1: level 0 reads level_01.txt. A text that does not
// parse gives an empty script, which a ScriptPlayer sees as done from the start.
std::vector<ScriptAction> level_script(std::uint64_t level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02u.txt", static_cast<unsigned>(level + 1));
    const std::string text =
        ew::test::file_bytes(std::filesystem::path(EW_SOURCE_DIR) / "tests/ew_sim_data/builds" / name);
    auto parsed = ew::sim::balance::parse_build_script(text);
    return parsed.ok() ? parsed.value() : std::vector<ScriptAction>{};
}

// Scores each free cell by the path cells in the 5 by 5 square around it, then takes the best ones
// in turn. With fewer free cells than `count`, the script is shorter.
std::vector<ScriptAction> path_side_script(const ew::MapGrid& board, const std::string& tower,
                                           std::size_t count) {
    // Cells with other values are neither built on nor counted as path.
    constexpr std::uint8_t free_cell = 0;
    constexpr std::uint8_t path_cell = 1;
    // Signed, so that x - 2 at the board's edge becomes negative and fails the range test instead
    // of wrapping round to a huge index.
    const auto width = static_cast<std::int64_t>(board.cells.size());
    struct Spot {
        int seen = 0;
        ew::sim::Cell cell;
    };
    std::vector<Spot> spots;
    for (std::int64_t x = 0; x < width; ++x) {
        const auto height = static_cast<std::int64_t>(board.cells[x].size());
        for (std::int64_t y = 0; y < height; ++y) {
            if (board.cells[x][y] != free_cell)
                continue;
            Spot spot{0, {static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)}};
            for (std::int64_t dx = -2; dx <= 2; ++dx) {
                for (std::int64_t dy = -2; dy <= 2; ++dy) {
                    const std::int64_t nx = x + dx;
                    const std::int64_t ny = y + dy;
                    // The column nx is checked before its size is read, and its own height is used
                    // because columns need not be equally long.
                    if (nx >= 0 && nx < width && ny >= 0 &&
                        ny < static_cast<std::int64_t>(board.cells[nx].size()) &&
                        board.cells[nx][ny] == path_cell)
                        ++spot.seen;
                }
            }
            spots.push_back(spot);
        }
    }
    // Stable, so cells with equal counts stay in x, then y order and the same board gives the same
    // script.
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.seen > b.seen; });
    std::vector<ScriptAction> script;
    for (std::size_t i = 0; i < count && i < spots.size(); ++i) {
        // Line numbers are made up from the position in the script, so problem reports can still
        // name an action.
        script.push_back(ScriptAction{ActionKind::Build, tower, spots[i].cell, 0, {}, script.size() + 1});
        // Tower numbers in a script start at 1, so `i` here means the tower built just before this
        // one. With three cells the order is build, build, upgrade 1, build, upgrade 2; the last
        // tower stays as built.
        if (i > 0)
            script.push_back(ScriptAction{ActionKind::Upgrade, {}, {}, i, {}, script.size() + 1});
    }
    return script;
}

// The GamePlayer is held by reference and must outlive this object; the script and tower list are
// owned.
ScriptPlayer::ScriptPlayer(GamePlayer& player, std::vector<ScriptAction> script,
                           std::vector<std::string> towers)
    : player_(player), script_(std::move(script)), towers_(std::move(towers)) {}

// Turns the 0-based wave index into a count: 0 before the first wave, 1 while index 0 is the
// latest one started. Without the flag, "none yet" and "first wave" would look alike.
std::uint64_t ScriptPlayer::waves_started() {
    const ew::WaveStatus& waves = player_.world().resource<const ew::WaveStatus>();
    return waves.wave_started ? waves.wave + 1 : 0;
}

void ScriptPlayer::step() {
    const std::uint64_t before = waves_started();
    // Waves are called before the next action, so a long action never lets one start by itself.
    const bool called = call_wave_when_clear();
    // The script_done test must come first, because try_next indexes the script without a check of
    // its own.
    if (script_done() || !try_next())
        waited_ = true;
    player_.frames(1);
    const std::uint64_t after = waves_started();
    // Clicks run frames too, so the count spans the whole step. Going from 2 to 4 with one wave
    // called leaves one that started by itself.
    if (after > before + (called ? 1 : 0))
        play_.waves_by_themselves += after - before - (called ? 1 : 0);
}

// Makes the tower the selected one, and returns false if it is gone, has no entity or the click
// did not select it. A tower that is already selected costs no click.
bool ScriptPlayer::select_tower(std::uint32_t id) {
    eng::World& w = player_.world();
    const ew::SimResource& battle = w.resource<const ew::SimResource>();
    const ew::sim::SimTower* tower = battle.tower_by_id(id);
    if (tower == nullptr)
        return false;
    const auto& entities = w.resource<const ew::SimEntities>().towers;
    const auto it = entities.find(id);
    const auto& selected = w.resource<const ew::SelectedEntity>().entity;
    if (it != entities.end() && selected == it->second)
        return true;
    player_.click_cell(tower->cell);
    return it != entities.end() && w.resource<const ew::SelectedEntity>().entity == it->second;
}

bool ScriptPlayer::try_next() {
    eng::World& w = player_.world();
    const ScriptAction& action = script_[next_];
    // Closes the current action, done or refused, and moves to the next with a fresh count of
    // tries. It returns true in both cases, since a refused action is not one that waits.
    const auto finish = [&](bool done) {
        if (done) {
            ++play_.actions_done;
        } else {
            play_.problems.push_back(line_of(action) + ": not carried out");
        }
        ++next_;
        attempts_ = 0;
        return true;
    };
    // Counted on entry, so tries 1 to 40 run and the 41st call gives up. Branches that merely wait
    // take their count back.
    if (++attempts_ > attempts_before_giving_up)
        return finish(false);
    const ew::SimResource& battle = w.resource<const ew::SimResource>();
    const ew::sim::GameConfig& config = *battle.config;

    if (action.kind == ActionKind::Build) {
        std::string id = action.id;
        // An empty tower list means no restriction: the script's own tower id is used.
        if (std::find(towers_.begin(), towers_.end(), id) == towers_.end() && !towers_.empty())
            id = towers_.front();
        if (battle.gold < ew::build_price(config, id)) {
            --attempts_; // waiting for gold is no failed try
            return false;
        }
        // The build card is clicked only if its tower is not the chosen one yet.
        if (w.resource<const ew::SelectedBuild>().tower != id)
            player_.click(player_.button_where([&](const ew::UiAction& a) {
                const auto* b = a.get<ew::UiAction::SelectBuild>();
                return b != nullptr && b->tower == id;
            }));
        player_.click_cell(action.cell);
        const ew::sim::SimTower* standing = w.resource<const ew::SimResource>().tower_at_cell(action.cell);
        // A tower that was already in built_ is an older one on the same cell, so it does not
        // prove that this build worked.
        if (standing == nullptr || std::find(built_.begin(), built_.end(), standing->id) != built_.end())
            return false;
        built_.push_back(standing->id);
        ++play_.towers_built;
        return finish(true);
    }

    // Tower numbers are 1-based places in built_; 0 or a number beyond the towers built so far
    // can't be looked up and is refused at once.
    if (action.tower == 0 || action.tower > built_.size())
        return finish(false);
    const std::uint32_t id = built_[action.tower - 1];
    if (!select_tower(id))
        return false;
    // Looked up after the selection, since its click lets the battle run on.
    const ew::sim::SimTower* tower = battle.tower_by_id(id);
    if (tower == nullptr)
        return finish(false);
    switch (action.kind) {
    case ActionKind::Upgrade: {
        const eng::Entity up = player_.marked<ew::UpgradeButton>();
        // A missing or disabled button counts as waiting, like too little gold, and uses up no
        // try.
        if (up.is_null() || w.has<ew::Disabled>(up)) {
            --attempts_;
            return false;
        }
        // Copied before the click: success is judged by the stage having changed, on a tower
        // looked up afresh.
        const ew::sim::TowerStage before = tower->stage;
        player_.click(up);
        const ew::sim::SimTower* after = w.resource<const ew::SimResource>().tower_by_id(id);
        if (after == nullptr || after->stage == before)
            return false;
        ++play_.upgrades;
        return finish(true);
    }
    case ActionKind::Branch: {
        const auto& branches = config.towers[tower->tower_type].branches;
        const auto found = std::find_if(branches.begin(), branches.end(),
                                        [&](const ew::sim::BranchConfig& b) { return b.id == action.id; });
        // A branch id the tower type does not have can never succeed, so no tries are spent on it.
        if (found == branches.end())
            return finish(false);
        const auto index = static_cast<std::size_t>(found - branches.begin());
        player_.click(player_.button_where([&](const ew::UiAction& a) {
            const auto* c = a.get<ew::UiAction::ChooseBranch>();
            return c != nullptr && c->branch == index;
        }));
        const ew::sim::SimTower* after = w.resource<const ew::SimResource>().tower_by_id(id);
        if (after == nullptr || after->branch != index)
            return false;
        ++play_.upgrades;
        return finish(true);
    }
    case ActionKind::Target: {
        if (tower->targeting == action.mode)
            return finish(true);
        // One click per try, with the result checked on the next step. The action ends once the
        // wanted mode comes round, or after 40 clicks without it.
        player_.click(player_.button_of<ew::UiAction::CycleTargeting>());
        return false;
    }
    case ActionKind::Build:
        break;
    }
    return finish(false);
}

bool ScriptPlayer::call_wave_when_clear() {
    eng::World& w = player_.world();
    const ew::WaveStatus& waves = w.resource<const ew::WaveStatus>();
    const ew::SimResource& battle = w.resource<const ew::SimResource>();
    // Clear needs both tests: the field can be empty of enemies while a wave is still spawning.
    const bool clear = waves.active_spawns == 0 && battle.enemies.empty();
    // A click takes three frames of the clock: the call comes before the wave's own start.
    const bool due = waves.next_wave_in && *waves.next_wave_in < wave_call_lead;
    // The first wave waits until the starting gold is spent, unless its countdown runs out first.
    if (waves.wave_started ? !clear && !due : !waited_ && !due)
        return false;
    const eng::Entity start = player_.marked<ew::StartWaveButton>();
    if (start.is_null() || w.has<ew::Disabled>(start))
        return false;
    const std::uint64_t before = waves_started();
    player_.click(start);
    // The click counts as a call only if the number of started waves went up.
    if (waves_started() <= before)
        return false;
    ++play_.waves_called;
    return true;
}

} // namespace playthrough
