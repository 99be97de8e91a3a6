/*
 * Turns material traits into a feature mask, the mask into shader defines, and the defines into
 * linked GL programs cached by (features, extension). Callers register an extension first, then
 * pass its key to get, which looks among built programs and remembered failures before it builds.
 * programs_, keys_ and used_ run in parallel, one entry per slot, and the slot number is what
 * callers hold. get marks a slot as used; release_unused empties the unmarked ones and queues
 * their numbers for later builds.
 */
#include "program_cache.hpp"

#include <algorithm>

#include "shaders/shader_sources.hpp"

namespace eng {

// Sets only the bits that follow from the material. Skinning, vertex colours, point sprites, glow
// and the frame bits are left clear for the caller to add. A lit Mask material with just a base
// texture gives 0x1 | 0x20 = 0x21.
std::uint32_t material_features(const RenderMaterial& m, bool mesh_has_tangents) {
    std::uint32_t f = 0;
    if (m.base_color_texture)
        f |= kFeatBaseTex;
    if (m.unlit) {
        // Unlit surfaces need nothing but the base colour and emission.
        f |= kFeatUnlit;
    } else {
        if (m.metallic_roughness_texture)
            f |= kFeatMetallicRoughnessTex;
        if (m.normal_map_texture) {
            f |= kFeatNormalTex;
            // Tangents count only beside a normal map; without one, meshes with and without
            // tangents share a program.
            if (mesh_has_tangents)
                f |= kFeatTangents;
        }
        if (m.occlusion_texture)
            f |= kFeatOcclusionTex;
    }
    if (m.emissive_texture)
        f |= kFeatEmissiveTex;
    switch (m.alpha_mode) {
    case AlphaMode::Opaque:
        break;
    case AlphaMode::Mask:
        f |= kFeatMask;
        break;
    case AlphaMode::Blend:
        f |= kFeatBlend;
        break;
    case AlphaMode::Add:
        // Add carries the Blend bit too (0x40 | 0x80 = 0xC0), so a test for kFeatBlend catches
        // both modes.
        f |= kFeatBlend | kFeatAdd;
        break;
    }
    return f;
}

std::string feature_defines(std::uint32_t features) {
    std::string defines = shaders::limit_defines();
    const std::pair<std::uint32_t, const char*> names[] = {
        {kFeatBaseTex, "HAS_BASE_TEX"},
        {kFeatEmissiveTex, "HAS_EMISSIVE_TEX"},
        {kFeatMetallicRoughnessTex, "HAS_MR_TEX"},
        {kFeatNormalTex, "HAS_NORMAL_TEX"},
        {kFeatOcclusionTex, "HAS_OCC_TEX"},
        {kFeatMask, "ALPHA_MASK"},
        {kFeatBlend, "ALPHA_BLEND"},
        {kFeatAdd, "ALPHA_ADD"},
        {kFeatUnlit, "UNLIT"},
        {kFeatTangents, "HAS_TANGENTS"},
        {kFeatSkinned, "SKINNED"},
        {kFeatVertexColors, "VERTEX_COLORS"},
        {kFeatPointSprites, "POINT_SPRITES"},
        {kFeatEmits, "EMITS"},
        {kFrameSun, "HAS_SUN"},
        {kFrameShadows, "SUN_SHADOWS"},
        {kFrameFog, "HAS_FOG"},
        {kFramePointLights, "POINT_LIGHTS"},
        {kFrameAmbientOutput, "AMBIENT_OUTPUT"},
        {kFramePointLightsDiffuse, "POINT_LIGHTS_DIFFUSE"},
        {kFrameGbuffer, "GBUFFER_OUTPUT"},
    };
    for (const auto& [bit, name] : names)
        if (features & bit)
            defines += std::string("#define ") + name + "\n";
    // Unlike the flags above, these last three are defined whatever the mask holds.
    defines += std::string("#define SHADOW_TAPS ") + ((features & kFrameShadowTaps4) ? "4" : "1") + "\n";
    // Two bits store the count minus one: 0 means one cascade, 3 means four, and a larger count
    // would spill into the ambient output bit.
    defines += "#define CASCADE_COUNT " + std::to_string(((features >> kFrameCascadeShift) & 3u) + 1) + "\n";
    defines += "#define OUTPUT_MODE " + std::to_string((features >> kFrameOutputShift) & 3u) + "\n";
    return defines;
}

// Matches on source text alone: a repeat returns the first key, and the name and bindings of the
// first registration stay. Keys are position + 1, which leaves 0 for the standard material.
std::uint32_t ProgramCache::register_extension(const MaterialExtension& ext) {
    for (std::uint32_t i = 0; i < extensions_.size(); ++i)
        if (extensions_[i].source == ext.fragment_source)
            return i + 1;
    Extension e{ext.shader_name, ext.fragment_source, {}};
    for (const ExtensionTexture& t : ext.textures)
        e.bindings.emplace_back(t.binding, t.dimension);
    // The position in this list decides the texture unit, so sorting makes units independent of
    // the order textures were listed in.
    std::sort(e.bindings.begin(), e.bindings.end());
    extensions_.push_back(std::move(e));
    return static_cast<std::uint32_t>(extensions_.size());
}

// Gives the unit that get assigned to the sampler, so both must count positions the same way. With
// bindings 2 and 5, binding 5 is at position 1 and gets unit 8 + 1 = 9.
GLint ProgramCache::extension_unit(std::uint32_t extension, std::uint32_t binding) const {
    if (extension == 0 || extension > extensions_.size())
        return -1;
    const auto& b = extensions_[extension - 1].bindings;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i].first == binding)
            return kUnitExtensionFirst + static_cast<GLint>(i);
    return -1;
}

