/*
 * Turns the bytes of a glTF or GLB asset into a GltfModel and registers the loader that does so.
 * import_gltf parses with tinygltf, whose file and image callbacks are routed to the load context,
 * then converts nodes, meshes, materials, skins, clips and scenes in turn; the scene step reads
 * the converted nodes, so it has to follow them. Broken structure ends the import with an error,
 * while content that can be left out only adds a warning. Nodes, meshes, skins, clips and images
 * keep their positions from the file, because they refer to each other by index.
 */
#include "eng/scene/gltf_import.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <tiny_gltf.h>

#include "gltf_accessor_read.hpp"
#include "gltf_material_import.hpp"

namespace eng {

// The label uses the zero-based position, not the scene's name, so the first scene is "Scene0"
// even when the file names it.
std::string scene_label(std::uint32_t index) {
    return "Scene" + std::to_string(index);
}
std::string animation_label(std::uint32_t index) {
    return "Animation" + std::to_string(index);
}

namespace {

using ew::err;

// What the file-system callbacks of the parser may touch: files beside the model, inside the
// asset folder.
struct FileAccess {
    // Borrowed, and dereferenced by the callbacks without a null check, so it has to be set before
    // parsing starts.
    LoadContext* ctx = nullptr;
    // Reasons given by join_asset_reference, in the order they came up. If parsing fails,
    // import_gltf reports the first one.
    std::vector<std::string> refused;
};

// Resolves the reference against the model's own path. This callback has no error argument, so the
// reason for a refusal is stored in `refused` and the parser only sees false.
bool file_exists(const std::string& reference, void* user) {
    auto* access = static_cast<FileAccess*>(user);
    auto joined = join_asset_reference(access->ctx->path().path, reference);
    if (!joined.ok()) {
        access->refused.push_back(joined.error());
        return false;
    }
    return access->ctx->asset_file_exists(joined.value());
}

// Hands the path back unchanged, so no home folder or environment variable is expanded. The other
// callbacks do the joining.
std::string expand_path(const std::string& path, void*) {
    return path;
}

// Joins the reference again, because the parser passes the same raw text here as to file_exists.
// Errors are appended to keep what the parser has already written, and `out` is only assigned once
// the read has succeeded.
bool read_whole_file(std::vector<unsigned char>* out, std::string* error, const std::string& reference,
                     void* user) {
    auto* access = static_cast<FileAccess*>(user);
    auto joined = join_asset_reference(access->ctx->path().path, reference);
    if (!joined.ok()) {
        if (error)
            *error += joined.error();
        return false;
    }
    auto bytes = access->ctx->read_asset_file(joined.value());
    if (!bytes.ok()) {
        if (error)
            *error += bytes.error();
        return false;
    }
    *out = std::move(bytes).value();
    return true;
}

// The parser's callback set has a slot for writing. An import only reads, so this one fails every
// call.
bool refuse_write(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    if (error)
        *error += "writing is not allowed";
    return false;
}

// Embedded images are decoded while the file is parsed; images in their own files are left
// for the asset server (their URI is kept), so they load once however many models use them.
struct DecodedImages {
    // Keyed by the image's index in the file. An image that failed to decode has no entry here,
    // only a warning.
    std::map<int, Image> images;
    std::vector<std::string> warnings;
};

// Returns true even when decoding fails, since false would make the parser reject the whole file
// for one bad picture.
bool load_image_data(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                     const unsigned char* bytes, int size, void* user) {
    auto* decoded = static_cast<DecodedImages*>(user);
    if (!image->uri.empty())
        return true;
    // A negative size becomes an empty span; cast directly, -1 would turn into an enormous length.
    auto result =
        decode_image(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(std::max(size, 0))));
    if (result.ok())
        decoded->images.emplace(index, std::move(result).value());
    else
        decoded->warnings.push_back("image " + std::to_string(index) + ": " + result.error());
    return true;
}

// Undoes percent escapes in one pass: in "my%20tex.png" the digits 2 and 0 give 2 * 16 + 0 = 32, a
// space. Incomplete or non-hex escapes such as "%4" or "%zz" are copied as they stand, and decoded
// output is not decoded again.
std::string url_decoded(const std::string& uri) {
    std::string out;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        // The length test has to come first, as it keeps both digit reads inside the string. For
        // "%20" alone, 0 + 2 < 3 holds and the last digit is read at index 2.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            out += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            // Skips the two digits; the loop's own increment steps past the percent sign.
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// tinygltf marks an absent index with -1, so negative values count as out of range. With a size of
// 0 no index passes.
bool in_range(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A 16-value matrix takes precedence and is split into translation, rotation and scale. Otherwise
// each part is read on its own, and a part without the expected number of values keeps the default
// from NodeTransform.
NodeTransform transform_of(const tinygltf::Node& n) {
    NodeTransform t;
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // Both the file and glm store matrices column by column, so value 13 lands in m[3][1], the
        // y translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c * 4 + r)]);
        t.translation = glm::vec3(m[3]);
        glm::vec3 cols[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
        // Each scale is the length of its column: (0, 2, 0) gives 2 and leaves the unit axis (0,
        // 1, 0) for the rotation.
        t.scale = glm::vec3(glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2]));
        // A negative triple product means the matrix mirrors, which a quaternion cannot express,
        // so the flip moves into the x scale. With columns (-1,0,0), (0,1,0), (0,0,1) the product
        // is -1, scale.x becomes -1, and dividing by it below leaves the identity rotation.
        if (glm::dot(glm::cross(cols[0], cols[1]), cols[2]) < 0.0f)
            t.scale.x = -t.scale.x;
        glm::mat3 r;
        // Dividing by the signed scale takes the mirror out of the axes. A column of length zero
        // is set to zero instead of being divided by zero.
        for (int c = 0; c < 3; ++c)
            r[c] = t.scale[c] != 0.0f ? cols[c] / t.scale[c] : glm::vec3(0.0f);
        t.rotation = glm::normalize(glm::quat_cast(r));
        return t;
    }
    if (n.translation.size() == 3)
        t.translation = glm::vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                  static_cast<float>(n.translation[2]));
    if (n.rotation.size() == 4) {
        // The file stores x, y, z, w but glm's constructor takes w first, hence index 3 in front.
        glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                    static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        // Rotations are brought to unit length. A zero quaternion has no direction, so it becomes
        // the identity.
        float len = glm::length(q);
        t.rotation = len > 0.0f ? q / len : glm::quat(1, 0, 0, 0);
    }
    if (n.scale.size() == 3)
        t.scale = glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                            static_cast<float>(n.scale[2]));
    return t;
}

