/*
 * Connects the ECS world to the retained UI document held in UiState. After visibility
 * propagation, sync_ui_tree copies components and hierarchy into the document, then
 * update_ui_layout computes layout and frame and writes ComputedNode back. update_ui_interaction
 * runs in PreUpdate and picks against the document as earlier updates left it. render_ui is not
 * scheduled by the plugin: its caller supplies the target size, and it resolves image textures
 * before drawing. The maps between Entity and LayoutId in UiState tie these steps together.
 */
#include "eng/ui/ui_plugin.hpp"

#include "ui_context.hpp"

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/transform/transform_plugin.hpp"
#include "eng/transform/visibility.hpp"

#include <algorithm>

namespace eng::ui {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The state sits behind a unique_ptr, so the returned pointer stays good while systems insert
// components into the world.
UiState* state_of(World& w) {
    UiContext* c = w.get_resource<UiContext>();
    return c ? c->state.get() : nullptr;
}

// Copies a look component into the document: on change, when first seen, or cleared when gone.
// The storage is looked up once per frame rather than once per entity.
template <class T>
struct Mirror {
    // Null when the world has no storage for T; every entity then counts as lacking the component.
    ComponentStorage<T>* storage;
    Tick last_run;

    // Deliberately usable as an implicit conversion: the lists of w in sync_ui_tree build one
    // Mirror per member through it.
    Mirror(World& w) : storage(w.find_storage<T>()), last_run(w.system_ticks().last_run) {}

    // The test for an empty slot matters for new document nodes: their component may have last
    // changed before the previous run, and the tick alone would then skip it.
    void apply(Entity e, std::optional<T>& slot) const {
        const std::uint32_t i = storage ? storage->slot_of(e) : SparseIndex::npos;
        if (i == SparseIndex::npos) {
            slot.reset();
        } else if (!slot || tick_is_newer(storage->ticks()[i].changed, last_run)) {
            slot = storage->data()[i];
        }
    }
    // Returns a pointer into the storage, or null when the entity lacks T. It is meant for short
    // use within the frame, not for keeping.
    const T* get(Entity e) const {
        const std::uint32_t i = storage ? storage->slot_of(e) : SparseIndex::npos;
        return i == SparseIndex::npos ? nullptr : storage->data() + i;
    }
};

// Maps a font asset to a loaded face, loading it on first use and remembering the result by asset
// id. An invalid handle gives the default face, or id 0 when there is none.
text::FontId resolve_font(const World& w, UiState& st, const Assets<FontData>* fonts, Handle<FontData> h) {
    const text::FontId fallback = st.default_font.value_or(0);
    if (!h.valid()) {
        return fallback;
    }
    auto it = st.font_ids.find(h.id);
    if (it != st.font_ids.end()) {
        return it->second;
    }
    // A missing asset is not remembered, so the lookup is repeated on later frames until the data
    // is there.
    const FontData* data = fonts ? fonts->get(h) : nullptr;
    if (!data) {
        return fallback; // still loading: drawn in the default face until it arrives
    }
    auto loaded = st.fonts.load_memory(data->bytes);
    if (!loaded) {
        log_warn(w, "UI font " + data->family + " " + data->style + " cannot be used: " + loaded.error());
        // Remembering the fallback for unusable data keeps the load and its warning from repeating
        // every frame.
        st.font_ids[h.id] = fallback;
        return fallback;
    }
    st.font_ids[h.id] = *loaded;
    return *loaded;
}

// Compares the fields whose change must go through set_text. A new UiText field that affects
// measuring or line breaking has to be added here, or edits to it would be missed.
bool same_shape(const UiText& a, const UiText& b) {
    return a.text == b.text && a.font == b.font && a.font_size == b.font_size &&
           a.line_height.kind == b.line_height.kind && a.line_height.value == b.line_height.value &&
           a.justify == b.justify && a.line_break == b.line_break;
}

struct TextParts {
    Mirror<Text> text;
    Mirror<TextFont> font;
    Mirror<TextColor> color;
    Mirror<TextBlock> block;
    Mirror<TextShadow> shadow;
};

// Rebuilds the text from its components on every sync and compares it with the stored one, rather
// than relying on change ticks. This also catches a font that finishes loading: its id differs
// from the fallback's, so the text is set again although no component changed.
void mirror_text(const World& w, const TextParts& parts, Entity e, LayoutId id, UiState& st,
                 const Assets<FontData>* fonts) {
    NodeData& d = st.doc.data(id);
    const Text* t = parts.text.get(e);
    if (!t) {
        // An entity that never had text causes no call into the document.
        if (d.text) {
            st.doc.set_text(id, std::nullopt);
        }
        return;
    }
    UiText next;
    next.text = t->value;
    if (const TextFont* f = parts.font.get(e)) {
        next.font = resolve_font(w, st, fonts, f->font);
        next.font_size = f->font_size;
        next.line_height = f->line_height;
    } else {
        next.font = st.default_font.value_or(0);
    }
    if (const TextColor* c = parts.color.get(e)) {
        next.color = c->color;
    }
    if (const TextBlock* b = parts.block.get(e)) {
        next.justify = b->justify;
        next.line_break = b->line_break;
    }
    if (const TextShadow* s = parts.shadow.get(e)) {
        next.shadow = *s;
    }
    if (d.text && same_shape(*d.text, next)) {
        d.text->color = next.color; // colour and shadow do not move the layout
        d.text->shadow = next.shadow;
        return;
    }
    st.doc.set_text(id, std::move(next));
}

} // namespace

