#pragma once
// Reading glTF files (JSON ".gltf" with its buffers, or binary ".glb") into `GltfModel`.

#include <string>

#include "eng/assets/asset_server.hpp"
#include "eng/scene/gltf_model.hpp"
#include "ew/core/result.hpp"

namespace eng {

// Imports the file the context is loading. Buffers and images the file names by URI are
// looked up beside it and must stay inside the asset folder; images become dependencies.
// Every index in the file is checked, so a damaged file fails instead of crashing later.
ew::Result<GltfModel, std::string> import_gltf(LoadContext& ctx);

// Registers the loader of ".gltf" and ".glb" files: the whole file as a `GltfModel`, each
// scene as "Scene<i>" (`SceneAsset`) and each clip as "Animation<i>" (`AnimationClip`).
void register_gltf_loader(AssetServer& server);

} // namespace eng