// Converts the nodes in file order and proves that they form a forest. Later code may follow
// `children` without range checks and without meeting a node twice.
ew::Result<std::vector<GltfNode>, std::string> import_nodes(const tinygltf::Model& model) {
    std::vector<GltfNode> nodes(model.nodes.size());
    // The parent found so far for each node, or -1. It serves both the single-parent test and the
    // cycle walk.
    std::vector<int> parent(model.nodes.size(), -1);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const auto& n = model.nodes[i];
        GltfNode& out = nodes[i];
        out.name = n.name;
        out.transform = transform_of(n);
        if (n.mesh >= 0) {
            if (!in_range(n.mesh, model.meshes.size()))
                return err("node " + std::to_string(i) + " names a missing mesh");
            out.mesh = static_cast<std::uint32_t>(n.mesh);
        }
        if (n.skin >= 0) {
            if (!in_range(n.skin, model.skins.size()))
                return err("node " + std::to_string(i) + " names a missing skin");
            out.skin = static_cast<std::uint32_t>(n.skin);
        }
        for (int c : n.children) {
            if (!in_range(c, model.nodes.size()))
                return err("node " + std::to_string(i) + " has a missing child");
            // Tested before the entry is written, so a child listed twice by the same node is
            // refused as well. A node that is its own child is caught here too.
            if (parent[static_cast<std::size_t>(c)] >= 0 || static_cast<std::size_t>(c) == i)
                return err("node " + std::to_string(c) + " has more than one parent");
            parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
            out.children.push_back(static_cast<std::uint32_t>(c));
        }
    }
    // With one parent each, a cycle is a chain of parents that never reaches a root.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A chain without a cycle has fewer parent steps than there are nodes. If nodes 0 and 1
        // are each other's parent, the third step exceeds 2 and the import stops instead of
        // looping forever.
        std::size_t steps = 0;
        for (int p = parent[i]; p >= 0; p = parent[static_cast<std::size_t>(p)])
            if (++steps > nodes.size())
                return err("the node hierarchy has a cycle");
    }
    return nodes;
}

