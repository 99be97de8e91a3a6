#pragma once
// The skinned fixture spawned through the app, posed by one of its clips, as plain draw data:
// what the screenshot test hands the renderer (kept apart from it so this side needs no GL).

#include <filesystem>
#include <vector>

#include <glm/mat4x4.hpp>

#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace eng::test {

struct PosedPart {
    Mesh mesh;                 // skinned meshes already posed, in world space
    StandardMaterial material; // the model's material without its textures
    glm::mat4 world{1.0f};     // identity for skinned meshes
};

// Loads the fixture from `folder` (written there first), plays `clip` from its start for
// `seconds` and returns every drawable part.
std::vector<PosedPart> posed_fixture(const std::filesystem::path& folder, int clip, float seconds);

} // namespace eng::test
