#pragma once
// Carries the shadow setting to the nature props: with it on they cast shadows, with it off
// they do not.

namespace eng {
class World;
}

namespace ew {

// Per frame, acting only when the settings changed: every prop gets or loses the no-shadow
// marker as the setting says.
void apply_nature_shadows(eng::World& world);

} // namespace ew
