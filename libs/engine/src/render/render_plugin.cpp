/*
 * Draws the world once per frame. build sets up the asset stores and, when there is a window and a
 * renderer can be created, shares the renderer and its asset cache through RenderDevice and
 * schedules render_world in Last. render_world syncs the cache, gathers entities, lights and
 * ambient settings into one RenderScene, and renders that scene once per camera in a fixed order.
 * The scene is kept between frames for its storage, while its contents are rebuilt each time.
 */
#include "eng/render/render_plugin.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/pass_timings.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/visibility.hpp"
#include "eng/window/window_plugin.hpp"
#include "render_asset_cache.hpp"

namespace eng {
namespace {

// Levels whose mesh is not (yet) uploaded are left out: the entity draws with what it has.
void add_detail_levels(World& world, RenderAssetCache& cache, const MeshDetailLevels& details,
                       MeshInstance& instance, std::vector<SceneMeshDetail>& levels) {
    // Instances share one level list and hold a start and two counts. With 10 levels present, 2
    // seen and 1 shadow level give first = 10, seen at 10 and 11, shadow at 12.
    instance.detail_first = static_cast<std::uint32_t>(levels.size());
    auto add = [&](const std::vector<MeshDetail>& from) {
        std::uint16_t added = 0;
        for (const MeshDetail& level : from)
            if (const auto id = cache.mesh(world, level.mesh)) {
                levels.push_back(SceneMeshDetail{*id, level.below});
                // Counts only what was pushed, so a level still loading leaves no gap in the
                // range.
                ++added;
            }
        return added;
    };
    // Seen levels must be added first: the shadow levels are found right after them, at
    // detail_first + seen_levels.
    instance.seen_levels = add(details.seen);
    instance.shadow_levels = add(details.shadow);
}

// A scene as a new one stands, its lists keeping their storage.
void empty_scene(RenderScene& scene) {
    // The lists are moved out before the scene is reset, because the assignment would otherwise
    // drop their storage. clear() then empties them but keeps the capacity, and other fields such
    // as the sun return to their defaults.
    std::vector<MeshInstance> meshes = std::move(scene.meshes);
    std::vector<SceneMeshDetail> levels = std::move(scene.detail_levels);
    std::vector<PlacedPointLight> lights = std::move(scene.point_lights);
    scene = RenderScene{};
    meshes.clear();
    levels.clear();
    lights.clear();
    scene.meshes = std::move(meshes);
    scene.detail_levels = std::move(levels);
    scene.point_lights = std::move(lights);
}

void gather_scene(World& world, RenderAssetCache& cache, RenderScene& scene) {
    empty_scene(scene);
    world
        .query<Entity, const Mesh3d, const GlobalTransform, Opt<const MeshMaterial3d>,
               Opt<const ExtendedMaterial3d>, Opt<const InheritedVisibility>, Opt<const NotShadowCaster>,
               Opt<const NotShadowReceiver>, Opt<const SkinJoints>, Opt<const MeshDetailLevels>,
               Opt<const ShadowCasterOnly>>()
        .each([&](Entity e, const Mesh3d& mesh, const GlobalTransform& at, const MeshMaterial3d* standard,
                  const ExtendedMaterial3d* extended, const InheritedVisibility* visible,
                  const NotShadowCaster* no_cast, const NotShadowReceiver* no_receive, const SkinJoints* skin,
                  const MeshDetailLevels* details, const ShadowCasterOnly* only_casts) {
            // An entity without InheritedVisibility counts as visible.
            if (visible && !visible->visible)
                return;
            // Mesh and material are both asked for before either is checked, so a mesh is uploaded
            // even while its material is missing.
            const auto mesh_id = cache.mesh(world, mesh.mesh);
            std::optional<MaterialId> material;
            // The extended material wins when an entity has both, with no fallback to the standard
            // one while it loads.
            if (extended)
                material = cache.extended_material(world, extended->material);
            else if (standard)
                material = cache.material(world, standard->material);
            if (!mesh_id || !material)
                return;
            // The joints are pointed to, not copied, so the scene may only be drawn while the
            // SkinJoints components stay in place; render_world gathers and draws in one call. The
            // reference stays valid below because only detail_levels grows after it.
            MeshInstance& instance = scene.meshes.emplace_back(
                MeshInstance{*mesh_id, *material, at.matrix, no_cast == nullptr, no_receive == nullptr,
                             skin && !skin->matrices.empty() ? &skin->matrices : nullptr});
            // Adding 1 gives an entity whose bits are 0 a non-zero source.
            instance.source = e.bits() + 1;
            instance.seen = only_casts == nullptr;
            if (details)
                add_detail_levels(world, cache, *details, instance, scene.detail_levels);
        });
    world.query<const DirectionalLight, const GlobalTransform>().each(
        [&](const DirectionalLight& light, const GlobalTransform& at) {
            // The scene has room for one sun: the first light the query meets is taken, later ones
            // are ignored.
            if (!scene.sun)
                scene.sun = PlacedDirectionalLight{light, at.matrix};
        });
    world.query<const PointLight, const GlobalTransform, Opt<const InheritedVisibility>>().each(
        [&](const PointLight& light, const GlobalTransform& at, const InheritedVisibility* visible) {
            if (!visible || visible->visible)
                scene.point_lights.push_back(PlacedPointLight{light, at.translation()});
        });
    if (const auto* ambient = world.get_resource<const AmbientLight>())
        scene.ambient = *ambient;
    if (const auto* clear = world.get_resource<const ClearColor>())
        scene.clear_color = clear->color;
    // Wrapped in double before the cast, because a float loses fine steps as it grows; below 3600
    // they stay under a millisecond. 3725.5 s becomes 125.5, and the time jumps back to 0 each
    // hour.
    if (const auto* clock = world.get_resource<const VirtualTime>())
        scene.time = static_cast<float>(std::fmod(clock->elapsed_secs_f64(), 3600.0));
}

} // namespace

// Gives 0 when there is no cache or no camera has drawn into the image yet.
std::uint32_t RenderDevice::gl_texture_of(Handle<Image> image) const {
    return cache ? cache->gl_texture_of_target(image.id) : 0u;
}

// Reads only images that already have a render target; asking does not create one.
ew::Result<PixelImage, std::string> RenderDevice::read_image(Handle<Image> image) const {
    const auto target = cache ? cache->existing_target(image.id) : std::nullopt;
    if (!target || !renderer)
        return ew::err(std::string("no camera draws into that image"));
    return renderer->read_pixels(RenderTarget{*target}, {});
}

void render_world(World& world, Local<RenderScene> kept) {
    auto* device = world.get_resource<RenderDevice>();
    if (!device || !device->renderer)
        return;
    Renderer& renderer = *device->renderer;
    // set_quality is called only on a real change, so settings may be edited at run time without
    // cost in the other frames.
    if (const auto* settings = world.get_resource<const RenderSettings>();
        settings && settings->quality != renderer.quality())
        renderer.set_quality(settings->quality);
    auto* timings = world.get_resource<RenderPassTimings>();
    // Passes are timed only while the RenderPassTimings resource exists; removing it turns the
    // timing off from the next frame.
    renderer.set_pass_timing(timings != nullptr);
    const auto gather_start = std::chrono::steady_clock::now();
    RenderAssetCache& cache = *device->cache;
    // Has to come before gathering, so that the scene holds ids from after this frame's removals
    // and replacements.
    cache.sync(world);
    gather_scene(world, cache, *kept);
    const RenderScene& scene = *kept;
    if (timings)
        timings->gather_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gather_start)
                .count();

