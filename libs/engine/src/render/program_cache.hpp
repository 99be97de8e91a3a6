#pragma once
// Main-pass shader variants, built on first use and kept until a frame-set goes by without them
// (see release_unused): software GL holds a megabyte or more of compiled code per program, and
// a session that meets every level's lighting and look would otherwise keep every one it made.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "eng/render/material_extension.hpp"
#include "gl_objects.hpp"

namespace eng {

enum ProgramFeature : std::uint32_t {
    kFeatBaseTex = 1u << 0,
    kFeatEmissiveTex = 1u << 1,
    kFeatMetallicRoughnessTex = 1u << 2,
    kFeatNormalTex = 1u << 3,
    kFeatOcclusionTex = 1u << 4,
    kFeatMask = 1u << 5,
    kFeatBlend = 1u << 6, // Blend and Add
    kFeatAdd = 1u << 7,
    kFeatUnlit = 1u << 8,
    kFeatTangents = 1u << 9,
    kFeatSkinned = 1u << 10,
    kFeatVertexColors = 1u << 11, // the mesh has its own colours (without, they are all white)
    kFeatPointSprites = 1u << 12, // the mesh is points (MeshTopology::Points)
    kFeatEmits = 1u << 13,        // the material glows (G-buffer programs only: packing it costs)
    // What the frame has; software GL runs both sides of a branch, so these are compiled in
    // rather than tested at run time.
    kFrameSun = 1u << 16,
    kFrameShadows = 1u << 17,
    kFrameShadowTaps4 = 1u << 18,
    kFrameFog = 1u << 19,
    kFramePointLights = 1u << 20,
    kFrameOutputShift = 21,              // two bits: the OutputMode
    kFrameCascadeShift = 23,             // two bits: cascade count - 1
    kFrameAmbientOutput = 1u << 25,      // a second output with the ambient share (occlusion)
    kFramePointLightsDiffuse = 1u << 26, // point lights without their specular highlight
    kFrameGbuffer = 1u << 27,            // the surface goes to the G-buffer, lit later
};

std::uint32_t material_features(const RenderMaterial& m, bool mesh_has_tangents);

// The defines that say what a program is built with, for `features`.
std::string feature_defines(std::uint32_t features);

// Texture units of the main pass.
enum TextureUnit : GLint {
    kUnitBase = 0,
    kUnitEmissive = 1,
    kUnitMetallicRoughness = 2,
    kUnitNormal = 3,
    kUnitOcclusion = 4,
    kUnitShadow = 5,
    kUnitLightTiles = 6,
    kUnitLightData = 7,
    kUnitExtensionFirst = 8,
    // The skinned instances' joints (a buffer texture read by the vertex stage), far above
    // any extension's units.
    kUnitJointPalettes = 31,
};
// Uniform block binding points.
enum BlockBinding : GLuint { kBlockFrame = 0, kBlockMaterial = 1, kBlockExtension = 2 };

class ProgramCache {
public:
    // Registers an extension shader; the same source text gets the same key. Key 0 is the
    // standard material.
    std::uint32_t register_extension(const MaterialExtension& ext);
    // The texture unit the extension's shader samples `binding` from; -1 when it has none.
    GLint extension_unit(std::uint32_t extension, std::uint32_t binding) const;

    // Index of the program for (features, extension), building it if needed.
    ew::Result<std::uint32_t, std::string> get(std::uint32_t features, std::uint32_t extension);
    GLuint program(std::uint32_t index) const { return programs_[index].get(); }
    // Programs built and not released.
    std::size_t size() const { return index_.size(); }
    // Deletes every program not asked for since the last call; returns how many went. Indices
    // handed out before stay valid only for the programs kept.
    std::size_t release_unused();

private:
    struct Extension {
        std::string name;
        std::string source;
        std::vector<std::pair<std::uint32_t, TextureDimension>> bindings; // sorted by binding
    };
    std::vector<Extension> extensions_; // index + 1 is the key
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> index_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> failures_;
    std::vector<gl::Program> programs_;
    // Per slot: its key, and whether `get` asked for it since the last release.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys_;
    std::vector<bool> used_;
    std::vector<std::uint32_t> free_slots_; // released slots, reused by the next builds
};

} // namespace eng