// Regroups flat values into vectors of N parts and uses `fill` for parts the data lacks: colour
// (0.2, 0.4, 0.6) with a fill of 1 gets 1 as its fourth part. `components` must not be zero, and
// values short of a full element at the end are dropped.
template <typename V, int N>
std::vector<V> to_vectors(const std::vector<float>& flat, int components, float fill) {
    std::vector<V> out(flat.size() / static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < N; ++c)
            out[i][c] = c < components
                            ? flat[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)]
                            : fill;
    return out;
}

// Reads one primitive, which must already be known to be a triangle list. `where` prefixes each
// error so that the user can find the mesh and primitive in question.
ew::Result<MeshPrimitive, std::string>
import_primitive(const tinygltf::Model& model, const tinygltf::Primitive& p, const std::string& where) {
    MeshPrimitive out;
    // Returns -1 for an absent attribute, matching the parser's own mark for a missing index.
    auto attribute = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    int position = attribute("POSITION");
    if (position < 0)
        return err(where + " has no positions");
    int comps = 0;
    auto positions = gltf::read_floats(model, position, {3}, &comps);
    if (!positions.ok())
        return err(where + ": " + positions.error());
    out.positions = to_vectors<glm::vec3, 3>(positions.value(), 3, 0.0f);
    // Positions set the vertex count; the other attributes and the indices are checked against it.
    const std::size_t count = out.positions.size();

    // An absent attribute is a success that leaves `target` empty, so empty means "not given". The
    // vector type is deduced from `target`, and a count that differs from the positions is an
    // error.
    auto optional_floats = [&](const char* name, std::vector<int> allowed, auto& target,
                               float fill) -> ew::Result<ew::Unit, std::string> {
        int index = attribute(name);
        if (index < 0)
            return ew::Unit{};
        int c = 0;
        auto values = gltf::read_floats(model, index, std::move(allowed), &c);
        if (!values.ok())
            return err(where + " " + name + ": " + values.error());
        using V = typename std::decay_t<decltype(target)>::value_type;
        target = to_vectors<V, V::length()>(values.value(), c, fill);
        if (target.size() != count)
            return err(where + " " + name + " does not have one value per position");
        return ew::Unit{};
    };
    // All five reads run before the loop starts, and the first failure in this order is the one
    // reported. The fill of 1 for COLOR_0 gives colours without alpha full opacity.
    for (auto r : {optional_floats("NORMAL", {3}, out.normals, 0.0f),
                   optional_floats("TEXCOORD_0", {2}, out.uv0, 0.0f),
                   optional_floats("COLOR_0", {3, 4}, out.colors, 1.0f),
                   optional_floats("TANGENT", {4}, out.tangents, 0.0f),
                   optional_floats("WEIGHTS_0", {4}, out.weights, 0.0f)})
        if (!r.ok())
            return err(r.error());

    // The values come back flat, four per vertex, so vertex 2 owns entries 8 to 11.
    if (int joints = attribute("JOINTS_0"); joints >= 0) {
        auto values = gltf::read_uints(model, joints, 4);
        if (!values.ok())
            return err(where + " JOINTS_0: " + values.error());
        if (values.value().size() != count * 4)
            return err(where + " JOINTS_0 does not have one value per position");
        out.joints.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c) {
                std::uint32_t j = values.value()[i * 4 + static_cast<std::size_t>(c)];
                // Slots are stored in 16 bits; without this test 65536 would silently wrap to slot
                // 0.
                if (j > 0xFFFF)
                    return err(where + " JOINTS_0 has a joint slot beyond 65535");
                out.joints[i][c] = static_cast<std::uint16_t>(j);
            }
    }

    // A primitive without indices gets 0, 1, 2 and so on, so later code can treat every primitive
    // as indexed.
    if (p.indices >= 0) {
        auto indices = gltf::read_uints(model, p.indices, 1);
        if (!indices.ok())
            return err(where + " indices: " + indices.error());
        out.indices = std::move(indices).value();
    } else {
        out.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            out.indices[i] = static_cast<std::uint32_t>(i);
    }
    // Runs before the list is trimmed, so a bad index among the leftovers also fails the import.
    for (auto i : out.indices)
        if (i >= count)
            return err(where + " has an index past its last vertex");
    // Drops an incomplete last triangle: 8 indices leave a remainder of 2 and are cut to 6.
    out.indices.resize(out.indices.size() - out.indices.size() % 3);
    // A material out of range is not an error here; the field keeps its initial value, and
    // import_meshes has already added the warning.
    if (p.material >= 0 && in_range(p.material, model.materials.size()))
        out.material = static_cast<std::uint32_t>(p.material);
    return out;
}