    // Stays 0 by 0 without a PrimaryWindow.
    glm::uvec2 window_size(0);
    if (const auto* w = world.get_resource<const PrimaryWindow>())
        window_size = w->physical_size;
    struct Shot {
        int order;
        std::uint64_t seq;
        CameraView view;
    };
    std::vector<Shot> shots;
    world.query<Entity, const Camera3d, const GlobalTransform, Opt<const RenderToImage>>().each(
        [&](Entity e, const Camera3d& cam, const GlobalTransform& at, const RenderToImage* to_image) {
            CameraView v{cam.camera, at.matrix};
            // Whatever target the camera component carries is discarded: RenderToImage alone
            // redirects a view, and without it the default target is used.
            v.camera.target = RenderTarget{};
            if (to_image) {
                const auto target = cache.render_target(world, to_image->image);
                // The image is not loaded yet, so this camera sits out the frame rather than
                // drawing into the window.
                if (!target)
                    return;
                v.camera.target.texture = *target;
            }
            shots.push_back(Shot{cam.camera.order, world.creation_seq(e), v});
        });
    // Lower orders draw first, and equal orders go by creation, so the result does not hang on
    // query order. Cameras (1, 4), (0, 9) and (0, 2) as (order, seq) draw as (0, 2), (0, 9), (1,
    // 4).
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
        return std::tie(a.order, a.seq) < std::tie(b.order, b.seq);
    });
    RenderStats stats;
    // The window shows the clear colour wherever no camera draws into it.
    renderer.clear_window(scene.clear_color, window_size);
    for (const Shot& s : shots) {
        auto r = renderer.render(scene, s.view, window_size);
        // One failing camera is reported and left out of the totals; the others still draw.
        if (!r.ok()) {
            log_warn(world, "render: " + r.error());
            continue;
        }
        stats.draw_calls += r.value().draw_calls;
        stats.shadow_draw_calls += r.value().shadow_draw_calls;
        stats.instances += r.value().instances;
        stats.corners += r.value().corners;
        stats.shadow_corners += r.value().shadow_corners;
        if (timings)
            for (std::size_t p = 0; p < kRenderPassCount; ++p)
                timings->total_ms[p] += r.value().pass_ms[p];
    }
    // gather_ms and total_ms add up over frames, so an average needs this count.
    if (timings)
        ++timings->frames;
    // Replaces the last frame's figures; these totals cover this frame's cameras only.
    world.insert_resource(stats);
}

void RenderPlugin::build(App& app) {
    World& w = app.world();
    // The stores and defaults come before the window check, so systems that use assets also work
    // in a run without a window.
    w.init_resource<Assets<Mesh>>();
    w.init_resource<Assets<StandardMaterial>>();
    w.init_resource<Assets<ExtendedMaterial>>();
    w.init_resource<Assets<TextureData>>();
    w.init_resource<Assets<Image>>();
    w.init_resource<Assets<ShaderSource>>();
    w.init_resource<ClearColor>();
    w.init_resource<AmbientLight>();
    w.init_resource<RenderStats>();
    w.insert_resource(settings);
    if (!w.has_resource<WindowHandle>()) {
        log_warn(w, "render: no window, nothing will be drawn");
        return;
    }
    // A renderer that cannot be created is only warned about: the app runs on without RenderDevice
    // and without the render system.
    auto renderer = Renderer::create(settings.quality);
    if (!renderer.ok()) {
        log_warn(w, "render: " + renderer.error());
        return;
    }
    std::shared_ptr<Renderer> shared = std::move(renderer).value();
    // The cache holds a plain reference to the renderer, so the renderer must outlive it;
    // RenderDevice owns a share of both.
    w.insert_resource(RenderDevice{shared, std::make_shared<RenderAssetCache>(*shared)});
    app.add_systems(Last, render_world).named("render_world").in_set(RenderSet{});
}

} // namespace eng
