#pragma once
// Clicks on the board: build the chosen card's tower on the clicked cell, aim an armed ability at
// the clicked point, select the tower on the cell, or clear the choice. The cell and the point
// come from the hover state; clicks over panels never reach here.

#include "battle/map_layout.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/input/input_state.hpp"
#include "state/selection.hpp"

namespace ew {

// Marks the selected tower whose range is shown; the only component of its entity.
struct RangeRing {
    eng::Entity tower;
};

// Per frame. A right press clears the card and the armed ability in any state; a left press acts
// only in Gameplay and off the panels. Refused commands change nothing and make no sound.
void handle_grid_click(eng::Commands& commands, eng::Res<eng::InputState> input, eng::Res<HoverCell> hover,
                       eng::Res<PointerOverUi> pointer_over_ui, eng::Res<eng::State<GameState>> state,
                       eng::ResMut<SelectedBuild> build, eng::ResMut<SelectedEntity> selected,
                       eng::ResMut<SimResource> battle, eng::ResMut<SimEntities> entities,
                       eng::Res<MapGrid> board, eng::Query<const Tower> towers,
                       eng::Query<eng::Entity, eng::With<RangeRing>> rings,
                       eng::ResMut<AbilityTargeting> targeting, eng::MessageWriter<PlaySfx> sfx);

} // namespace ew
