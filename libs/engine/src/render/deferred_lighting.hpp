#pragma once
// Deferred lighting of opaque surfaces: the main pass writes what lighting needs of each
// surface to a G-buffer, and one full-screen pass lights every pixel once. Software GL shades
// whole 4 × 4 blocks for each triangle that touches them, so a scene of many small meshes pays
// for several blocks of lighting per pixel when it lights as it draws.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <glm/mat4x4.hpp>

#include "eng/render/material.hpp"
#include "gl_objects.hpp"
#include "gpu_mesh.hpp"
#include "view_targets.hpp"

namespace eng {

// Lighting programs by the frame's lighting features and the fog's whole sun exponent (0 when
// it has none); an empty one failed to build (reported once).
struct DeferredPrograms {
    std::map<std::pair<std::uint32_t, std::uint32_t>, gl::Program> by_features;
};

// Whether surfaces of this material and mesh can be lit from the G-buffer: opaque (or masked)
// lit triangles. Sprites and blended surfaces light as they draw. So does an extension whose
// shader writes its colour itself rather than through write_lit_output: it has no G-buffer form
// (that program does not build), which the caller finds out when it asks for one.
bool lit_from_gbuffer(const RenderMaterial& material, const GpuMesh& mesh);

// The G-buffer program's feature for the material's glow, when it may have one: every extension
// may add its own.
std::uint32_t gbuffer_emission_feature(const RenderMaterial& material, std::uint32_t extension);

// The fog's sun exponent as the whole number it is, from 1 to 64, which the lighting program
// raises to by multiplying; 0 for any other exponent, which it raises to with pow.
std::uint32_t whole_fog_exponent(float exponent);

// GLSL for `float fog_sun_power(float x)`, x to the whole power n (at least 1) by squaring.
std::string whole_power_function(std::uint32_t n);

// The lighting program for a frame's lighting features (the main pass's frame bits) and the
// fog's whole sun exponent (0 without fog, so that every exponent then shares one program),
// built on first use; nullptr when it does not build.
const gl::Program* lighting_program(DeferredPrograms& programs, std::uint32_t frame_features,
                                    std::uint32_t exponent);

// Lights the G-buffer into the HDR image (and the ambient share when `ambient_output`). Expects
// the frame's uniform block, shadow map and light lists bound as for the main pass.
void light_gbuffer(const gl::Program& program, const ViewTargets& t, const glm::mat4& world_from_clip,
                   bool ambient_output, GLuint empty_vao, GLuint nearest_sampler);

} // namespace eng