// Works in three passes: mirror each node entity, drop nodes whose entity was not met, then link
// children and roots. Linking comes last because it needs ids for all current nodes and none for
// the departed ones.
void sync_ui_tree(World& w) {
    UiState* stp = state_of(w);
    if (!stp) {
        return;
    }
    UiState& st = *stp;
    // Stamped on each node met below; a node with an older stamp has lost its entity or its Node.
    ++st.frame;
    const Assets<FontData>* fonts = w.get_resource<const Assets<FontData>>();
    const struct {
        Mirror<BackgroundColor> background;
        Mirror<BackgroundGradient> gradient;
        Mirror<BorderColor> border_color;
        Mirror<BorderRadius> radius;
        Mirror<Outline> outline;
        Mirror<BoxShadow> shadow;
        Mirror<UiTransform> transform;
        Mirror<ZIndex> z_index;
        Mirror<GlobalZIndex> global_z_index;
        Mirror<Pickable> pickable;
        Mirror<ScrollPosition> scroll;
        Mirror<InheritedVisibility> inherited;
        Mirror<Visibility> visibility;
        Mirror<UiImage> image;
    } m{w, w, w, w, w, w, w, w, w, w, w, w, w, w};
    const TextParts text_parts{w, w, w, w, w};
    std::vector<Entity> nodes;
    w.query<Entity, const Node>().each([&](Entity e, const Node& style) {
        nodes.push_back(e);
        LayoutId id;
        auto it = st.ids.find(e);
        if (it == st.ids.end()) {
            id = st.doc.create(style);
            st.ids.emplace(e, id);
            // These arrays are indexed by LayoutId and must grow together, since later code uses
            // the same id in each of them.
            if (st.entity_of.size() <= id) {
                st.entity_of.resize(id + 1);
                st.seen_frame.resize(id + 1);
                st.image_of.resize(id + 1);
            }
            st.entity_of[id] = e;
        } else {
            id = it->second;
            st.doc.set_style(id, style);
        }
        st.seen_frame[id] = st.frame;
        NodeData& d = st.doc.data(id);
        m.background.apply(e, d.background);
        m.gradient.apply(e, d.gradient);
        m.border_color.apply(e, d.border_color);
        m.radius.apply(e, d.radius);
        m.outline.apply(e, d.outline);
        m.shadow.apply(e, d.shadow);
        m.transform.apply(e, d.transform);
        m.z_index.apply(e, d.z_index);
        m.global_z_index.apply(e, d.global_z_index);
        m.pickable.apply(e, d.pickable);
        const ScrollPosition* scroll = m.scroll.get(e);
        // Copied on every sync without a tick check; removing the component returns the scroll to
        // zero.
        d.scroll = scroll ? scroll->offset : glm::vec2{0.0f};
        // The propagated value wins because it takes ancestors into account. Without it the
        // entity's own Visibility decides, and an entity with neither is visible.
        if (const InheritedVisibility* iv = m.inherited.get(e)) {
            d.visible = iv->visible;
        } else {
            const Visibility* v = m.visibility.get(e);
            d.visible = !v || *v != Visibility::Hidden;
        }
        if (const UiImage* img = m.image.get(e)) {
            // Carries over the texture that render_ui stored earlier, so that rebuilding the node
            // from its component does not reset it to 0.
            d.image = ImageNode{d.image ? d.image->texture : 0, img->color};
            st.image_of[id] = img->image;
        } else {
            d.image.reset();
            st.image_of[id] = {};
        }
        mirror_text(w, text_parts, e, id, st, fonts);
    });

    // Nodes whose entity died or lost Node leave the document; their children stay.
    std::vector<Entity> gone;
    // Collected first and removed afterwards, because erasing from st.ids would invalidate the
    // iterator of this loop.
    for (const auto& [e, id] : st.ids) {
        if (st.seen_frame[id] != st.frame) {
            gone.push_back(e);
        }
    }
    for (Entity e : gone) {
        const LayoutId id = st.ids[e];
        // The child list is emptied before removal so that the children are no longer attached to
        // the node being removed.
        st.doc.set_children(id, {});
        st.doc.remove(id);
        st.ids.erase(e);
        // Keeps a leftover id from leading back to the departed entity when hits are translated.
        st.entity_of[id] = Entity::null();
    }

    // The hierarchy: node children in child order; roots are nodes without a node parent.
    std::vector<LayoutId> roots;
    std::vector<LayoutId> kids;
    for (Entity e : nodes) {
        const LayoutId id = st.ids[e];
        kids.clear();
        // Children without a Node have no id and are skipped, along with whatever lies beneath
        // them.
        for (Entity c : children_of(w, e)) {
            auto it = st.ids.find(c);
            if (it != st.ids.end()) {
                kids.push_back(it->second);
            }
        }
        st.doc.set_children(id, kids);
        const Entity p = parent_of(w, e);
        // A parent without Node also makes a root: in the chain node A, plain entity B, node C,
        // both A and C become roots.
        if (p.is_null() || st.ids.find(p) == st.ids.end()) {
            roots.push_back(id);
        }
    }
    st.doc.set_roots(roots);
}

