#pragma once
// Every prop carrying a surface kind wears the textured prop material of that kind, once the
// prop textures are loaded: the spawners (flora, decor, ground cover) only set the kind.

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

// Per frame: each prop whose PropSurface was added or changed since the last run loses its
// standard material and takes the prop material of its kind. Without PropMaterials those props
// keep their look until their kind is next set.
void apply_prop_surface_materials(eng::World& world);

void add_prop_surface_swap(eng::App& app);

} // namespace ew
