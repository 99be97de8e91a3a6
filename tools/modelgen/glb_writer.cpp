/*
 * Builds a whole glTF model in memory and saves it as one binary file. Vertex, skin and animation
 * numbers all go through a single GltfBuffer, and the accessor indices it returns are what
 * primitives, samplers and the skin refer to. Materials and joint nodes are added in rig order, so
 * a rig index becomes a glTF index by a fixed offset at most. The clips are added after the nodes
 * and find their targets by that numbering.
 */
#include "glb_writer.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <tiny_gltf.h>

#include "rig_poses.hpp"

namespace ew::tools {

namespace {

// Packs arrays into buffer 0 of the model. It holds a reference, so the model must outlive it, and
// it has to be made before anything else adds a buffer, because it writes to index 0.
class GltfBuffer {
public:
    explicit GltfBuffer(tinygltf::Model& m) : model_(m) { model_.buffers.emplace_back(); }

    // Gives each array its own view and accessor and returns the accessor's index. `count` is in
    // elements, not in values of T: 10 VEC3 vertices are 30 floats with a count of 10. A target of
    // 0 leaves the view's use undeclared, as for animation data.
    template <typename T>
    int accessor(const std::vector<T>& values, std::size_t count, int type, int component, int target = 0) {
        auto& buf = model_.buffers[0].data;
        // glTF wants data aligned to its component size, and 4 bytes suits both floats and shorts.
        // Nine short indices fill 18 bytes, so two zeros follow and the next array starts at 20.
        while (buf.size() % 4 != 0)
            buf.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buf.size();
        view.byteLength = values.size() * sizeof(T);
        view.target = target;
        const auto* p = reinterpret_cast<const unsigned char*>(values.data());
        buf.insert(buf.end(), p, p + view.byteLength);
        model_.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model_.bufferViews.size() - 1);
        a.componentType = component;
        a.type = type;
        a.count = count;
        model_.accessors.push_back(a);
        return static_cast<int>(model_.accessors.size() - 1);
    }

    int vec3s(const std::vector<glm::vec3>& v, bool bounds) {
        std::vector<float> flat;
        for (const auto& x : v)
            flat.insert(flat.end(), {x.x, x.y, x.z});
        const int i = accessor(flat, v.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                               bounds ? TINYGLTF_TARGET_ARRAY_BUFFER : 0);
        // glTF requires min and max on vertex positions. The list must not be empty here, or the
        // inverted starting values would be written as the bounds.
        if (bounds) {
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& x : v) {
                lo = glm::min(lo, x);
                hi = glm::max(hi, x);
            }
            model_.accessors[static_cast<std::size_t>(i)].minValues = {lo.x, lo.y, lo.z};
            model_.accessors[static_cast<std::size_t>(i)].maxValues = {hi.x, hi.y, hi.z};
        }
        return i;
    }

    // Takes at least one key time, in ascending order: the first and last are stored as the min
    // and max that glTF requires of animation input.
    int times(const std::vector<float>& t) {
        const int i = accessor(t, t.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT);
        model_.accessors[static_cast<std::size_t>(i)].minValues = {t.front()};
        model_.accessors[static_cast<std::size_t>(i)].maxValues = {t.back()};
        return i;
    }

private:
    tinygltf::Model& model_;
};