// Does nothing without a UiWindow. It expects sync_ui_tree to have run just before, so that every
// id in st.ids refers to a current node.
void update_ui_layout(World& w) {
    UiState* stp = state_of(w);
    const UiWindow* window = w.get_resource<const UiWindow>();
    if (!stp || !window) {
        return;
    }
    UiState& st = *stp;
    const UiScale* ui_scale = w.get_resource<const UiScale>();
    // The user's scale and the window's multiply: 1.5 on a window of 2 gives 3 physical pixels per
    // UI unit and an inverse of one third. A product of zero or less is replaced by 1 in both the
    // layout and the inverse.
    const float scale = (ui_scale ? ui_scale->value : 1.0f) * window->scale_factor;
    st.doc.update_layout({window->physical_size, scale > 0.0f ? scale : 1.0f}, st.fonts);
    // Comes after the layout because transforms and clips are derived from the computed sizes and
    // positions.
    st.doc.update_frame();
    const float inverse = scale > 0.0f ? 1.0f / scale : 1.0f;
    for (const auto& [e, id] : st.ids) {
        const ComputedLayout& l = st.doc.layout(id);
        ComputedNode c;
        c.size = l.size;
        c.content_size = l.content_size;
        // This is where the node's local (0, 0) lands on screen, with scrolling and transforms
        // included; for a rotated node it need not be the top left of its bounds.
        c.position = st.doc.frame().nodes[id].to_screen.origin;
        c.border = l.border;
        c.padding = l.padding;
        c.inverse_scale_factor = inverse;
        // An existing component is written only when it differs, so an idle UI does not look
        // changed to other systems.
        if (Mut<ComputedNode> m = w.get_mut<ComputedNode>(e)) {
            m.set_if_neq(c);
        } else {
            w.insert(e, c);
        }
    }
}

// Turns the pointer into Interaction, RelativeCursorPosition and UiHits, all from a single pick so
// that they agree with each other.
void update_ui_interaction(World& w) {
    UiState* stp = state_of(w);
    if (!stp) {
        return;
    }
    UiState& st = *stp;
    const UiPointer* pointer = w.get_resource<const UiPointer>();
    const UiWindow* window = w.get_resource<const UiWindow>();
    std::optional<glm::vec2> at;
    if (pointer && pointer->position) {
        // The frame is in physical pixels, so the pointer is scaled to match: (100, 50) on a
        // window of scale 2 becomes (200, 100). UiScale plays no part here.
        at = *pointer->position * (window ? window->scale_factor : 1.0f);
    }
    const PointerHits hits = st.doc.pick(at);
    auto over = [&](Entity e) {
        auto it = st.ids.find(e);
        return it != st.ids.end() &&
               std::find(hits.over.begin(), hits.over.end(), it->second) != hits.over.end();
    };
    // Buttons get an interaction state when they have none yet.
    std::vector<Entity> missing;
    // Gathered before inserting, since adding a component while the query runs would change the
    // storage it walks.
    w.query<Entity, With<Button>, Without<Interaction>>().each([&](Entity e) { missing.push_back(e); });
    for (Entity e : missing) {
        w.insert(e, Interaction::None);
    }
    const bool just_pressed = pointer && pointer->just_pressed;
    const bool held = pointer && pointer->held;
    // Covers every entity with an Interaction, not just buttons; without a pointer position none
    // of them counts as hovered.
    w.query<Entity, Mut<Interaction>>().each([&](Entity e, Mut<Interaction> i) {
        i.set_if_neq(next_interaction(i.get(), at && over(e), just_pressed, held));
    });
    w.query<Entity, Mut<RelativeCursorPosition>>().each([&](Entity e, Mut<RelativeCursorPosition> r) {
        RelativeCursorPosition next;
        auto it = st.ids.find(e);
        if (at && it != st.ids.end()) {
            // Left empty when there is no pointer or the entity has no node in the document.
            next.normalized = normalized_position(st.doc.tree(), st.doc.frame(), it->second, *at);
        }
        next.mouse_over = at && over(e);
        if (r.get().normalized != next.normalized || r.get().mouse_over != next.mouse_over) {
            r.set(next);
        }
    });
    UiHits next_hits;
    next_hits.any = hits.any;
    // The first hit is taken as the topmost one. The bounds check protects the lookup, and topmost
    // keeps its default when nothing was hit.
    if (!hits.over.empty() && hits.over.front() < st.entity_of.size()) {
        next_hits.topmost = st.entity_of[hits.over.front()];
    }
    if (Mut<UiHits> h = w.resource_mut<UiHits>()) {
        if (h.get().any != next_hits.any || h.get().topmost != next_hits.topmost) {
            h.set(next_hits);
        }
    }
}

