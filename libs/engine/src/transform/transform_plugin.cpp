/*
 * Carries transforms and visibility from the roots of the entity hierarchy down to the leaves.
 * Each pass first adds missing output components, then looks up the storages and walks depth
 * first, handing the parent's result to the children. Results are written only where they differ,
 * so change ticks mark real changes. The visibility pass is ordered after the transform pass in
 * PostUpdate.
 */
#include "eng/transform/transform_plugin.hpp"

#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"

#include <vector>

namespace eng {

namespace {

// Gives entities the computed components they lack, so the walks below only update. Only
// entities whose Transform (or Visibility) is new since this system last ran can lack them.
template <class Source, class Output>
void add_missing(World& world) {
    // Entities are gathered first and given the component afterwards, so the world is not altered
    // while the query is being walked.
    std::vector<Entity> need;
    world.query<Entity, Added<Source>, Without<Output>>().each([&](Entity e) { need.push_back(e); });
    for (Entity e : need) {
        world.insert(e, Output{});
    }
}

template <class T>
void write_if_different(ComponentStorage<T>& storage, Entity e, const T& value, Tick tick) {
    // An entity without the output component is skipped here, but the walk still goes on to its
    // children.
    std::uint32_t slot = storage.slot_of(e);
    if (slot == SparseIndex::npos) {
        return;
    }
    T& current = storage.data()[slot];
    // The tick moves together with the value; writing equal values would make untouched entities
    // look changed on each run.
    if (!(current == value)) {
        current = value;
        storage.ticks()[slot].changed = tick;
    }
}

const std::vector<Entity>& kids(const ComponentStorage<Children>* children, Entity e) {
    // A shared empty list lets callers loop over a reference even when there is no child storage
    // or no entry.
    static const std::vector<Entity> none;
    const Children* c = children ? children->get(e) : nullptr;
    return c ? c->entities : none;
}

struct TransformWalk {
    const ComponentStorage<Children>* children;
    ComponentStorage<Transform>& locals;
    ComponentStorage<GlobalTransform>& globals;
    Tick tick;

    void visit(Entity e, const glm::mat4& parent) {
        // An entity without a Transform hands its parent's matrix on unchanged, so a plain
        // grouping entity does not cut its children off.
        glm::mat4 m = parent;
        if (const Transform* t = locals.get(e)) {
            m = affine_product(parent, t->compute_matrix());
            write_if_different(globals, e, GlobalTransform{m}, tick);
        }
        for (Entity child : kids(children, e)) {
            visit(child, m);
        }
    }
};

struct VisibilityWalk {
    const ComponentStorage<Children>* children;
    ComponentStorage<Visibility>* own;
    ComponentStorage<InheritedVisibility>& computed;
    Tick tick;

    void visit(Entity e, bool parent_visible) {
        Visibility v = Visibility::Inherited;
        if (own) {
            if (const Visibility* p = own->get(e)) {
                v = *p;
            }
        }
        // Visible overrides a hidden parent, while Inherited follows it. Since children receive
        // this result, a Visible child below a hidden parent shows its own Inherited children too.
        bool visible = v == Visibility::Visible || (v == Visibility::Inherited && parent_visible);
        write_if_different(computed, e, InheritedVisibility{visible}, tick);
        for (Entity child : kids(children, e)) {
            visit(child, visible);
        }
    }
};

// Roots: entities without a parent that carry a transform or have children.
std::vector<Entity> hierarchy_roots(World& world) {
    std::vector<Entity> roots;
    world.query<Entity, With<Transform>, Without<Parent>>().each([&](Entity e) { roots.push_back(e); });
    // Excluding Transform here keeps the two queries apart, so no root is listed and walked twice.
    world.query<Entity, With<Children>, Without<Parent>, Without<Transform>>().each(
        [&](Entity e) { roots.push_back(e); });
    return roots;
}

} // namespace

void propagate_transforms(World& world) {
    // Both insertions must come before the storage lookups, as the first insertion may be what
    // creates a storage.
    add_missing<Transform, GlobalTransform>(world);
    add_missing<Transform, InheritedVisibility>(world);
    auto* locals = world.find_storage<Transform>();
    auto* globals = world.find_storage<GlobalTransform>();
    if (!locals || !globals) {
        return;
    }
    TransformWalk walk{world.find_storage<Children>(), *locals, *globals, world.write_tick()};
    for (Entity root : hierarchy_roots(world)) {
        walk.visit(root, glm::mat4(1.0f));
    }
}

void propagate_visibility(World& world) {
    add_missing<Visibility, InheritedVisibility>(world);
    auto* computed = world.find_storage<InheritedVisibility>();
    if (!computed) {
        return;
    }
    VisibilityWalk walk{world.find_storage<Children>(), world.find_storage<Visibility>(), *computed,
                        world.write_tick()};
    std::vector<Entity> roots = hierarchy_roots(world);
    // Entities with nothing but a visibility match neither query in hierarchy_roots and would
    // otherwise never be computed.
    world.query<Entity, With<Visibility>, Without<Parent>, Without<Transform>, Without<Children>>().each(
        [&](Entity e) { roots.push_back(e); });
    for (Entity root : roots) {
        walk.visit(root, true);
    }
}

void TransformPlugin::build(App& app) {
    app.add_systems(PostUpdate, ENG_SYSTEM(propagate_transforms)).in_set(TransformPropagateSet{});
    app.add_systems(PostUpdate, ENG_SYSTEM(propagate_visibility))
        .in_set(VisibilityPropagateSet{})
        .after(TransformPropagateSet{});
}

} // namespace eng