void add_materials(tinygltf::Model& model, const Rig& rig) {
    for (const auto& m : rig.materials) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.pbrMetallicRoughness.baseColorFactor = {m.colour.r, m.colour.g, m.colour.b, m.colour.a};
        mat.pbrMetallicRoughness.metallicFactor = m.metallic;
        mat.pbrMetallicRoughness.roughnessFactor = m.roughness;
        const float strength = std::max({m.emissive.r, m.emissive.g, m.emissive.b});
        // An emissive of (3, 1.5, 0) becomes a factor of (1, 0.5, 0) with strength 3. At 1 or
        // below the colour is stored as it is and needs no extension.
        if (strength > 0.0f) {
            // The factor stays within 0..1 as the format wants; the strength carries the rest.
            const glm::vec3 unit = strength > 1.0f ? m.emissive / strength : m.emissive;
            mat.emissiveFactor = {unit.r, unit.g, unit.b};
            if (strength > 1.0f) {
                tinygltf::Value::Object s;
                s["emissiveStrength"] = tinygltf::Value(static_cast<double>(strength));
                mat.extensions["KHR_materials_emissive_strength"] = tinygltf::Value(s);
            }
        }
        model.materials.push_back(mat);
    }
    // glTF requires a used extension to be listed at the top level. This test must match the one
    // that attaches the extension above.
    if (std::any_of(rig.materials.begin(), rig.materials.end(), [](const MaterialSpec& m) {
            return std::max({m.emissive.r, m.emissive.g, m.emissive.b}) > 1.0f;
        }))
        model.extensionsUsed.push_back("KHR_materials_emissive_strength");
}

// Samples each clip into keyframes: one rotation channel per joint, plus a translation channel for
// the root. Joint 0 must exist and be the root.
void add_clips(tinygltf::Model& model, GltfBuffer& buffer, const Rig& rig, int first_joint_node) {
    for (const ClipSpec& spec : clip_specs()) {
        tinygltf::Animation anim;
        anim.name = std::string(spec.name);
        std::vector<float> t;
        std::vector<Pose> poses;
        for (int k = 0; k < spec.keys; ++k) {
            // Dividing by keys - 1 puts the last key exactly on the clip's end, so a clip needs at
            // least two keys. Walk has 17 over 1 second, which spaces them 1/16 second apart.
            t.push_back(spec.seconds * static_cast<float>(k) / static_cast<float>(spec.keys - 1));
            poses.push_back(pose_at(rig, spec.clip, t.back()));
        }
        if (spec.loops)
            poses.back() = poses.front(); // bit-equal ends: the loop has no pop
        // One time accessor serves every channel of the clip.
        const int time_accessor = buffer.times(t);
        for (std::size_t j = 0; j < rig.joints.size(); ++j) {
            std::vector<float> q;
            for (const Pose& p : poses) {
                const glm::quat r = glm::normalize(p.rotations[j]);
                // glTF stores quaternions as x, y, z, w, while GLM's constructor takes w first.
                q.insert(q.end(), {r.x, r.y, r.z, r.w});
            }
            tinygltf::AnimationSampler s;
            s.input = time_accessor;
            s.output = buffer.accessor(q, poses.size(), TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
            s.interpolation = "LINEAR";
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel c;
            c.sampler = static_cast<int>(anim.samplers.size() - 1);
            c.target_node = first_joint_node + static_cast<int>(j);
            c.target_path = "rotation";
            anim.channels.push_back(c);
        }
        std::vector<glm::vec3> shifts;
        for (const Pose& p : poses)
            shifts.push_back(rig.joints[0].offset + p.root_shift);
        tinygltf::AnimationSampler s;
        s.input = time_accessor;
        s.output = buffer.vec3s(shifts, false);
        s.interpolation = "LINEAR";
        anim.samplers.push_back(s);
        tinygltf::AnimationChannel c;
        c.sampler = static_cast<int>(anim.samplers.size() - 1);
        c.target_node = first_joint_node;
        c.target_path = "translation";
        anim.channels.push_back(c);
        model.animations.push_back(anim);
    }
}

} // namespace

