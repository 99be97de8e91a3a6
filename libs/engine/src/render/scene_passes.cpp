/*
 * Turns a scene and a camera into GL draws. prepare_frame decides what is drawn: it fits the
 * shadow cascades, picks mesh levels, culls, sorts instances into lists by how they are shaded,
 * batches them and uploads instance records, joints and lights. draw_shadow_maps and
 * draw_main_pass then replay the lists and must run before the next prepare_frame, which
 * overwrites the instance buffer the lists share. Casters that stand still go into a second depth
 * array that is kept between frames and copied under the moving ones; digests in ShadowMaps tell
 * whether it still serves.
 */
#include "scene_passes.hpp"

#include <algorithm>
#include <limits>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "eng/render/frustum.hpp"
#include "eng/render/light_selection.hpp"
#include "eng/render/mesh_detail.hpp"
#include "render_log.hpp"

namespace eng {
namespace {

bool is_blended(AlphaMode m) {
    return m == AlphaMode::Blend || m == AlphaMode::Add;
}

// Shadow casters of opaque materials share one program and no material, so every caster of
// a mesh goes in one draw; masked casters keep their material for the alpha test.

// Gives a skinned instance's joints their place in the frame's palettes, once however many
// passes and parts draw them; returns where they start.
// A skinned mesh moves away from its bind pose: bound it by its joints' reach instead.
Sphere instance_sphere(const GpuMesh& mesh, const MeshInstance& inst, bool skinned) {
    // An instance with no joint matrices falls back to its own placement. Otherwise the first
    // joint's matrix places the bind-pose bounds, and the scaled radius leaves room for limbs that
    // reach away from it.
    if (!skinned || inst.joints->empty())
        return world_bounding_sphere(mesh.bounds, inst.world_from_local);
    Sphere sphere = world_bounding_sphere(mesh.bounds, (*inst.joints)[0]);
    sphere.radius *= kSkinnedBoundsScale;
    return sphere;
}

// An instance may bring joints while its mesh lacks the attributes to use them, so both vertex
// attributes are required too. It is asked separately for each detail level drawn, since a level's
// attributes can differ from the full mesh's.
bool is_skinned(const GpuMesh& mesh, const MeshInstance& inst) {
    return inst.joints != nullptr && (mesh.present & (1u << kAttrJoints)) != 0 &&
           (mesh.present & (1u << kAttrWeights)) != 0;
}

// The lowest point of any mesh that takes shadows: no shadow falls below it.
float lowest_receiver_y(const RendererState& s, const RenderScene& scene) {
    float lowest = std::numeric_limits<float>::infinity();
    for (const MeshInstance& inst : scene.meshes) {
        const GpuMesh* mesh = s.meshes.find(inst.mesh.value);
        if (!inst.receives_shadows || mesh == nullptr || mesh->corner_count == 0)
            continue;
        if (is_skinned(*mesh, inst)) {
            const Sphere sphere = instance_sphere(*mesh, inst, true);
            lowest = std::min(lowest, sphere.center.y - sphere.radius);
            continue;
        }
        // The bottom of the transformed box (a sphere would reach far below wide flat ground).
        const glm::mat4& m = inst.world_from_local;
        const Aabb& b = mesh->bounds;
        // Finds the box's lowest corner without transforming all eight: on each axis the smaller
        // product is the lower end. A box from -1 to 1 at the origin, turned 45 degrees about z,
        // has the factors 0.707, 0.707 and 0, which gives 0 - 0.707 - 0.707 = -1.414.
        float y = m[3][1];
        for (int i = 0; i < 3; ++i)
            y += std::min(m[i][1] * b.min[i], m[i][1] * b.max[i]);
        lowest = std::min(lowest, y);
    }
    return lowest;
}

// The key is the address of the joint vector, so instances that point at one vector share a
// palette. The start counts matrices: after a first vector of 40, the next begins at 40. Joints
// past kMaxJoints are dropped. The addresses hold for one frame, so prepare_frame clears the map
// and the scratch together.
std::uint32_t place_joints(RendererState& s, PreparedFrame& f, const std::vector<glm::mat4>& joints) {
    auto [it, added] = f.joint_bases.try_emplace(&joints, static_cast<std::uint32_t>(s.joint_scratch.size()));
    if (added)
        s.joint_scratch.insert(s.joint_scratch.end(), joints.begin(),
                               joints.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(joints.size(), kMaxJoints)));
    return it->second;
}

// The palettes are a 2-D float texture of kJointTexelsPerRow texels a row: software GL caps a
// buffer texture's reach well below the texels a full battle needs.
void upload_joints(RendererState& s) {
    if (s.joint_scratch.empty())
        return;
    constexpr std::size_t per_row = kJointTexelsPerRow / 4; // matrices
    // A row holds 256 matrices, so 300 need (300 + 255) / 256 = 2 rows. The scratch is then padded
    // to 512 matrices, because glTexSubImage2D reads whole rows and would run past the end of the
    // vector.
    const std::size_t rows = (s.joint_scratch.size() + per_row - 1) / per_row;
    s.joint_scratch.resize(rows * per_row, glm::mat4(0.0f));
    glBindTexture(GL_TEXTURE_2D, s.joint_palettes.get());
    if (rows > s.joint_palette_rows) {
        // Growing at least twofold keeps a slowly growing crowd from making new storage every
        // frame: with room for 4 rows, a need of 5 makes 8. The texture does not shrink again.
        s.joint_palette_rows = std::max(rows, s.joint_palette_rows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(kJointTexelsPerRow),
                     static_cast<GLsizei>(s.joint_palette_rows), 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(kJointTexelsPerRow),
                    static_cast<GLsizei>(rows), GL_RGBA, GL_FLOAT, s.joint_scratch.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void upload_instances(RendererState& s) {
    if (!s.instance_buffer)
        s.instance_buffer = gl::make_buffer();
    glBindBuffer(GL_ARRAY_BUFFER, s.instance_buffer.get());
    const auto bytes = static_cast<GLsizeiptr>(s.instance_scratch.size() * sizeof(InstanceRecord));
    // Orphaning gives the driver a fresh store instead of waiting on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(bytes, 128), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.instance_scratch.data());
}

void bind_texture_unit(GLint unit, GLenum target, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(target, texture);
}

// Gives the fallback both when no texture is set and when the id has been removed, so a stale id
// still leaves something to bind. The reference points into s.textures and lasts until that
// texture is erased.
const GpuTexture& texture_or(const RendererState& s, const std::optional<TextureId>& id,
                             const GpuTexture& fallback) {
    if (!id)
        return fallback;
    auto it = s.textures.find(id->value);
    return it == s.textures.end() ? fallback : it->second;
}

void apply_material_state(const RenderMaterial& m) {
    if (m.cull_mode == FaceCull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.cull_mode == FaceCull::Back ? GL_BACK : GL_FRONT);
    }
    if (m.depth_bias != 0.0f) {
        // A positive bias becomes a negative offset in depth units, which pulls the surface
        // towards the camera, so that a decal can win over the wall it lies on.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.0f, -m.depth_bias);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    switch (m.alpha_mode) {
    case AlphaMode::Opaque:
    case AlphaMode::Mask:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case AlphaMode::Blend:
        glEnable(GL_BLEND);
        // Colour is mixed by source alpha, while alpha gathers coverage: 0.25 over 0.5 gives 0.25
        // + 0.5 * 0.75 = 0.625. Depth is tested but not written, so a blended surface does not
        // hide one behind it that is drawn later.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case AlphaMode::Add:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

void bind_material(const RendererState& s, const MaterialRecord& m) {
    glBindBufferBase(GL_UNIFORM_BUFFER, kBlockMaterial, m.ubo.get());
    const RenderMaterial& b = m.base;
    bind_texture_unit(kUnitBase, GL_TEXTURE_2D,
                      texture_or(s, b.base_color_texture, s.fallback_2d).texture.get());
    bind_texture_unit(kUnitEmissive, GL_TEXTURE_2D,
                      texture_or(s, b.emissive_texture, s.fallback_2d).texture.get());
    bind_texture_unit(kUnitMetallicRoughness, GL_TEXTURE_2D,
                      texture_or(s, b.metallic_roughness_texture, s.fallback_2d).texture.get());
    bind_texture_unit(kUnitNormal, GL_TEXTURE_2D,
                      texture_or(s, b.normal_map_texture, s.fallback_2d).texture.get());
    bind_texture_unit(kUnitOcclusion, GL_TEXTURE_2D,
                      texture_or(s, b.occlusion_texture, s.fallback_2d).texture.get());
    if (m.extension != 0) {
        glBindBufferBase(GL_UNIFORM_BUFFER, kBlockExtension, m.extension_ubo.get());
        for (const ExtensionTexture& t : m.extension_textures) {
            const GLint unit = s.programs.extension_unit(m.extension, t.binding);
            if (unit < 0)
                continue;
            const bool array = t.dimension == TextureDimension::D2Array;
            const GpuTexture& fallback = array ? s.fallback_array : s.fallback_2d;
            const GpuTexture& tex = texture_or(s, t.texture, fallback);
            // A texture of the wrong kind would make the draw invalid; fall back instead.
            const GpuTexture& chosen = tex.target == fallback.target ? tex : fallback;
            bind_texture_unit(unit, chosen.target, chosen.texture.get());
        }
    }
}

gl::Texture make_depth_array(std::uint32_t size, std::uint32_t layers) {
    gl::Texture t = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, t.get());
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(size),
                 static_cast<GLsizei>(size), static_cast<GLsizei>(layers), 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

// Framebuffers of depth layers only: no colour to draw into or read from.
gl::Framebuffer make_depth_framebuffer() {
    gl::Framebuffer fb = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fb.get());
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return fb;
}

void ensure_shadow_maps(RendererState& s, std::uint32_t size, std::uint32_t layers) {
    ShadowMaps& m = s.shadows;
    // More layers than needed are fine, so going from 4 cascades to 2 and back keeps the array.
    // Another mismatch remakes it and wipes the records of what the layers hold, since the new
    // storage has no usable depth yet: an empty drawn list stops prepare_frame from reusing
    // cascades, and zero digests force a redraw.
    if (m.size == size && m.layers >= layers && m.depth_array)
        return;
    m.drawn.clear();
    m.size = size;
    m.layers = layers;
    m.depth_array = make_depth_array(size, layers);
    m.static_array = gl::Texture();
    m.static_digest.assign(layers, 0);
    m.live_digest.assign(layers, 0);
    m.matrix_ages.assign(layers, MatrixAge{});
    m.kept_keys.assign(layers, {});
    if (!m.framebuffer)
        m.framebuffer = make_depth_framebuffer();
}

// Waits for the first kept layer, so a scene whose casters all move does not pay for a second
// depth array.
void ensure_static_layers(ShadowMaps& m) {
    if (m.static_array)
        return;
    m.static_array = make_depth_array(m.size, m.layers);
    if (!m.static_framebuffer)
        m.static_framebuffer = make_depth_framebuffer();
}

void attach_layer(GLenum binding, GLuint framebuffer, GLuint array, std::size_t layer) {
    glBindFramebuffer(binding, framebuffer);
    glFramebufferTextureLayer(binding, GL_DEPTH_ATTACHMENT, array, 0, static_cast<GLint>(layer));
}

void append_records(RendererState& s, const PreparedFrame& f, DrawList& list) {
    // Batches count from here: batch.first is an offset into the list's items, and a draw reads
    // from record base + first. The records therefore have to follow the items' order as batching
    // left it, so this runs after the batch functions.
    list.base = static_cast<std::uint32_t>(s.instance_scratch.size());
    for (const DrawItem& it : list.items) {
        const MeshInstance& inst = f.scene->meshes[it.instance];
        InstanceRecord r = instance_record(inst);
        if (inst.joints != nullptr)
            if (auto base = f.joint_bases.find(inst.joints); base != f.joint_bases.end())
                r.joint_base = base->second;
        s.instance_scratch.push_back(r);
    }
}

// A small texture of texels read one by one at their centres (filtered to the nearest texel);
// made on first use and when its size changes, refilled every frame.
void upload_fetch_texture(gl::Texture& t, glm::uvec2& made_size, glm::uvec2 size, GLenum internal_format,
                          GLenum format, GLenum type, const void* texels) {
    const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
    if (!t || made_size != size) {
        t = gl::make_texture();
        made_size = size;
        glBindTexture(GL_TEXTURE_2D, t.get());
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal_format), w, h, 0, format, type, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.get());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, type, texels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void upload_light_slots(RendererState& s, const LightSlots& slots) {
    // The size is fixed at two texels for each possible light, whatever the number in use, so this
    // texture is made once.
    upload_fetch_texture(s.light_data, s.light_data_size, {2 * kMaxPointLights, 1}, GL_RGBA32F, GL_RGBA,
                         GL_FLOAT, slots.texels.data());
}

void upload_light_tiles(RendererState& s, const LightTiles& tiles) {
    // A list is one texel as it stands: count, then the three words of slots.
    static_assert(sizeof(LightList) == 4 * sizeof(std::uint32_t));
    upload_fetch_texture(s.light_tiles, s.light_tiles_size, {tiles.columns, tiles.rows}, GL_RGBA32UI,
                         GL_RGBA_INTEGER, GL_UNSIGNED_INT, tiles.lists.data());
}

// Draws a list with the shadow programs (depth only); returns the number of draws.
std::uint32_t draw_depth_only(RendererState& s, const DrawList& list, const glm::mat4& view_proj,
                              std::uint64_t& corners) {
    GLuint current = 0;
    std::uint32_t draws = 0;
    for (const DrawBatch& batch : list.batches) {
        // For shadows batch.program holds flags, not a program cache entry. The mask drops
        // kShadowTwoSided, which changes culling alone: flags 6, skinned and two-sided, use
        // variant 2.
        const gl::Program& prog = s.shadow_programs.variants[batch.program & 3u];
        if (prog.get() != current) {
            current = prog.get();
            glUseProgram(current);
            glUniformMatrix4fv(glGetUniformLocation(current, "u_light_view_proj"), 1, GL_FALSE,
                               glm::value_ptr(view_proj));
        }
        // Opaque casters carry an empty material id, so the material may be looked up for masked
        // ones alone.
        if (batch.program & kShadowMask) {
            const MaterialRecord& m = s.materials.at(batch.material.value);
            const MaterialBlock mb = material_block(m.base);
            glUniform4fv(glGetUniformLocation(current, "u_base_color"), 1, glm::value_ptr(mb.base_color));
            glUniform1f(glGetUniformLocation(current, "u_cutoff"), m.base.alpha_cutoff);
            glUniform4fv(glGetUniformLocation(current, "u_uv_row0"), 1, glm::value_ptr(mb.uv_row0));
            glUniform4fv(glGetUniformLocation(current, "u_uv_row1"), 1, glm::value_ptr(mb.uv_row1));
            bind_texture_unit(0, GL_TEXTURE_2D,
                              texture_or(s, m.base.base_color_texture, s.fallback_2d).texture.get());
        }
        if (batch.program & kShadowTwoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        const GpuMesh& mesh = s.meshes.at(batch.mesh.value);
        bind_mesh_for_instances(mesh, s.instance_buffer.get(),
                                static_cast<std::size_t>(list.base + batch.first) * sizeof(InstanceRecord));
        draw_mesh_instances(mesh, batch.count);
        corners += static_cast<std::uint64_t>(mesh.corner_count) * batch.count;
        s.binning.drew(static_cast<std::uint64_t>(mesh.corner_count) * batch.count);
        ++draws;
    }
    return draws;
}

struct DetailChoice {
    MeshId id;
    const GpuMesh* mesh = nullptr;
};

// The mesh an instance draws with in the main pass or the cascades: the lightest level its
// size in the image allows, or its own mesh `full` (also when a level's mesh is not uploaded).
DetailChoice choose_detail(const RendererState& s, const RenderScene& scene, const MeshInstance& inst,
                           const GpuMesh& full, const Sphere& sphere, float depth, float fov_y,
                           float render_scale, bool for_shadow) {
    // An instance's levels lie in one run of scene.detail_levels, the seen ones first. With
    // detail_first 10, 3 seen and 2 shadow levels, entries 10 to 12 serve the picture and 13 to 14
    // the shadows, so the list needs at least 15 entries. A run past its end falls back to the
    // full mesh.
    const std::uint32_t count = for_shadow ? inst.shadow_levels : inst.seen_levels;
    if (count == 0 || inst.detail_first + inst.seen_levels + inst.shadow_levels > scene.detail_levels.size())
        return {inst.mesh, &full};
    const SceneMeshDetail* first =
        scene.detail_levels.data() + inst.detail_first + (for_shadow ? inst.seen_levels : 0u);
    // The share of the picture's height is multiplied by the render scale, so a mesh that fills
    // 0.4 of it at half resolution is judged as 0.2 and may get a lighter level.
    const MeshId id = pick_mesh_detail(inst.mesh, first, count,
                                       render_scale * projected_height_share(sphere.radius, depth, fov_y));
    const GpuMesh* level = s.meshes.find(id.value);
    if (level == nullptr || level->corner_count == 0)
        return {inst.mesh, &full};
    return {id, level};
}

void clear_list(DrawList& list) {
    list.items.clear();
    list.batches.clear();
    list.base = 0;
}

// `n` empty entries, those already there keeping their storage.
template <class List>
void empty_per_cascade(std::vector<List>& lists, std::size_t n) {
    // Clearing before the resize keeps the storage of the inner vectors; assigning fresh ones
    // would free it every frame.
    for (List& list : lists)
        list.clear();
    lists.resize(n);
}

void empty_per_cascade(std::vector<DrawList>& lists, std::size_t n) {
    for (DrawList& list : lists)
        clear_list(list);
    lists.resize(n);
}

} // namespace

// Fills f from scratch for one view and uploads what the draws read. f and the buffers in s are
// reused between calls, so the last view's contents are cleared first. f.scene and the joint keys
// are plain addresses, so the scene has to outlive the frame's use of f. size is the resolution
// the scene is drawn at, while aspect belongs to the full target.
void prepare_frame(RendererState& s, PreparedFrame& f, const RenderScene& scene, const CameraView& view,
                   glm::uvec2 size, float aspect, OutputMode mode, float render_scale) {
    f.block = FrameBlock{};
    for (DrawList* list : {&f.opaque, &f.gbuffer, &f.transparent, &f.half_resolution})
        clear_list(*list);
    f.lighting = nullptr;
    f.joint_bases.clear();
    f.reuse_cascade.clear();
    f.cascades.clear();
    f.scene = &scene;
    s.joint_scratch.clear();
    const Camera& cam = view.camera;
    f.proj = projection_matrix(cam.projection, aspect);
    FrameBlock& b = f.block;
    b.view = glm::inverse(view.world_from_view);
    b.proj = f.proj;
    b.view_proj = f.proj * b.view;
    const glm::vec3 eye(view.world_from_view[3]);
    const glm::vec3 forward = -glm::normalize(glm::vec3(view.world_from_view[2]));
    b.camera_pos = glm::vec4(eye, camera_exposure());

    const std::uint32_t max_lights = std::min<std::uint32_t>(s.settings.max_point_lights, kMaxPointLights);
    const std::vector<std::uint32_t> lights = select_point_lights(scene.point_lights, eye, max_lights);
    LightSlots slots;
    fill_lights(b, slots, scene, lights);
    if (cam.fog) {
        const DistanceFog& fog = *cam.fog;
        b.fog_color = glm::vec4(fog.color.r, fog.color.g, fog.color.b, 1.0f);
        b.fog_sun_color = glm::vec4(fog.directional_light_color.r, fog.directional_light_color.g,
                                    fog.directional_light_color.b, fog.directional_light_color.a);
        b.fog_params = glm::vec4(fog.falloff.start, fog.falloff.end,
                                 std::max(fog.directional_light_exponent, 0.0f), 0.0f);
    }
    b.counts.y = static_cast<int>(mode);
    b.counts.z = cam.tonemapping == Tonemapping::Neutral ? 1 : 0;
    b.globals.x = scene.time;

    const bool shadows = scene.sun && scene.sun->light.shadows_enabled && s.settings.shadow_map_size > 0;
    CasterScratch& work = f.scratch;
    std::vector<Frustum>& cascade_frusta = work.frusta;
    cascade_frusta.clear();
    ShadowReach reach;
    float margin_texels = 0.0f;
    if (shadows) {
        const DirectionalLight& sun = scene.sun->light;
        f.cascades =
            fit_cascades(sun.cascades, view, aspect, sun_travel_direction(scene.sun->world_from_local),
                         s.settings.shadow_map_size, sun.cascades.maximum_distance);
        f.reuse_cascade.assign(f.cascades.size(), false);
        // Made (or remade) first: what the kept layers hold decides what this frame draws.
        ensure_shadow_maps(s, s.settings.shadow_map_size, static_cast<std::uint32_t>(f.cascades.size()));
        ShadowMaps& maps = s.shadows;
        const std::uint32_t target = cam.target.texture ? cam.target.texture->value : 0u;
        // Layers can be reused when the maps hold the same target's view at the same size and
        // cascade count. Two cameras with different targets drawn in turn change maps.target each
        // time, so neither takes over the other's layers.
        const bool same_view = maps.target == target && maps.size == s.settings.shadow_map_size &&
                               maps.drawn.size() == f.cascades.size();
        const std::uint32_t interval = std::max(s.settings.far_cascade_interval, 1u);
        // The nearest cascade is left out, so it follows the camera every frame. With an interval
        // of 3, far cascades are drawn on counts 0, 3 and 6 and reused between. A reused one takes
        // its old matrix too, because receivers must be looked up with the matrix the layer was
        // drawn with; hence this comes before fill_shadows and the frusta.
        for (std::size_t c = 1; c < f.cascades.size(); ++c) {
            if (same_view && maps.frames % interval != 0) {
                f.cascades[c] = maps.drawn[c];
                f.reuse_cascade[c] = true;
            }
        }
        ++maps.frames;
        maps.target = target;
        fill_shadows(b, sun, f.cascades, s.settings.shadow_map_size, s.settings.shadow_filter_taps);
        for (const Cascade& c : f.cascades)
            cascade_frusta.push_back(frustum_from_matrix(c.light_view_proj));
        reach = ShadowReach{eye, forward, sun_travel_direction(scene.sun->world_from_local),
                            lowest_receiver_y(s, scene)};
        // Filtering and the normal bias read a few texels around a receiver's own.
        margin_texels = sun.shadow_normal_bias + 2.0f;
        maps.ages.begin_frame();
    }
    const std::size_t cascade_count = f.cascades.size();
    empty_per_cascade(f.casters, cascade_count);
    empty_per_cascade(f.static_casters, cascade_count);
    std::vector<CasterSetDigest>& settled = work.settled;
    settled.assign(cascade_count, CasterSetDigest{});
    std::vector<CasterSetDigest>& still_kept = work.still_kept;
    still_kept.assign(cascade_count, CasterSetDigest{});
    std::vector<std::vector<DrawItem>>& joiners = work.joiners;
    empty_per_cascade(joiners, cascade_count);
    std::vector<std::vector<std::uint64_t>>& settled_keys = work.settled_keys;
    empty_per_cascade(settled_keys, cascade_count);
    std::vector<bool>& steady = work.steady;
    steady.assign(cascade_count, false);
    // A cascade is steady once its matrix has reached the age kCascadeSettleFrames; before that, a
    // kept layer would soon be out of date. Reused cascades draw nothing this frame, so their
    // matrices are not counted.
    for (std::size_t c = 0; c < f.cascades.size(); ++c)
        steady[c] = !f.reuse_cascade[c] &&
                    s.shadows.matrix_ages[c].see(f.cascades[c].light_view_proj) >= kCascadeSettleFrames;

    // Gathers what changes the shaders for the whole frame; it is later combined with the features
    // of each mesh and material to name a program. The cascade count is stored less one, so 4
    // cascades become 3.
    std::uint32_t frame_features = static_cast<std::uint32_t>(mode) << kFrameOutputShift;
    if (scene.sun)
        frame_features |= kFrameSun;
    if (shadows)
        frame_features |= kFrameShadows | (s.settings.shadow_filter_taps > 1 ? kFrameShadowTaps4 : 0u) |
                          (static_cast<std::uint32_t>(f.cascades.size() - 1) << kFrameCascadeShift);
    if (cam.fog)
        frame_features |= kFrameFog;
    if (!lights.empty())
        frame_features |=
            kFramePointLights | (s.settings.point_light_specular ? 0u : kFramePointLightsDiffuse);
    if (mode == OutputMode::Hdr && cam.ssao)
        frame_features |= kFrameAmbientOutput;
    // Surfaces lit later need none of the frame's lighting to be drawn.
    const std::uint32_t gbuffer_features =
        (static_cast<std::uint32_t>(mode) << kFrameOutputShift) | kFrameGbuffer;
    // A null result leaves f.lighting null, and unblended surfaces then go to the opaque list and
    // are lit as they are drawn.
    if (s.settings.deferred_lighting && mode == OutputMode::Hdr)
        f.lighting = lighting_program(s.deferred, frame_features,
                                      cam.fog ? whole_fog_exponent(cam.fog->directional_light_exponent) : 0u);

    const Frustum frustum = frustum_from_matrix(b.view_proj);
    // What each cascade's pixels are: the picture up to where the next cascade is read.
    std::vector<Frustum>& cascade_views = work.views;
    cascade_views.clear();
    for (const Cascade& c : f.cascades)
        cascade_views.push_back(frustum_ending_at(frustum, reach, c.far));
    for (std::uint32_t i = 0; i < scene.meshes.size(); ++i) {
        const MeshInstance& inst = scene.meshes[i];
        const GpuMesh* full = s.meshes.find(inst.mesh.value);
        const MaterialRecord* mat_found = s.materials.find(inst.material.value);
        // Skipping instances whose mesh or material is gone is what lets either be removed while a
        // scene still names it.
        if (full == nullptr || mat_found == nullptr || full->corner_count == 0)
            continue;
        const MaterialRecord& mat = *mat_found;
        // The full mesh bounds the instance whichever level is drawn, so a level change never
        // moves it in or out of view.
        const bool full_skinned = is_skinned(*full, inst);
        // Every vertex at one point (an emptied dynamic mesh's stand-in): no triangle of it can
        // cover a pixel or cast a shadow, and a layer of nothing else is not drawn at all.
        if (!full_skinned && full->bounds.min == full->bounds.max)
            continue;
        const Sphere sphere = instance_sphere(*full, inst, full_skinned);
        const float depth = glm::dot(sphere.center - eye, forward);
        const DetailChoice seen =
            choose_detail(s, scene, inst, *full, sphere, depth, cam.projection.fov_y, render_scale, false);
        const GpuMesh& mesh = *seen.mesh;
        // A lighter level may lack joint attributes and is then drawn rigid. The joints are placed
        // if either mesh needs them, and before the view test, because an instance out of sight
        // can still cast a shadow with them.
        const bool skinned = is_skinned(mesh, inst);
        // Skinned instances of a mesh share its draws: each reads its own joints.
        if (full_skinned || skinned)
            place_joints(s, f, *inst.joints);
        if (inst.seen && sphere_in_frustum(frustum, sphere)) {
            bool deferred = f.lighting != nullptr && lit_from_gbuffer(mat.base, mesh);
            const std::uint32_t features =
                material_features(mat.base, (mesh.present & (1u << kAttrTangent)) != 0) |
                (skinned ? kFeatSkinned : 0u) |
                ((mesh.present & (1u << kAttrColor)) != 0 ? kFeatVertexColors : 0u) |
                (mesh.topology == MeshTopology::Points ? kFeatPointSprites : 0u);
            auto program = s.programs.get(
                features | (deferred ? gbuffer_features | gbuffer_emission_feature(mat.base, mat.extension)
                                     : frame_features),
                mat.extension);
            if (deferred && !program.ok() && mat.extension != 0) {
                // An extension writing its colour itself: lit as it draws (the failure is kept,
                // so it is not built again).
                deferred = false;
                program = s.programs.get(features | frame_features, mat.extension);
            }
            // A program that does not build drops the surface from the picture; the instance may
            // still cast its shadow below.
            if (program.ok()) {
                const DrawItem item{i, seen.id, inst.material, program.value(), depth, false};
                // The first match wins: surfaces lit later, then unblended ones, then blended ones
                // that ask for the half-size layer, then the rest. Without HDR there is no such
                // layer, and its surfaces join the ordinary blended list.
                DrawList& list = deferred                                              ? f.gbuffer
                                 : !is_blended(mat.base.alpha_mode)                    ? f.opaque
                                 : mat.base.half_resolution && mode == OutputMode::Hdr ? f.half_resolution
                                                                                       : f.transparent;
                list.items.push_back(item);
            }
        }
        if (shadows && inst.casts_shadows && !is_blended(mat.base.alpha_mode) &&
            mesh.topology == MeshTopology::Triangles) {
            const DetailChoice cast = inst.shadow_levels == 0
                                          ? seen
                                          : choose_detail(s, scene, inst, *full, sphere, depth,
                                                          cam.projection.fov_y, render_scale, true);
            const bool cast_skinned = is_skinned(*cast.mesh, inst);
            const bool masked = mat.base.alpha_mode == AlphaMode::Mask;
            // These flags go into the item's program field: the low two bits choose the shadow
            // program, and kShadowTwoSided tells draw_depth_only to switch culling off for the
            // batch.
            const std::uint32_t flags = (masked ? kShadowMask : 0u) | (cast_skinned ? kShadowSkinned : 0u) |
                                        (mat.base.cull_mode == FaceCull::None ? kShadowTwoSided : 0u);
            const DrawItem item{i, cast.id, masked ? inst.material : MaterialId{}, flags, depth, false};
            // Skinned casters change shape every frame: never kept.
            std::uint64_t key = 0;
            bool still = false;
            if (!cast_skinned) {
                const std::uint64_t placement = placement_key(inst.world_from_local);
                // Covers what can change the caster's depth image: where it stands, its mesh and
                // that mesh's revision, and the flags. The material counts for masked casters
                // alone, so recolouring an opaque one does not redraw a kept layer.
                key = caster_key(CasterIdentity{placement, cast.id.value, cast.mesh->revision,
                                                masked ? inst.material.value : 0u, masked ? mat.revision : 0u,
                                                flags});
                still = s.shadows.ages.still(inst.source, key, placement);
            }
            for (std::size_t c = 0; c < cascade_frusta.size(); ++c) {
                if (f.reuse_cascade[c] || !sphere_in_frustum(cascade_frusta[c], sphere))
                    continue;
                // Turns the margin into world units for this cascade: a bias of 1.5 gives 3.5
                // texels, which at 0.02 units a texel is 0.07.
                const float margin = margin_texels * f.cascades[c].texel_world_size;
                // A pixel reads cascade c only beyond where cascade c - 1 ends.
                if (c > 0 && !shadow_reaches_beyond(sphere, margin, reach, f.cascades[c - 1].far))
                    continue;
                // The kept layer takes every caster of the cascade's box: it is drawn once while
                // the cascade holds its matrix, and a panning view must not change what it holds.
                // What is drawn every frame is left out unless its shadow can reach the picture.
                const bool kept = still && steady[c];
                if (!kept && !shadow_meets_view(sphere, margin, reach, cascade_views[c]))
                    continue;
                if (kept) {
                    // Each settled caster goes into static_casters in case the layer has to be
                    // redrawn. It is also compared with kept_keys: one already in the layer counts
                    // towards still_kept, and a new one becomes a joiner that may be drawn with
                    // the moving casters instead.
                    f.static_casters[c].items.push_back(item);
                    settled[c].add(key);
                    settled_keys[c].push_back(key);
                    if (s.shadows.kept_keys[c].contains(key))
                        still_kept[c].add(key);
                    else
                        joiners[c].push_back(item);
                } else {
                    f.casters[c].items.push_back(item);
                }
            }
        }
    }
    f.static_digest.assign(f.cascades.size(), 0);
    for (std::size_t c = 0; c < f.cascades.size(); ++c) {
        if (f.reuse_cascade[c])
            continue;
        const glm::mat4& matrix = f.cascades[c].light_view_proj;
        const std::uint32_t map_size = s.settings.shadow_map_size;
        // settled covers all casters that could be kept now, still_kept those of them the layer
        // was drawn with. The matrix and map size go into both digests, so a cascade that has
        // moved does not match its old layer.
        f.static_digest[c] = layer_digest(settled[c], matrix, map_size);
        const std::uint64_t kept_now = layer_digest(still_kept[c], matrix, map_size);
        // The kept layer already holds every caster it was drawn with, still in place: nothing
        // of them to draw. Casters that settled since are drawn with the moving ones while they
        // are few, rather than redrawing the whole layer for each newcomer.
        if (kept_now != 0 && kept_now == s.shadows.static_digest[c] &&
            joiners[c].size() * 8 <= still_kept[c].count) {
            // Newcomers may number up to an eighth of the kept ones: with 80 kept, 10 are drawn
            // live (10 * 8 = 80), while 11 make 88 and the layer is redrawn. Passing on the old
            // digest tells draw_shadow_maps that the kept layer still serves, and the joiners move
            // to the live list so that they still cast.
            f.static_digest[c] = kept_now;
            f.static_casters[c].items.clear();
            f.casters[c].items.insert(f.casters[c].items.end(), joiners[c].begin(), joiners[c].end());
        } else if (s.shadows.static_digest[c] == f.static_digest[c]) {
            f.static_casters[c].items.clear();
        } else {
            FlatU64Map<bool>& kept = s.shadows.kept_keys[c];
            // The whole settled set will be drawn anew, so its keys replace the old ones for the
            // comparisons of later frames.
            kept.clear(settled_keys[c].size());
            for (const std::uint64_t key : settled_keys[c])
                kept.try_emplace(key, true);
        }
    }
    batch_opaque(f.opaque.items, f.opaque.batches);
    batch_opaque(f.gbuffer.items, f.gbuffer.batches);
    batch_transparent(f.transparent.items, f.transparent.batches);
    batch_transparent(f.half_resolution.items, f.half_resolution.batches);
    for (DrawList& c : f.casters)
        batch_opaque(c.items, c.batches);
    for (DrawList& c : f.static_casters)
        batch_opaque(c.items, c.batches);

    s.instance_scratch.clear();
    append_records(s, f, f.opaque);
    append_records(s, f, f.gbuffer);
    append_records(s, f, f.transparent);
    append_records(s, f, f.half_resolution);
    for (DrawList& c : f.casters)
        append_records(s, f, c);
    for (DrawList& c : f.static_casters)
        append_records(s, f, c);
    upload_instances(s);
    upload_joints(s);
    // Without lights the old textures stay as they are: this frame's programs are then asked for
    // without kFramePointLights.
    if (!lights.empty()) {
        // Tiles cover the picture at the size it is drawn, which for an HDR camera may be smaller
        // than its target.
        upload_light_tiles(
            s, build_light_tiles(scene.point_lights, lights, b.view, b.proj, cam.projection.near, size));
        upload_light_slots(s, slots);
    }
}

// Brings the layers of depth_array up to date from the lists and digests prepare_frame made. A
// layer has up to two parts: the kept casters, copied from static_array, and the moving ones drawn
// on top, with the depth test keeping whichever is nearer the light.
void draw_shadow_maps(RendererState& s, const PreparedFrame& f, FrameStats& stats) {
    if (f.cascades.empty())
        return;
    // The maps were made by prepare_frame, which needed them to decide what to draw.
    const std::uint32_t size = s.settings.shadow_map_size;
    ShadowMaps& maps = s.shadows;
    glViewport(0, 0, static_cast<GLsizei>(size), static_cast<GLsizei>(size));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Closed meshes cast from their lit side only (half the triangles); meshes drawn without
    // culling (leaves, banners, open shapes) cast from both.
    glCullFace(GL_BACK);
    bind_texture_unit(kUnitJointPalettes, GL_TEXTURE_2D, s.joint_palettes.get());
    maps.drawn.resize(f.cascades.size());
    const auto edge = static_cast<GLint>(size);
    for (std::size_t c = 0; c < f.cascades.size(); ++c) {
        if (f.reuse_cascade[c])
            continue;
        maps.drawn[c] = f.cascades[c];
        const glm::mat4& matrix = f.cascades[c].light_view_proj;
        const std::uint64_t kept = f.static_digest[c];
        // Redrawn when the wanted set differs from what the layer holds; a digest of 0 means that
        // nothing is kept for this cascade.
        if (kept != 0 && maps.static_digest[c] != kept) {
            ensure_static_layers(maps);
            attach_layer(GL_FRAMEBUFFER, maps.static_framebuffer.get(), maps.static_array.get(), c);
            glClear(GL_DEPTH_BUFFER_BIT);
            stats.shadow_draw_calls += draw_depth_only(s, f.static_casters[c], matrix, stats.shadow_corners);
            maps.static_digest[c] = kept;
        }
        const DrawList& moving = f.casters[c];
        // The live layer starts in one of three ways. With nothing kept it is cleared. If it is
        // not a plain copy of the kept layer, the blit overwrites all of it, so no clear is
        // needed. If it already is one, it is bound for the moving casters, or left alone when
        // there are none.
        if (kept == 0) {
            attach_layer(GL_FRAMEBUFFER, maps.framebuffer.get(), maps.depth_array.get(), c);
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (maps.live_digest[c] != kept) {
            attach_layer(GL_READ_FRAMEBUFFER, maps.static_framebuffer.get(), maps.static_array.get(), c);
            attach_layer(GL_DRAW_FRAMEBUFFER, maps.framebuffer.get(), maps.depth_array.get(), c);
            glBlitFramebuffer(0, 0, edge, edge, 0, 0, edge, edge, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, maps.framebuffer.get());
        } else if (!moving.items.empty()) {
            attach_layer(GL_FRAMEBUFFER, maps.framebuffer.get(), maps.depth_array.get(), c);
        }
        // Moving casters spoil the copy, so the digest becomes 0 and the next redraw copies again.
        // Once they are gone one more copy is made, and after that the layer costs no draws until
        // something changes.
        maps.live_digest[c] = moving.items.empty() ? kept : 0;
        if (!moving.items.empty())
            stats.shadow_draw_calls += draw_depth_only(s, moving, matrix, stats.shadow_corners);
    }
    glBindVertexArray(0);
}

// Draws into whatever framebuffer the caller has bound, in the order gbuffer, lighting, opaque,
// after_opaque, blended. Blended surfaces come last because they mix with what is already behind
// them and write no depth. f.half_resolution is not drawn here; render sees to it through
// after_opaque.
void draw_main_pass(RendererState& s, const PreparedFrame& f, FrameStats& stats,
                    const std::function<void()>& after_opaque, const std::function<void()>& light_gbuffer) {
    glBindBufferBase(GL_UNIFORM_BUFFER, kBlockFrame, s.frame_ubo.get());
    bind_texture_unit(kUnitShadow, GL_TEXTURE_2D_ARRAY,
                      f.cascades.empty() ? s.no_shadow.get() : s.shadows.depth_array.get());
    bind_texture_unit(kUnitLightTiles, GL_TEXTURE_2D, s.light_tiles.get());
    bind_texture_unit(kUnitLightData, GL_TEXTURE_2D, s.light_data.get());
    bind_texture_unit(kUnitJointPalettes, GL_TEXTURE_2D, s.joint_palettes.get());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (!f.gbuffer.items.empty() && light_gbuffer) {
        draw_list(s, f.gbuffer, stats);
        light_gbuffer();
        // The lighting callback may change these, and the surfaces that follow still have to be
        // depth tested.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    draw_list(s, f.opaque, stats);
    if (after_opaque)
        after_opaque();
    draw_list(s, f.transparent, stats);
    // Puts back what materials changed. Depth writes matter most: a blended material leaves them
    // off, and a later depth clear would then do nothing.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
}

// Replays batches, switching program and material when they differ from the last batch. Material
// ids start at 1, so the initial 0 makes the first batch set everything. Both trackers are local,
// so each list binds afresh and callbacks between lists may change the program or material state.
void draw_list(RendererState& s, const DrawList& list, FrameStats& stats, void (*blend)(AlphaMode)) {
    GLuint current_program = 0;
    std::uint32_t current_material = 0;
    for (const DrawBatch& batch : list.batches) {
        const GLuint program = s.programs.program(batch.program);
        if (program != current_program) {
            glUseProgram(program);
            current_program = program;
        }
        const MaterialRecord& m = s.materials.at(batch.material.value);
        // Uniform buffer bindings and texture units belong to the context, not to the program, so
        // a program switch alone does not call for binding the material again.
        if (batch.material.value != current_material) {
            apply_material_state(m.base);
            // Has to come after apply_material_state, so that it can override the blending set
            // there.
            if (blend != nullptr)
                blend(m.base.alpha_mode);
            bind_material(s, m);
            current_material = batch.material.value;
        }
        const GpuMesh& mesh = s.meshes.at(batch.mesh.value);
        // OpenGL 3.3 draws cannot name a first instance, so the batch's place in the buffer goes
        // in as a byte offset: base 100 and first 5 start at record 105.
        bind_mesh_for_instances(mesh, s.instance_buffer.get(),
                                static_cast<std::size_t>(list.base + batch.first) * sizeof(InstanceRecord));
        if (mesh.topology == MeshTopology::Points) {
            // The viewport returned here is put back right after the draw, so the next batch is
            // not affected.
            const std::array<GLint, 4> viewport = begin_point_sprites(program, m.base.depth_bias);
            draw_mesh_instances(mesh, batch.count);
            end_point_sprites(viewport);
        } else {
            draw_mesh_instances(mesh, batch.count);
        }
        ++stats.draw_calls;
        stats.instances += batch.count;
        stats.corners += static_cast<std::uint64_t>(mesh.corner_count) * batch.count;
        // Reports the work just queued to the throttle that create limits on software GL: 300
        // corners drawn 20 times count as 6000.
        s.binning.drew(static_cast<std::uint64_t>(mesh.corner_count) * batch.count);
    }
}

} // namespace eng
