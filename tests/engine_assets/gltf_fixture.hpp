#pragma once
// A small skinned model written with tinygltf's writer: a column of three joints with two
// clips, used by the import, animation and screenshot tests.
//
// Nodes: 0 "Armature" (children 1 and 4), 1 "Hips" at the origin, 2 "Spine" 1 up from Hips,
// 3 "Head" 1 up from Spine, 4 "Body" (mesh 0, skin 0), 5 "Hat" (mesh 1) under Head.
// Skin 0: joints Hips, Spine, Head with inverse binds translate(0, -y, 0), y = 0, 1, 2.
// Mesh 0: a square column 0.5 wide from y = 0 to 3, rings at y = 0, 1, 2, 3 bound wholly to
// Hips, Spine, Head, Head; material 0 (embedded 2 × 2 base colour texture).
// Mesh 1: a quad with material 1 (alpha blend, double-sided, texture file "tex/hat.png").
// Clip 0 "Bend", 1 s: Spine rotates linearly about +Z from 0 to 90 degrees; Hips moves
//   linearly from (0, 0, 0) to (1, 0, 0).
// Clip 1 "Nod", 2 s: Head rotation steps to 45 degrees about +X at t = 0.5; Hips moves by a
//   cubic spline with zero tangents from (0, 0, 0) at t = 0 to (0, 2, 0) at t = 2.

#include <filesystem>

namespace eng::test {

enum class GltfForm {
    Binary,       // one .glb with the buffer inside
    Embedded,     // one .gltf with the buffer as a data URI
    SeparateFile, // .gltf plus a .bin beside it
};

// Writes the model to `file`; the external hat texture goes to "tex/hat.png" beside it unless
// `with_hat_texture` is false.
void write_skinned_fixture(const std::filesystem::path& file, GltfForm form, bool with_hat_texture = true);

} // namespace eng::test
