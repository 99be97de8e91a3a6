/*
 * Turns imported glTF descriptions into engine render types: factors and flags go into a
 * StandardMaterial, and a primitive's vertex streams are copied into a Mesh. No textures are
 * resolved here.
 */
#include "eng/scene/scene_material.hpp"

namespace eng {

StandardMaterial standard_material(const MaterialDesc& desc) {
    StandardMaterial m;
    m.base_color = Color::linear(desc.base_color.r, desc.base_color.g, desc.base_color.b, desc.base_color.a);
    m.emissive = Color::linear(desc.emissive.r, desc.emissive.g, desc.emissive.b, 1.0f);
    m.metallic = desc.metallic;
    m.perceptual_roughness = desc.perceptual_roughness;
    switch (desc.alpha_mode) {
    case GltfAlphaMode::Opaque:
        m.alpha_mode = AlphaMode::Opaque;
        break;
    case GltfAlphaMode::Mask:
        m.alpha_mode = AlphaMode::Mask;
        break;
    case GltfAlphaMode::Blend:
        m.alpha_mode = AlphaMode::Blend;
        break;
    }
    m.alpha_cutoff = desc.alpha_cutoff;
    m.unlit = desc.unlit;
    m.double_sided = desc.double_sided;
    // A double-sided material must turn culling off as well, or its back faces would be discarded
    // before shading; other materials cull back faces.
    m.cull_mode = desc.double_sided ? FaceCull::None : FaceCull::Back;
    return m;
}

Mesh mesh_from_primitive(const MeshPrimitive& p) {
    Mesh m;
    m.positions = p.positions;
    m.normals = p.normals;
    m.uv0 = p.uv0;
    m.colors = p.colors;
    m.tangents = p.tangents;
    m.joints = p.joints;
    m.weights = p.weights;
    m.indices = p.indices;
    return m;
}

} // namespace eng