// A mesh is kept even when all its primitives were skipped, since nodes refer to meshes by
// position.
ew::Result<std::vector<GltfMesh>, std::string> import_meshes(const tinygltf::Model& model,
                                                             std::vector<std::string>& warnings) {
    std::vector<GltfMesh> meshes;
    for (std::size_t m = 0; m < model.meshes.size(); ++m) {
        const auto& mesh = model.meshes[m];
        GltfMesh out;
        out.name = mesh.name;
        for (std::size_t i = 0; i < mesh.primitives.size(); ++i) {
            const auto& p = mesh.primitives[i];
            std::string where = "mesh " + std::to_string(m) + " primitive " + std::to_string(i);
            // -1 is the parser's value for an unset mode, and the format's default is a triangle
            // list, so both pass.
            if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
                warnings.push_back(where + " is not a triangle list; it is left out");
                continue;
            }
            if (p.material >= 0 && !in_range(p.material, model.materials.size()))
                warnings.push_back(where + " names a missing material; it gets the default one");
            auto prim = import_primitive(model, p, where);
            if (!prim.ok())
                return err(std::move(prim).error());
            out.primitives.push_back(std::move(prim).value());
        }
        meshes.push_back(std::move(out));
    }
    return meshes;
}

// Keeps joints in file order, because the matrices are matched to them by position. Each joint
// ends up with exactly one matrix.
ew::Result<std::vector<SkinData>, std::string> import_skins(const tinygltf::Model& model) {
    std::vector<SkinData> skins;
    for (std::size_t s = 0; s < model.skins.size(); ++s) {
        const auto& skin = model.skins[s];
        SkinData out;
        out.name = skin.name;
        for (int j : skin.joints) {
            if (!in_range(j, model.nodes.size()))
                return err("skin " + std::to_string(s) + " names a missing joint node");
            out.joints.push_back(static_cast<std::uint32_t>(j));
        }
        // Identity is what the format prescribes when a skin gives no matrices, and filling it in
        // first keeps both lists the same length.
        out.inverse_bind_matrices.assign(out.joints.size(), glm::mat4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            auto values = gltf::read_floats(model, skin.inverseBindMatrices, {16}, nullptr);
            if (!values.ok())
                return err("skin " + std::to_string(s) + ": " + values.error());
            // Surplus matrices are tolerated and ignored; too few would make the copy below read
            // past the end. Two joints need at least 32 floats.
            if (values.value().size() < out.joints.size() * 16)
                return err("skin " + std::to_string(s) + " has fewer inverse bind matrices than joints");
            // Column order again: for joint 1, column 3, row 0 the source is 16 + 12 = 28, the x
            // translation of its matrix.
            for (std::size_t j = 0; j < out.joints.size(); ++j)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        out.inverse_bind_matrices[j][c][r] =
                            values.value()[j * 16 + static_cast<std::size_t>(c * 4 + r)];
        }
        skins.push_back(std::move(out));
    }
    return skins;
}

