#pragma once
// Components of spawned scenes, their animation and their skins.

#include <vector>

#include <glm/mat4x4.hpp>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/scene/animation_graph.hpp"
#include "eng/scene/gltf_model.hpp"

namespace eng {

// Put on an entity to show a model's scene under it; spawning happens once the scene has
// loaded (nothing shows before).
struct SceneRoot {
    Handle<SceneAsset> scene;
};

// Added to the root once its scene is spawned: the entity of every node of the file (null for
// nodes outside the scene).
struct SceneInstance {
    std::vector<Entity> nodes;
};

// With the animation player (on the top node of a spawned scene that has clips): which entity
// each node index of the clips animates.
struct AnimationTargets {
    std::vector<Entity> nodes;
};

// The graph a player plays; the game gives it to a player once it has built the graph.
struct AnimationGraphHandle {
    Handle<AnimationGraph> graph;
};

// On each primitive entity of a skinned mesh, with the renderer's `SkinJoints`: every frame,
// after transform propagation, those become each joint's world matrix times its inverse bind
// matrix, and the mesh is drawn with them in place of its own model matrix.
struct SkinnedMesh {
    std::vector<Entity> joints;
    std::vector<glm::mat4> inverse_bind_matrices;
};

} // namespace eng
