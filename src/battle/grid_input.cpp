#include "battle/grid_input.hpp"

namespace ew {

void handle_grid_click(eng::Commands& commands, eng::Res<eng::InputState> input, eng::Res<HoverCell> hover,
                       eng::Res<PointerOverUi> pointer_over_ui, eng::Res<eng::State<GameState>> state,
                       eng::ResMut<SelectedBuild> build, eng::ResMut<SelectedEntity> selected,
                       eng::ResMut<SimResource> battle, eng::ResMut<SimEntities> entities,
                       eng::Res<MapGrid> board, eng::Query<const Tower> towers,
                       eng::Query<eng::Entity, eng::With<RangeRing>> rings,
                       eng::ResMut<AbilityTargeting> targeting, eng::MessageWriter<PlaySfx> sfx) {
    const auto& buttons = input->mouse_buttons;
    const bool left = buttons.just_pressed(eng::MouseButton::Left);
    if (buttons.just_pressed(eng::MouseButton::Right)) {
        targeting->ability.reset();
        build->tower.reset();
    }
    // The right press is handled first, so a left press in the same frame is a plain click.
    if (!left || pointer_over_ui->over || state->current != GameState::Gameplay)
        return;

    if (const auto ability = targeting.get().ability) {
        if (!hover->point)
            return; // stays armed until it gets a point on the board
        // A refused use (cooling down, not allowed here, battle over) is silent; the aim ends anyway.
        battle->apply_command({sim::SimCommand::UseAbility{*ability, {hover->point->x, hover->point->z}}});
        targeting->ability.reset();
        return;
    }
    if (!hover->cell)
        return;
    const sim::Cell cell = *hover->cell;
    for (eng::Entity ring : rings.entities())
        commands.despawn(ring);

    if (const sim::SimTower* standing = battle.get().tower_at_cell(cell)) {
        if (auto it = entities.get().towers.find(standing->id); it != entities.get().towers.end()) {
            const eng::Entity tower = it->second;
            selected->entity = tower;
            build->tower.reset();
            if (towers.contains(tower))
                commands.spawn(RangeRing{tower});
            return;
        }
    }
    if (!build.get().tower) {
        selected->entity.reset();
        return;
    }
    const sim::GameConfig& config = *battle.get().config;
    const auto type = config.tower_index(*build.get().tower);
    if (!type)
        return;
    const sim::CommandResult built = battle->apply_command({sim::SimCommand::Build{*type, cell}});
    if (built.kind != sim::CommandResult::Kind::DoneWithId)
        return; // locked, not buildable, not enough gold: the card stays chosen
    const sim::SimTower* tower = battle.get().tower_by_id(built.id);
    if (tower == nullptr)
        return; // the tower spawn system gives it an entity later
    const eng::Entity e = spawn_tower_entity(commands, *tower, config, *board);
    entities->towers[built.id] = e;
    sfx.write(PlaySfx{SfxKind::build});
    build->tower.reset();
    selected->entity = e;
}

} // namespace ew