// A clip stays in the list even if all its channels were left out, so clip numbers and labels
// still match the file.
ew::Result<std::vector<AnimationClip>, std::string> import_clips(const tinygltf::Model& model,
                                                                 std::vector<std::string>& warnings) {
    std::vector<AnimationClip> clips;
    for (std::size_t a = 0; a < model.animations.size(); ++a) {
        const auto& anim = model.animations[a];
        AnimationClip clip;
        clip.name = anim.name;
        for (std::size_t c = 0; c < anim.channels.size(); ++c) {
            const auto& ch = anim.channels[c];
            std::string where = "animation " + std::to_string(a) + " channel " + std::to_string(c);
            AnimationChannel out;
            if (ch.target_path == "translation")
                out.property = ChannelProperty::Translation;
            else if (ch.target_path == "rotation")
                out.property = ChannelProperty::Rotation;
            else if (ch.target_path == "scale")
                out.property = ChannelProperty::Scale;
            else {
                // Skipping comes before the node and sampler checks, so an unsupported channel
                // cannot fail the import through them.
                warnings.push_back(where + " animates \"" + ch.target_path +
                                   "\", which is not supported; left out");
                continue;
            }
            if (!in_range(ch.target_node, model.nodes.size()))
                return err(where + " aims at a missing node");
            if (!in_range(ch.sampler, anim.samplers.size()))
                return err(where + " names a missing sampler");
            out.target = static_cast<std::uint32_t>(ch.target_node);
            const auto& sampler = anim.samplers[static_cast<std::size_t>(ch.sampler)];
            // Any other text, including the format's default of LINEAR, keeps the mode that
            // AnimationChannel starts with.
            if (sampler.interpolation == "STEP")
                out.interpolation = Interpolation::Step;
            else if (sampler.interpolation == "CUBICSPLINE")
                out.interpolation = Interpolation::CubicSpline;
            auto times = gltf::read_floats(model, sampler.input, {1}, nullptr);
            if (!times.ok())
                return err(where + " times: " + times.error());
            out.times = std::move(times).value();
            // The finite test is needed on its own because comparisons with NaN are false and
            // would let it through. Equal neighbours are accepted: 0, 0.5, 0.5 passes, 0.5, 0.4
            // does not.
            for (std::size_t i = 0; i < out.times.size(); ++i)
                if (!std::isfinite(out.times[i]) || (i > 0 && out.times[i] < out.times[i - 1]))
                    return err(where + " has key times that are not ascending");
            int comps = 0;
            int want = out.property == ChannelProperty::Rotation ? 4 : 3;
            auto values = gltf::read_floats(model, sampler.output, {want}, &comps);
            if (!values.ok())
                return err(where + " values: " + values.error());
            // All properties share vec4 storage; translation and scale have three parts and get 0
            // in the fourth.
            out.values = to_vectors<glm::vec4, 4>(values.value(), comps, 0.0f);
            // A cubic spline stores an in-tangent, a value and an out-tangent per key, so 4 keys
            // need 12 values; the other modes need 4.
            std::size_t per_key = out.interpolation == Interpolation::CubicSpline ? 3 : 1;
            if (out.values.size() != out.times.size() * per_key)
                return err(where + " does not have " + (per_key == 3 ? "three values" : "one value") +
                           " per key");
            clip.channels.push_back(std::move(out));
        }
        clip.duration = clip_duration(clip.channels);
        clips.push_back(std::move(clip));
    }
    return clips;
}

// Takes the converted nodes rather than the raw ones, as the fallback depends on their checked
// child lists. A file with neither scenes nor nodes gives an empty list.
ew::Result<std::vector<GltfScene>, std::string> import_scenes(const tinygltf::Model& model,
                                                              const std::vector<GltfNode>& nodes) {
    std::vector<GltfScene> scenes;
    for (std::size_t s = 0; s < model.scenes.size(); ++s) {
        GltfScene out;
        out.name = model.scenes[s].name;
        for (int n : model.scenes[s].nodes) {
            if (!in_range(n, nodes.size()))
                return err("scene " + std::to_string(s) + " names a missing node");
            out.roots.push_back(static_cast<std::uint32_t>(n));
        }
        scenes.push_back(std::move(out));
    }
    if (scenes.empty() && !nodes.empty()) {
        // A file without scenes shows all of its top-level nodes.
        std::vector<bool> is_child(nodes.size(), false);
        // Child indices were range-checked by import_nodes, so they can index the flags directly.
        for (const auto& n : nodes)
            for (auto c : n.children)
                is_child[c] = true;
        GltfScene all;
        // If node 0 has child 1 and node 2 stands alone, the roots are 0 and 2.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!is_child[i])
                all.roots.push_back(static_cast<std::uint32_t>(i));
        scenes.push_back(std::move(all));
    }
    return scenes;
}

} // namespace