bool write_enemy_glb(const Rig& rig, const std::filesystem::path& file) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "emberwall modelgen";
    GltfBuffer buffer(model);
    add_materials(model, rig);

    // Nodes: 0 Armature, 1.. the joints in rig order, then the mesh node.
    const int first_joint = 1;
    tinygltf::Node armature;
    armature.name = "Armature";
    model.nodes.push_back(armature);
    for (const Joint& j : rig.joints) {
        tinygltf::Node n;
        n.name = j.name;
        n.translation = {j.offset.x, j.offset.y, j.offset.z};
        model.nodes.push_back(n);
    }
    // Children are linked once all joint nodes exist, so a parent may stand anywhere in the list.
    // Parent 2 is node 3, and a root joint hangs from the Armature.
    for (std::size_t j = 0; j < rig.joints.size(); ++j) {
        const int parent = rig.joints[j].parent;
        const int node = first_joint + static_cast<int>(j);
        if (parent < 0)
            model.nodes[0].children.push_back(node);
        else
            model.nodes[static_cast<std::size_t>(first_joint + parent)].children.push_back(node);
    }

    tinygltf::Mesh mesh;
    mesh.name = rig.name;
    const auto meshes = mesh_rig(rig);
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const MeshData& d = meshes[m];
        // A material without triangles gets no primitive. Primitive numbers can then differ from
        // material numbers, which is why the material is set from m.
        if (d.indices.empty())
            continue;
        std::vector<std::uint16_t> joints;
        std::vector<float> weights;
        for (std::uint16_t j : d.joints) {
            // glTF skinning takes four joints per vertex, so the one real joint is padded with
            // three of weight zero. The numbers index the skin's joint list, not the nodes.
            joints.insert(joints.end(), {j, 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        }
        // Narrowing to 16 bits holds only below 65536 vertices per mesh. The shapes use at most
        // three vertices per triangle, so the 3000-triangle limit in main.cpp keeps a figure
        // within 9000.
        std::vector<std::uint16_t> indices(d.indices.begin(), d.indices.end());
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        p.attributes["POSITION"] = buffer.vec3s(d.positions, true);
        p.attributes["NORMAL"] = buffer.vec3s(d.normals, false);
        p.attributes["JOINTS_0"] =
            buffer.accessor(joints, d.joints.size(), TINYGLTF_TYPE_VEC4,
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TARGET_ARRAY_BUFFER);
        p.attributes["WEIGHTS_0"] =
            buffer.accessor(weights, d.joints.size(), TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                            TINYGLTF_TARGET_ARRAY_BUFFER);
        p.indices =
            buffer.accessor(indices, indices.size(), TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        p.material = static_cast<int>(m);
        mesh.primitives.push_back(p);
    }
    model.meshes.push_back(mesh);

    tinygltf::Node body;
    body.name = rig.name + "_Body";
    body.mesh = 0;
    body.skin = 0;
    // Added after the joints so that their node numbers stay consecutive from first_joint.
    model.nodes.push_back(body);
    model.nodes[0].children.push_back(static_cast<int>(model.nodes.size() - 1));

    std::vector<float> ibm;
    tinygltf::Skin skin;
    skin.name = rig.name + "_Rig";
    for (std::size_t j = 0; j < rig.joints.size(); ++j) {
        skin.joints.push_back(first_joint + static_cast<int>(j));
        // Joints are unrotated at rest, so undoing the bind pose is a plain shift: a joint resting
        // at height 1.2 gets -1.2. GLM and glTF both store matrices by column, so the 16 floats
        // are copied straight across.
        const glm::mat4 inv = glm::translate(glm::mat4(1.0f), -rig.rest_position(static_cast<int>(j)));
        const float* f = &inv[0][0];
        ibm.insert(ibm.end(), f, f + 16);
    }
    skin.skeleton = first_joint;
    skin.inverseBindMatrices =
        buffer.accessor(ibm, rig.joints.size(), TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT);
    model.skins.push_back(skin);

    add_clips(model, buffer, rig, first_joint);

    tinygltf::Scene scene;
    scene.name = rig.name;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    std::error_code ec;
    // The error code keeps this call from throwing; the result returned comes from the writer
    // alone.
    std::filesystem::create_directories(file.parent_path(), ec);
    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, turn off pretty printing and choose the binary form.
    return writer.WriteGltfSceneToFile(&model, file.string(), true, true, false, true);
}

} // namespace ew::tools
