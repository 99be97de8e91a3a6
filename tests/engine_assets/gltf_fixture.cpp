/*
 * Builds a small glTF model in memory and writes it to disk in one of three forms. Builder packs
 * all binary data into a single buffer and gives back indices, since glTF parts refer to one
 * another by position. write_skinned_fixture adds meshes, images and materials, then nodes, then
 * the skin, clips and scene that refer to those nodes, and lastly saves the result. The nodes must
 * have their final order before the skin and the clips are made, or these would point at the wrong
 * joints. The import tests compare against exact numbers from here, so a changed value has to
 * change there too.
 */
#include "gltf_fixture.hpp"

#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include "test_files.hpp"

namespace eng::test {

namespace {

// Methods append to the model and return the new entry's index where there is one to return. An
// index stays valid as the vectors grow, whereas a reference to an element may dangle after the
// next append of the same kind.
struct Builder {
    tinygltf::Model model;

    // view writes to buffer 0 without a check, so the buffer has to exist from the start.
    Builder() { model.buffers.emplace_back(); }

    // Copies the bytes to the end of buffer 0 and records where they lie. The start is padded to a
    // multiple of four, because glTF wants data aligned to its component size: after 5 bytes,
    // three zeros follow and the view begins at 8. The padding lies before byteOffset and is not
    // part of byteLength.
    int view(const void* data, std::size_t bytes) {
        auto& buf = model.buffers[0].data;
        while (buf.size() % 4 != 0)
            buf.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        model.bufferViews.push_back(v);
        return static_cast<int>(model.bufferViews.size() - 1);
    }

    // values is a flat list of single components, and count is the number of whole elements: 48
    // floats with 3 components give 16 vertices. T, component_type, type and components must
    // agree, as nothing here compares them.
    template <typename T>
    int accessor(const std::vector<T>& values, int components, int type, int component_type,
                 std::size_t count_divisor = 1) {
        tinygltf::Accessor a;
        a.bufferView = view(values.data(), values.size() * sizeof(T));
        a.componentType = component_type;
        a.type = type;
        a.count = values.size() / static_cast<std::size_t>(components) / count_divisor;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size() - 1);
    }

    int floats(const std::vector<float>& v, int components, int type) {
        int index = accessor(v, components, type, TINYGLTF_COMPONENT_TYPE_FLOAT);
        if (type == TINYGLTF_TYPE_VEC3 && components == 3) {
            // Positions need their bounds in the file.
            auto& a = model.accessors[static_cast<std::size_t>(index)];
            // The extremes start far beyond the fixture's values, so the first vertex replaces
            // them. i % 3 picks the axis, because the list runs x, y, z, x and so on. Normals are
            // VEC3 as well and receive bounds the same way.
            a.minValues = {1e9, 1e9, 1e9};
            a.maxValues = {-1e9, -1e9, -1e9};
            for (std::size_t i = 0; i < v.size(); ++i) {
                a.minValues[i % 3] = std::min(a.minValues[i % 3], double(v[i]));
                a.maxValues[i % 3] = std::max(a.maxValues[i % 3], double(v[i]));
            }
        }
        return index;
    }

    // children must hold indices of existing or later nodes. A zero translation is left out of the
    // node, which glTF reads as zero, so the fixture also covers nodes without that property.
    int node(const char* name, glm::vec3 translation, std::vector<int> children = {}) {
        tinygltf::Node n;
        n.name = name;
        if (translation != glm::vec3(0.0f))
            n.translation = {translation.x, translation.y, translation.z};
        n.children = std::move(children);
        model.nodes.push_back(n);
        return static_cast<int>(model.nodes.size() - 1);
    }