// Runs the whole import for one asset. The first failing step returns its error, and no partial
// model is handed out.
ew::Result<GltfModel, std::string> import_gltf(LoadContext& ctx) {
    const auto& bytes = ctx.bytes();
    // The parser takes the length as an unsigned int, so a larger size would be cut short by the
    // casts below.
    if (bytes.size() > 0xFFFFFFFFu)
        return err(std::string("the file is too large"));
    // The parser holds raw pointers to `access` and `decoded`, so both have to outlive the load
    // calls.
    FileAccess access{&ctx, {}};
    DecodedImages decoded;
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks(
        tinygltf::FsCallbacks{file_exists, expand_path, read_whole_file, refuse_write, &access});
    parser.SetImageLoader(load_image_data, &decoded);
    tinygltf::Model model;
    std::string error, warning;
    // The container is recognised by its first four bytes, not by the file extension. The size
    // test guards the reads on very short files.
    bool binary =
        bytes.size() >= 4 && bytes[0] == 'g' && bytes[1] == 'l' && bytes[2] == 'T' && bytes[3] == 'F';
    bool ok = binary ? parser.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                                   static_cast<unsigned int>(bytes.size()), "")
                     : parser.LoadASCIIFromString(&model, &error, &warning,
                                                  reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<unsigned int>(bytes.size()), "");
    if (!ok) {
        // A refused reference explains the failure better than the parser's "file not found".
        if (!access.refused.empty())
            return err(access.refused.front());
        // Parser messages can end in line breaks, which are trimmed; if nothing remains, a general
        // message takes their place.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return err(error.empty() ? std::string("the file is not valid glTF") : error);
    }
    // Passed on right away, so they are reported even if a later step fails. Those in `warnings`
    // below go out only after every step has succeeded.
    for (auto& w : decoded.warnings)
        ctx.warn(w);

    GltfModel out;
    std::vector<std::string> warnings;
    auto nodes = import_nodes(model);
    if (!nodes.ok())
        return err(std::move(nodes).error());
    out.nodes = std::move(nodes).value();
    auto meshes = import_meshes(model, warnings);
    if (!meshes.ok())
        return err(std::move(meshes).error());
    out.meshes = std::move(meshes).value();
    out.materials = gltf::import_materials(model, warnings);
    auto skins = import_skins(model);
    if (!skins.ok())
        return err(std::move(skins).error());
    out.skins = std::move(skins).value();
    auto clips = import_clips(model, warnings);
    if (!clips.ok())
        return err(std::move(clips).error());
    out.clips = std::move(clips).value();
    auto scenes = import_scenes(model, out.nodes);
    if (!scenes.ok())
        return err(std::move(scenes).error());
    out.scenes = std::move(scenes).value();
    // An absent default scene is -1 and falls back to scene 0, as does an index past the end.
    out.default_scene =
        in_range(model.defaultScene, out.scenes.size()) ? static_cast<std::uint32_t>(model.defaultScene) : 0;

    // Adds one entry per image even when neither source is available, since texture references
    // hold positions in this list.
    for (std::size_t i = 0; i < model.images.size(); ++i) {
        GltfImage image;
        const auto& uri = model.images[i].uri;
        if (!uri.empty()) {
            // Escapes are decoded before joining, so the path check sees the real characters:
            // "%2e%2e" is judged as "..".
            auto joined = join_asset_reference(ctx.path().path, url_decoded(uri));
            if (joined.ok())
                image.external = ctx.load_dependency<Image>(joined.value());
            else
                warnings.push_back("image " + std::to_string(i) + ": " + joined.error());
        } else if (auto it = decoded.images.find(static_cast<int>(i)); it != decoded.images.end()) {
            image.embedded = std::move(it->second);
        }
        out.images.push_back(std::move(image));
    }
    for (auto& w : warnings)
        ctx.warn(std::move(w));
    return out;
}

// Labelled assets are added only after a successful import, under the zero-based labels made by
// scene_label and animation_label.
void register_gltf_loader(AssetServer& server) {
    server.register_loader<GltfModel>(
        {"gltf", "glb"}, [](LoadContext& ctx) -> ew::Result<GltfModel, std::string> {
            auto model = import_gltf(ctx);
            if (!model.ok())
                return model;
            // A scene asset is just a handle to this model plus an index, so the scene's data
            // stays in the model.
            for (std::uint32_t i = 0; i < model.value().scenes.size(); ++i)
                ctx.add_labeled(scene_label(i), SceneAsset{Handle<GltfModel>{ctx.id()}, i});
            for (std::uint32_t i = 0; i < model.value().clips.size(); ++i)
                ctx.add_labeled(animation_label(i), model.value().clips[i]);
            return model;
        });
}

} // namespace eng
