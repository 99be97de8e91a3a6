/*
 * Converts the materials of a parsed model into MaterialDesc values, one per material and in file
 * order, because primitives refer to them by index. Each texture slot goes through texture_ref,
 * which checks the chain from texture to image and adds the sampler settings. Nothing here fails
 * the import: a bad texture reference becomes a warning and an empty slot, and a factor with the
 * wrong number of values gets a default.
 */
#include "gltf_material_import.hpp"

#include <optional>

namespace eng::gltf {

namespace {

AddressMode address_mode(int wrap) {
    switch (wrap) {
    case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE:
        return AddressMode::ClampToEdge;
    case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT:
        return AddressMode::MirrorRepeat;
    default:
        return AddressMode::Repeat; // the format's default
    }
}

// Repeat is set before the index is tested, so a texture without a sampler still gets the format's
// default wrapping. Its filters stay as ImageSampler initialises them.
ImageSampler sampler_of(const tinygltf::Model& model, int index) {
    ImageSampler s;
    s.address_u = AddressMode::Repeat;
    s.address_v = AddressMode::Repeat;
    if (index < 0 || static_cast<std::size_t>(index) >= model.samplers.size())
        return s;
    const auto& g = model.samplers[static_cast<std::size_t>(index)];
    s.address_u = address_mode(g.wrapS);
    s.address_v = address_mode(g.wrapT);
    // An unset filter is not NEAREST, so it ends up linear.
    s.mag_filter = g.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? FilterMode::Nearest : FilterMode::Linear;
    // The format packs two choices into one value: the filter within a mip level, then the one
    // between levels. Only nearest parts are written; the rest keep ImageSampler's initial values.
    // NEAREST_MIPMAP_LINEAR therefore changes min_filter alone.
    switch (g.minFilter) {
    case TINYGLTF_TEXTURE_FILTER_NEAREST:
    case TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST:
        s.min_filter = FilterMode::Nearest;
        s.mipmap_filter = FilterMode::Nearest;
        break;
    case TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR:
        s.min_filter = FilterMode::Nearest;
        break;
    case TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST:
        s.mipmap_filter = FilterMode::Nearest;
        break;
    default:
        break;
    }
    return s;
}

// Returns the image's index, not the texture's, so two textures over one image yield the same
// index with their own samplers. An empty result means either an unused slot, which is silent, or
// a faulty one, which adds a warning.
std::optional<TextureRef> texture_ref(const tinygltf::Model& model, int texture, int uv_set,
                                      const std::string& material, const char* slot,
                                      std::vector<std::string>& warnings) {
    if (texture < 0)
        return std::nullopt;
    // Records the warning and returns the empty value, so each check below can leave in a single
    // statement.
    auto bad = [&](const char* why) {
        warnings.push_back("material \"" + material + "\": the " + slot + " texture " + why +
                           "; it is left out");
        return std::nullopt;
    };
    if (static_cast<std::size_t>(texture) >= model.textures.size())
        return bad("does not exist");
    const auto& t = model.textures[static_cast<std::size_t>(texture)];
    if (t.source < 0 || static_cast<std::size_t>(t.source) >= model.images.size())
        return bad("names no image");
    if (uv_set < 0 || uv_set > 1)
        return bad("uses a texture coordinate set other than 0 or 1");
    return TextureRef{static_cast<std::uint32_t>(t.source), static_cast<std::uint32_t>(uv_set),
                      sampler_of(model, t.sampler)};
}

// Reads a number from an extension's JSON and accepts integers as well as reals, so 5 and 5.0 are
// equal. A missing key, another type or a value that is no object gives the fallback.
float number_or(const tinygltf::Value& object, const char* key, float fallback) {
    if (!object.IsObject() || !object.Has(key))
        return fallback;
    const auto& v = object.Get(key);
    return v.IsNumber() || v.IsInt() || v.IsReal() ? static_cast<float>(v.GetNumberAsDouble()) : fallback;
}

// The size test protects the four reads; an absent factor arrives as an empty list and takes the
// fallback.
glm::vec4 vec4_or(const std::vector<double>& v, glm::vec4 fallback) {
    if (v.size() != 4)
        return fallback;
    return glm::vec4(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                     static_cast<float>(v[3]));
}

glm::vec3 vec3_or(const std::vector<double>& v, glm::vec3 fallback) {
    if (v.size() != 3)
        return fallback;
    return glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

} // namespace

std::vector<MaterialDesc> import_materials(const tinygltf::Model& model, std::vector<std::string>& warnings) {
    std::vector<MaterialDesc> out;
    out.reserve(model.materials.size());
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        const auto& m = model.materials[i];
        const auto& pbr = m.pbrMetallicRoughness;
        // Used in warnings only: an unnamed fourth material is reported as "#3", while its `name`
        // stays empty.
        std::string label = m.name.empty() ? "#" + std::to_string(i) : m.name;
        MaterialDesc d;
        d.name = m.name;
        d.base_color = vec4_or(pbr.baseColorFactor, glm::vec4(1.0f));
        d.base_color_texture = texture_ref(model, pbr.baseColorTexture.index, pbr.baseColorTexture.texCoord,
                                           label, "base colour", warnings);
        d.metallic = static_cast<float>(pbr.metallicFactor);
        d.perceptual_roughness = static_cast<float>(pbr.roughnessFactor);
        d.metallic_roughness_texture =
            texture_ref(model, pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.texCoord,
                        label, "metallic-roughness", warnings);
        // Without the extension the strength is 1 and leaves the factor unchanged. With 4, a
        // factor of (1, 0.5, 0) becomes (4, 2, 0), so results above 1 are expected.
        float strength = 1.0f;
        if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
            strength = number_or(it->second, "emissiveStrength", 1.0f);
        d.emissive = vec3_or(m.emissiveFactor, glm::vec3(0.0f)) * strength;
        d.emissive_texture = texture_ref(model, m.emissiveTexture.index, m.emissiveTexture.texCoord, label,
                                         "emissive", warnings);
        d.normal_map_texture = texture_ref(model, m.normalTexture.index, m.normalTexture.texCoord, label,
                                           "normal map", warnings);
        d.normal_scale = static_cast<float>(m.normalTexture.scale);
        d.occlusion_texture = texture_ref(model, m.occlusionTexture.index, m.occlusionTexture.texCoord, label,
                                          "occlusion", warnings);
        d.occlusion_strength = static_cast<float>(m.occlusionTexture.strength);
        // Other values, including the format's default of OPAQUE, keep the mode that MaterialDesc
        // starts with.
        if (m.alphaMode == "MASK")
            d.alpha_mode = GltfAlphaMode::Mask;
        else if (m.alphaMode == "BLEND")
            d.alpha_mode = GltfAlphaMode::Blend;
        // Copied whatever the alpha mode is; in the format it only has meaning for MASK.
        d.alpha_cutoff = static_cast<float>(m.alphaCutoff);
        d.double_sided = m.doubleSided;
        // The extension's presence alone is the switch, so its contents are not read.
        d.unlit = m.extensions.count("KHR_materials_unlit") != 0;
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace eng::gltf
