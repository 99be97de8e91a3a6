#pragma once
// The panel of an ended run (won at the boss, lost in a battle or abandoned): the outcome, the
// run's figures, its score, a note when it beats the best so far, and "Finish".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "ew/run/run_state.hpp"
#include "save/save_data.hpp"
#include "ui/theme.hpp"

namespace ew {

// Label and value of each figure row, in order: floors, battles won, lives left, renown, score.
std::vector<std::pair<std::string, std::string>> run_over_figures(const run::RunState& run);

// Only a score above the best so far is a new best.
bool is_new_best(std::uint32_t best, std::uint32_t score);

void build_run_over(eng::World& world, eng::Entity panel, const run::RunState& run, bool won,
                    const SaveData& save, const UiAssets& assets);
void build_run_over_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          run::RunOutcome outcome, const SaveData& save, const UiAssets& assets);

} // namespace ew