// Returns false when there is no UI state or the renderer could not be created, and true once the
// draw has been issued. A GL context must be current.
bool render_ui(World& w, glm::ivec2 target) {
    UiState* stp = state_of(w);
    if (!stp || stp->renderer_failed) {
        return false;
    }
    UiState& st = *stp;
    // Created on the first draw rather than in build, because a GL context is needed. A failure is
    // remembered, so it is neither retried nor reported again.
    if (!st.renderer) {
        auto r = UiRenderer::create();
        if (!r) {
            log_warn(w, "the UI cannot be drawn: " + r.error());
            st.renderer_failed = true;
            return false;
        }
        st.renderer = std::move(*r);
    }
    const Assets<Image>* images = w.get_resource<const Assets<Image>>();
    const UiLinkedTextures* linked = w.get_resource<const UiLinkedTextures>();
    std::vector<std::uint32_t> rendered;
    for (const auto& [e, id] : st.ids) {
        NodeData& d = st.doc.data(id);
        if (!d.image) {
            continue;
        }
        const Handle<Image> h = st.image_of[id];
        std::uint32_t texture = 0;
        // A linked texture is preferred over an uploaded copy and looked up afresh on every draw,
        // so a replaced link takes effect at once.
        const auto live = [&]() -> std::optional<std::uint32_t> {
            if (!linked || !h.valid())
                return std::nullopt;
            auto it = linked->textures.find(h.id);
            return it == linked->textures.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
        }();
        // Tells the document whether the texture comes from a link.
        d.image->rendered = live.has_value();
        if (live) {
            texture = *live;
            rendered.push_back(texture);
        } else if (h.valid()) {
            auto it = st.textures.find(h.id);
            const Image* img = images ? images->get(h) : nullptr;
            // An upload happens once per asset id, and only with enough RGBA bytes: a 2 by 2 image
            // needs 16. The size_t cast makes the product wide before it is multiplied.
            if (it != st.textures.end()) {
                texture = it->second;
            } else if (img && img->pixels.size() >= std::size_t(img->width) * img->height * 4) {
                // A render target's image has no pixels of its own; it draws white until linked.
                texture = st.renderer->upload_image(static_cast<int>(img->width),
                                                    static_cast<int>(img->height), img->pixels.data());
                st.textures[h.id] = texture;
            }
        }
        d.image->texture = texture;
    }
    // Follows the loop above because the draw list is built from the textures just stored in the
    // nodes.
    st.doc.build_draw_list(st.draw_list);
    st.renderer->set_rendered_textures(std::move(rendered));
    st.renderer->draw(st.draw_list, st.fonts, target);
    return true;
}

void UiPlugin::build(App& app) {
    app.init_resource<UiScale>();
    app.init_resource<UiWindow>();
    app.init_resource<UiPointer>();
    app.init_resource<UiHits>();
    // A context inserted earlier is kept, together with its fonts.
    if (!app.world().has_resource<UiContext>()) {
        UiContext ctx{std::make_unique<UiState>()};
        auto f = ctx.state->fonts.load_file(kDefaultFontPath);
        // A missing font file is only a warning: the UI still runs, and default_font stays empty.
        if (f) {
            ctx.state->default_font = *f;
            ctx.state->fonts.set_fallback(*f);
        } else {
            log_warn(app.world(), "no default UI font: " + f.error());
        }
        app.insert_resource(std::move(ctx));
    }
    app.add_systems(PreUpdate, update_ui_interaction).named("update_ui_interaction");
    // The chain keeps layout behind the sync, and both wait for visibility propagation because the
    // sync reads InheritedVisibility.
    app.add_systems(PostUpdate, sync_ui_tree, update_ui_layout)
        .chain()
        .in_set(UiSystems{})
        .after(VisibilityPropagateSet{});
}

} // namespace eng::ui
