#pragma once
// PostUpdate propagation of transforms and visibility down the hierarchy. Every entity with a
// Transform gets a GlobalTransform and an InheritedVisibility (added here when missing), as does
// every entity with a Visibility. Propagation writes (and so marks changed) only the values that
// actually moved, so Changed<GlobalTransform> means the entity moved.
//
// Order in PostUpdate: systems that adjust transforms late (animation, joint overrides) go
// `.before(TransformPropagateSet{})`; readers of world positions go after it.

namespace eng {

class App;
class World;

struct TransformPlugin {
    void build(App& app);
};

struct TransformPropagateSet {};
struct VisibilityPropagateSet {};

void propagate_transforms(World& world);
void propagate_visibility(World& world);

} // namespace eng
