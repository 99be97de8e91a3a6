#pragma once
// Turns a rig, its meshes and its sampled clips into a binary glTF file: an "Armature" node
// holding the joint tree and the skinned mesh, one skin, one material per rig material and the
// five clips in their fixed order.

#include <filesystem>

#include "rig.hpp"

namespace ew::tools {

// False when the file could not be written.
bool write_enemy_glb(const Rig& rig, const std::filesystem::path& file);

} // namespace ew::tools