// The extension must be 0 or a key from register_extension, as it indexes the list directly. A
// build changes the current GL program and ends with none bound, so callers bind theirs after this
// call.
ew::Result<std::uint32_t, std::string> ProgramCache::get(std::uint32_t features, std::uint32_t extension) {
    const auto key = std::make_pair(features, extension);
    if (auto it = index_.find(key); it != index_.end()) {
        // This mark is what carries the program through the next release_unused.
        used_[it->second] = true;
        return it->second;
    }
    // A failed build is remembered with its message, so asking again each frame does not compile
    // it again.
    if (auto it = failures_.find(key); it != failures_.end())
        return ew::err(it->second);

    const std::string defines = feature_defines(features);
    const Extension* ext = extension ? &extensions_[extension - 1] : nullptr;
    // SURFACE_VARYING is out here and in for the fragment stage, which lets one shared text
    // declare both ends of the interface.
    const std::string vertex = defines + "#define SURFACE_VARYING out\n" + shaders::kFrameBlock +
                               shaders::kSurfaceVaryings + shaders::kSurfaceTerms + shaders::kSkinning +
                               shaders::kStandardVertex;
    // The #line directive restarts numbering for an extension, so compile errors point at lines of
    // its own source, under source string 1.
    const std::string fragment =
        defines + "#define SURFACE_VARYING in\n" + shaders::kFrameBlock + shaders::kColorFunctions +
        shaders::kSurfaceVaryings + shaders::kStandardFragmentPrelude +
        (ext ? "#line 1 1\n" + ext->source : std::string(shaders::kStandardFragmentMain));
    auto built = gl::build_program(ext ? ext->name : std::string("standard material"), vertex, fragment);
    if (!built.ok()) {
        failures_.emplace(key, built.error());
        return ew::err(built.error());
    }
    gl::Program program = std::move(built).value();
    const GLuint id = program.get();
    auto bind_block = [id](const char* name, GLuint binding) {
        const GLuint index = glGetUniformBlockIndex(id, name);
        // A variant that does not use a block has no index for it, which is normal and not an
        // error.
        if (index != GL_INVALID_INDEX)
            glUniformBlockBinding(id, index, binding);
    };
    bind_block("Frame", kBlockFrame);
    bind_block("Material", kBlockMaterial);
    bind_block("MaterialExtension", kBlockExtension);
    // glUniform1i writes to the current program, so it has to be bound before the sampler units
    // are set.
    glUseProgram(id);
    const std::pair<const char*, GLint> samplers[] = {
        {"u_base_tex", kUnitBase},
        {"u_emissive_tex", kUnitEmissive},
        {"u_mr_tex", kUnitMetallicRoughness},
        {"u_normal_tex", kUnitNormal},
        {"u_occ_tex", kUnitOcclusion},
        {"u_shadow_map", kUnitShadow},
        {"u_light_tiles", kUnitLightTiles},
        {"u_light_data", kUnitLightData},
        {"u_joint_palettes", kUnitJointPalettes},
    };
    for (const auto& [name, unit] : samplers)
        if (const GLint loc = glGetUniformLocation(id, name); loc >= 0)
            glUniform1i(loc, unit);
    if (ext) {
        // Unit is first extension unit plus list position, as in extension_unit.
        for (std::size_t i = 0; i < ext->bindings.size(); ++i) {
            const std::string name = "ext_texture_" + std::to_string(ext->bindings[i].first);
            if (const GLint loc = glGetUniformLocation(id, name.c_str()); loc >= 0)
                glUniform1i(loc, kUnitExtensionFirst + static_cast<GLint>(i));
        }
    }
    glUseProgram(0);
    std::uint32_t index = 0;
    // A released slot is taken before the lists grow, so an index from before a release may now
    // stand for another program.
    if (free_slots_.empty()) {
        index = static_cast<std::uint32_t>(programs_.size());
        programs_.push_back(std::move(program));
        keys_.push_back(key);
        used_.push_back(true);
    } else {
        index = free_slots_.back();
        free_slots_.pop_back();
        programs_[index] = std::move(program);
        keys_[index] = key;
        used_[index] = true;
    }
    index_.emplace(key, index);
    return index;
}

// A program goes once a whole interval between two calls passes without a get for it. One built
// just before call 1 survives it with its mark cleared, and is deleted at call 2 unless get asked
// for it in between.
std::size_t ProgramCache::release_unused() {
    std::size_t released = 0;
    for (std::uint32_t i = 0; i < programs_.size(); ++i) {
        // Slots already released hold an empty program. Skipping them keeps a slot from entering
        // free_slots_ twice, which would hand it to two keys.
        if (!programs_[i].get())
            continue;
        if (!used_[i]) {
            programs_[i] = gl::Program{};
            index_.erase(keys_[i]);
            free_slots_.push_back(i);
            ++released;
        }
        used_[i] = false;
    }
    return released;
}

} // namespace eng