    // Adds a sampler and a channel that points to it by its index within this same clip. times
    // must be non-empty and ascending, since its first and last entries become the bounds glTF
    // requires for key times. A cubic spline has three values per key, so two keys need 18 floats,
    // which give a count of 6.
    void channel(tinygltf::Animation& anim, int node, const char* path, const char* interpolation,
                 const std::vector<float>& times, const std::vector<float>& values, int type) {
        tinygltf::AnimationSampler s;
        s.input = floats(times, 1, TINYGLTF_TYPE_SCALAR);
        // This reference is good until the accessor call for the output, which appends to the same
        // vector and may move its elements.
        auto& in = model.accessors[static_cast<std::size_t>(s.input)];
        in.minValues = {times.front()};
        in.maxValues = {times.back()};
        s.output = accessor(values, type == TINYGLTF_TYPE_VEC4 ? 4 : 3, type, TINYGLTF_COMPONENT_TYPE_FLOAT);
        s.interpolation = interpolation;
        anim.samplers.push_back(s);
        tinygltf::AnimationChannel c;
        c.sampler = static_cast<int>(anim.samplers.size() - 1);
        c.target_node = node;
        c.target_path = path;
        anim.channels.push_back(c);
    }
};

// glTF stores a rotation as x, y, z, w, while the glm constructor used by the callers takes w
// first: glm::quat(1, 0, 0, 0) becomes 0, 0, 0, 1.
std::vector<float> quat_values(std::initializer_list<glm::quat> qs) {
    std::vector<float> v;
    for (const auto& q : qs)
        v.insert(v.end(), {q.x, q.y, q.z, q.w});
    return v;
}

// Image callback that writes no file and reports false. The hat texture is written at the end of
// write_skinned_fixture, when the caller wants it.
bool keep_uri(const std::string*, const std::string*, const tinygltf::Image*, bool, std::string*, void*) {
    return false;
}

} // namespace

// The ASSERT near the end needs a void function and returns from this one alone, so a caller
// carries on after a failed write.
void write_skinned_fixture(const std::filesystem::path& file, GltfForm form, bool with_hat_texture) {
    Builder b;
    b.model.asset.version = "2.0";
    b.model.asset.generator = "emberwall test fixture";

    // Column: 4 rings × 4 corners; ring r at height r, bound to joint min(r, 2).
    std::vector<float> positions, normals, uvs, weights;
    std::vector<std::uint16_t> joints;
    const float h = 0.25f;
    const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Vertex r × 4 + c is corner c of ring r. Vertex 15 is ring 3, corner 3: position
            // (-0.25, 3, 0.25), bound to joint 2 because min(3, 2) = 2.
            positions.insert(positions.end(), {corners[c][0], float(r), corners[c][1]});
            glm::vec3 n = glm::normalize(glm::vec3(corners[c][0], 0.0f, corners[c][1]));
            normals.insert(normals.end(), {n.x, n.y, n.z});
            uvs.insert(uvs.end(), {float(c) / 3.0f, float(r) / 3.0f});
            joints.insert(joints.end(), {std::uint16_t(std::min(r, 2)), 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        }
    std::vector<std::uint16_t> indices;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // Two triangles for the side between rings r and r + 1. The modulo joins the last
            // corner to the first: r = 0, c = 3 gives a = 3, bb = 0, d = 7, e = 4, hence 3 0 4 and
            // 3 4 7. Three bands of four sides make 72 indices.
            auto a = std::uint16_t(r * 4 + c), bb = std::uint16_t(r * 4 + (c + 1) % 4);
            auto d = std::uint16_t(a + 4), e = std::uint16_t(bb + 4);
            indices.insert(indices.end(), {a, bb, e, a, e, d});
        }
    tinygltf::Primitive body;
    body.mode = TINYGLTF_MODE_TRIANGLES;
    body.attributes["POSITION"] = b.floats(positions, 3, TINYGLTF_TYPE_VEC3);
    body.attributes["NORMAL"] = b.floats(normals, 3, TINYGLTF_TYPE_VEC3);
    body.attributes["TEXCOORD_0"] = b.floats(uvs, 2, TINYGLTF_TYPE_VEC2);
    body.attributes["JOINTS_0"] =
        b.accessor(joints, 4, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    body.attributes["WEIGHTS_0"] = b.floats(weights, 4, TINYGLTF_TYPE_VEC4);
    body.indices = b.accessor(indices, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    // Refers to a material that is added further down, so the order of {skin, cloth} there must
    // match the numbers used here and for the hat.
    body.material = 0;
    tinygltf::Mesh body_mesh;
    body_mesh.name = "BodyMesh";
    body_mesh.primitives.push_back(body);
    b.model.meshes.push_back(body_mesh);

    // Hat: one quad above the head, in the Head joint's space.
    std::vector<float> hat_positions = {-0.4f, 0.6f, -0.4f, 0.4f,  0.6f, -0.4f,
                                        0.4f,  0.6f, 0.4f,  -0.4f, 0.6f, 0.4f};
    // 32-bit indices, unlike the 16-bit ones of the body, so an importer has to read both widths.
    std::vector<std::uint32_t> hat_indices = {0, 1, 2, 0, 2, 3};
    tinygltf::Primitive hat;
    hat.mode = TINYGLTF_MODE_TRIANGLES;
    hat.attributes["POSITION"] = b.floats(hat_positions, 3, TINYGLTF_TYPE_VEC3);
    hat.indices = b.accessor(hat_indices, 1, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    hat.material = 1;
    tinygltf::Mesh hat_mesh;
    hat_mesh.name = "HatMesh";
    hat_mesh.primitives.push_back(hat);
    b.model.meshes.push_back(hat_mesh);

    // Images: 0 embedded in the buffer, 1 a file beside the model.
    auto png = png_bytes(2, 2);
    tinygltf::Image embedded;
    embedded.name = "skin";
    // The complete png file goes into the shared buffer. With no file name to go by, glTF requires
    // the mimeType.
    embedded.bufferView = b.view(png.data(), png.size());
    embedded.mimeType = "image/png";
    b.model.images.push_back(embedded);
    tinygltf::Image external;
    external.uri = "tex/hat.png";
    b.model.images.push_back(external);
    tinygltf::Sampler nearest_clamp;
    nearest_clamp.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    nearest_clamp.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    // The two directions wrap differently, so an importer that swaps them is noticed.
    nearest_clamp.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    nearest_clamp.wrapT = TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT;
    b.model.samplers.push_back(nearest_clamp);
    tinygltf::Texture t0;
    t0.source = 0;
    t0.sampler = 0;
    tinygltf::Texture t1;
    // No sampler is set here, which leaves the glTF default of repeating in both directions.
    t1.source = 1;
    b.model.textures = {t0, t1};

    tinygltf::Material skin;
    skin.name = "Skin";
    skin.pbrMetallicRoughness.baseColorFactor = {0.8, 0.3, 0.2, 1.0};
    skin.pbrMetallicRoughness.baseColorTexture.index = 0;
    skin.pbrMetallicRoughness.metallicFactor = 0.0;
    skin.pbrMetallicRoughness.roughnessFactor = 0.6;
    skin.emissiveFactor = {0.5, 0.25, 0.0};
    tinygltf::Value::Object strength;
    // The importer is expected to multiply this into the emissive factor: (0.5, 0.25, 0) × 4 = (2,
    // 1, 0). glTF also wants the extension's name listed in extensionsUsed.
    strength["emissiveStrength"] = tinygltf::Value(4.0);
    skin.extensions["KHR_materials_emissive_strength"] = tinygltf::Value(strength);
    b.model.extensionsUsed.push_back("KHR_materials_emissive_strength");
    tinygltf::Material cloth;
    cloth.name = "Cloth";
    cloth.alphaMode = "BLEND";
    cloth.doubleSided = true;
    cloth.pbrMetallicRoughness.baseColorTexture.index = 1;
    cloth.normalTexture.index = 0;
    cloth.normalTexture.scale = 0.5;
    b.model.materials = {skin, cloth};

    // The first numbering is hips 0, spine 1, head 2, body 3, hat 4, armature 5. Armature comes
    // last because its child list needs the indices of the others.
    int hips = b.node("Hips", {0, 0, 0});
    int spine = b.node("Spine", {0, 1, 0});
    int head = b.node("Head", {0, 1, 0});
    int body_node = b.node("Body", {0, 0, 0});
    int hat_node = b.node("Hat", {0, 0, 0});
    int armature = b.node("Armature", {0, 0, 0}, {hips, body_node});
    b.model.nodes[static_cast<std::size_t>(hips)].children = {spine};
    b.model.nodes[static_cast<std::size_t>(spine)].children = {head};
    b.model.nodes[static_cast<std::size_t>(head)].children = {hat_node};
    b.model.nodes[static_cast<std::size_t>(body_node)].mesh = 0;
    b.model.nodes[static_cast<std::size_t>(body_node)].skin = 0;
    b.model.nodes[static_cast<std::size_t>(hat_node)].mesh = 1;
    // Keep the documented node order: move Armature to the front by rebuilding the indices.
    {
        // order lists old indices in their new places, and remap is its inverse: old 5 becomes 0
        // and old 0 becomes 1. Child lists are translated too, so Armature's {0, 3} turns into {1,
        // 4}.
        std::vector<int> order = {armature, hips, spine, head, body_node, hat_node};
        std::vector<int> remap(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            remap[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        std::vector<tinygltf::Node> nodes;
        for (int old : order) {
            auto n = b.model.nodes[static_cast<std::size_t>(old)];
            for (auto& c : n.children)
                c = remap[static_cast<std::size_t>(c)];
            nodes.push_back(n);
        }
        b.model.nodes = nodes;
        // The skin and the clips below use these three. body_node, hat_node and armature keep
        // their old numbers and must not be used as indices from here on.
        hips = 1, spine = 2, head = 3;
    }

    std::vector<float> ibm;
    for (int j = 0; j < 3; ++j) {
        glm::mat4 m(1.0f);
        // m[3] is the last column, since glm is column-major like glTF. Joint j rests at height j,
        // so its inverse bind moves down by j: joint 2 has (0, -2, 0, 1).
        m[3] = glm::vec4(0.0f, -float(j), 0.0f, 1.0f);
        const float* p = &m[0][0];
        ibm.insert(ibm.end(), p, p + 16);
    }
    tinygltf::Skin skin_data;
    skin_data.name = "Rig";
    skin_data.joints = {hips, spine, head};
    skin_data.inverseBindMatrices = b.accessor(ibm, 16, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT);
    skin_data.skeleton = hips;
    b.model.skins.push_back(skin_data);

    tinygltf::Animation bend;
    bend.name = "Bend";
    b.channel(bend, spine, "rotation", "LINEAR", {0.0f, 1.0f},
              quat_values({glm::quat(1, 0, 0, 0), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))}),
              TINYGLTF_TYPE_VEC4);
    b.channel(bend, hips, "translation", "LINEAR", {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0}, TINYGLTF_TYPE_VEC3);
    tinygltf::Animation nod;
    nod.name = "Nod";
    b.channel(nod, head, "rotation", "STEP", {0.0f, 0.5f},
              quat_values({glm::quat(1, 0, 0, 0), glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0))}),
              TINYGLTF_TYPE_VEC4);
    // Cubic triplets (in-tangent, value, out-tangent) per key.
    b.channel(nod, hips, "translation", "CUBICSPLINE", {0.0f, 2.0f},
              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}, TINYGLTF_TYPE_VEC3);
    b.model.animations = {bend, nod};

    tinygltf::Scene scene;
    scene.name = "Main";
    scene.nodes = {0};
    b.model.scenes.push_back(scene);
    b.model.defaultScene = 0;

    std::filesystem::create_directories(file.parent_path());
    if (form == GltfForm::SeparateFile)
        b.model.buffers[0].uri = file.stem().string() + ".bin";
    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(keep_uri, nullptr);
    // The flags in order: do not embed images, embed the buffer unless it gets its own file,
    // indent the JSON, and write a binary file for GltfForm::Binary.
    bool ok = writer.WriteGltfSceneToFile(&b.model, file.string(), false, form != GltfForm::SeparateFile,
                                          true, form == GltfForm::Binary);
    ASSERT_TRUE(ok) << "could not write " << file;
    if (with_hat_texture)
        write_file(file.parent_path() / "tex/hat.png", png_bytes(4, 4));
}

} // namespace eng::test
