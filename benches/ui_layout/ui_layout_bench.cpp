// Lays out and draws a UI of 2,000 nodes, 500 of them texts: a screen full of panels with
// rows of labelled cells. Reports milliseconds per frame for an unchanged layout, one changed
// text, a full relayout, building the draw list, a whole unchanged frame of the UI plugin, and
// drawing with GL (when a display is available).

#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ui/ui_document.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "eng/ui/ui_renderer.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace eng::ui;

// Builds the benchmark screen through `api`: node(style, parent) makes a node, text(node,
// string, size) gives it a text, panel_look(node) and cell_look(node) its decoration.
// 1 root + 20 panels x (1 panel + 1 header + 9 rows x (1 row + 10 cells)) = 2,021 nodes, of which
// 20 headers + 20 x 9 rows x 2 + 20 x 6 rows x 1 = 500 texts.
template <class Api>
void build_screen(Api& api) {
    Style root;
    root.position_type = PositionType::Absolute;
    root.left = root.right = root.top = root.bottom = px(0);
    root.flex_wrap = FlexWrap::Wrap;
    root.column_gap = root.row_gap = px(6);
    root.padding = UiRect::all(px(8));
    // The api chooses its handle type: LayoutId for BenchUi, eng::Entity for BenchEcs. A parent's
    // handle must exist before its children, so the tree is built from the root down.
    const auto r = api.node(root, std::nullopt);
    for (int p = 0; p < 20; ++p) {
        Style panel;
        panel.width = px(300);
        panel.flex_direction = FlexDirection::Column;
        panel.padding = UiRect::all(px(6));
        panel.row_gap = px(2.5f);
        panel.border = UiRect::all(px(1.5f));
        const auto pn = api.node(panel, r);
        api.panel_look(pn);
        api.text(api.node({}, pn), "Panel " + std::to_string(p) + " — towers and waves", 18.0f);
        for (int row = 0; row < 9; ++row) {
            Style rs;
            rs.column_gap = px(4);
            rs.align_items = AlignItems::Center;
            const auto rn = api.node(rs, pn);
            for (int c = 0; c < 10; ++c) {
                Style cs;
                cs.flex_grow = 1;
                cs.flex_basis = px(0);
                cs.padding = UiRect::all(px(2));
                const auto cell = api.node(cs, rn);
                // Columns 0 and 1 carry a text in every row and column 2 only in rows 0, 1, 3, 4,
                // 6 and 7; the other cells get a background instead. A panel thus has 1 + 9 x 2 +
                // 6 = 25 texts, and 20 panels make 500.
                if (c == 0) {
                    api.text(cell, "Row " + std::to_string(row) + " value", 13.0f);
                } else if (c == 1 || (c == 2 && row % 3 != 2)) {
                    api.text(cell, std::to_string(row * 37 + p), 13.0f);
                } else {
                    api.cell_look(cell);
                }
            }
        }
    }
}

// Used by both BenchUi and BenchEcs, so the two screens carry the same panel decoration.
BackgroundGradient panel_gradient() {
    Gradient g;
    g.linear.stops = {{{0.13f, 0.11f, 0.1f, 0.94f}, auto_val(), 0.5f},
                      {{0.07f, 0.06f, 0.055f, 0.96f}, auto_val(), 0.5f}};
    return BackgroundGradient{{g}};
}
BoxShadow panel_shadow() {
    return BoxShadow{{ShadowStyle{{0, 0, 0, 0.55f}, px(0), px(4), px(0), px(14)}}};
}

// The screen as a bare UiDocument, driven directly without an app. It is its own api for
// build_screen(), which calls back into node(), text() and the look methods.
struct BenchUi {
    eng::text::FontLibrary fonts;
    UiDocument doc;
    LayoutContext context{{1600.0f, 900.0f}, 1.0f};
    std::vector<LayoutId> texts;
    eng::text::FontId font = 0;
    int node_count = 0;

    BenchUi() {
        auto f = fonts.load_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font = f ? *f : 0;
        build_screen(*this);
        // Lays the screen out once before any timing, so the first run of BM_LayoutUnchanged does
        // not include the initial layout.
        doc.update_layout(context, fonts);
        doc.update_frame();
    }

    LayoutId node(const Style& s, std::optional<LayoutId> parent) {
        const LayoutId id = doc.create(s);
        // Only the root comes without a parent. Children are appended as they are made, so their
        // order in the tree is the order of the calls.
        if (parent) {
            doc.append_child(*parent, id);
        }
        ++node_count;
        return id;
    }
    void text(LayoutId id, const std::string& s, float size) {
        UiText t;
        t.text = s;
        t.font = font;
        t.font_size = size;
        t.shadow = TextShadow{};
        doc.set_text(id, t);
        texts.push_back(id);
    }
    void panel_look(LayoutId id) {
        NodeData& d = doc.data(id);
        d.gradient = panel_gradient();
        d.border_color = BorderColor::all({0.5f, 0.4f, 0.25f, 1.0f});
        d.radius = BorderRadius::all(px(8));
        d.shadow = panel_shadow();
    }
    void cell_look(LayoutId id) {
        doc.data(id).background = BackgroundColor{{0.2f, 0.16f, 0.12f, 1.0f}};
        doc.data(id).radius = BorderRadius::all(px(3));
    }
};

// The same screen as entities, run through the UI plugin's systems.
struct BenchEcs {
    eng::App app;
    int node_count = 0;
    int text_count = 0;

    // The window has the same 1600 by 900 size as BenchUi's context. The closing update runs the
    // plugin once over the new entities, so the measured frames start from a screen it has already
    // processed.
    BenchEcs() {
        app.add_plugins(UiPlugin{});
        app.world().insert_resource(UiWindow{{1600.0f, 900.0f}, 1.0f});
        build_screen(*this);
        app.update();
    }
    eng::Entity node(const Style& s, std::optional<eng::Entity> parent) {
        const eng::Entity e = app.world().spawn(Node{s});
        if (parent) {
            eng::set_parent(app.world(), e, *parent);
        }
        ++node_count;
        return e;
    }
    void text(eng::Entity e, const std::string& s, float size) {
        // Only the size is given for the font; the rest of TextFont stays at its defaults, unlike
        // BenchUi, which sets the id of the font it loaded.
        app.world().insert(e, Text{s}, TextFont{{}, size, {}}, TextShadow{});
        ++text_count;
    }
    void panel_look(eng::Entity e) {
        app.world().insert(e, panel_gradient(), BorderColor::all({0.5f, 0.4f, 0.25f, 1.0f}),
                           BorderRadius::all(px(8)), panel_shadow());
    }
    void cell_look(eng::Entity e) {
        app.world().insert(e, BackgroundColor{{0.2f, 0.16f, 0.12f, 1.0f}}, BorderRadius::all(px(3)));
    }
};

// Built on the first call and shared by the benchmarks that use the document, so one that alters
// it must leave it laid out for the next. Callers fetch it before their timing loop, which keeps
// the construction out of the results.
BenchUi& ui() {
    static BenchUi instance;
    return instance;
}

void report(benchmark::State& state) {
    state.counters["nodes"] = ui().node_count;
    state.counters["texts"] = static_cast<double>(ui().texts.size());
}

void BM_LayoutUnchanged(benchmark::State& state) {
    BenchUi& u = ui();
    for (auto _ : state) {
        u.doc.update_layout(u.context, u.fonts);
    }
    report(state);
}
BENCHMARK(BM_LayoutUnchanged)->Unit(benchmark::kMillisecond);

// texts[5] is the number cell of row 1 in panel 0: index 0 is the header, 1 to 3 belong to row 0,
// and 4 is the label of row 1. It starts as "37" (1 x 37 + 0).
void BM_LayoutOneTextChanged(benchmark::State& state) {
    BenchUi& u = ui();
    int n = 0;
    for (auto _ : state) {
        // Starts from a copy of the current text so that font, size and shadow stay as they were;
        // the counter makes each string in a run differ from the one before.
        UiText t = *u.doc.data(u.texts[5]).text;
        t.text = std::to_string(n++);
        u.doc.set_text(u.texts[5], t);
        u.doc.update_layout(u.context, u.fonts);
    }
    report(state);
}
BENCHMARK(BM_LayoutOneTextChanged)->Unit(benchmark::kMillisecond);

void BM_LayoutFull(benchmark::State& state) {
    BenchUi& u = ui();
    float w = 1600.0f;
    for (auto _ : state) {
        // A new viewport invalidates every cached answer.
        w = w == 1600.0f ? 1601.0f : 1600.0f;
        u.context.viewport.x = w;
        u.doc.update_layout(u.context, u.fonts);
    }
    // After an odd number of iterations the width is 1601. Restoring it and laying out again,
    // outside the loop, gives later benchmarks the 1600 screen.
    u.context.viewport.x = 1600.0f;
    u.doc.update_layout(u.context, u.fonts);
    report(state);
}
BENCHMARK(BM_LayoutFull)->Unit(benchmark::kMillisecond);

// Uses the positions of the last update_layout() and runs no layout itself; DoNotOptimize keeps
// the compiler from dropping the list as unused.
void BM_FrameAndDrawList(benchmark::State& state) {
    BenchUi& u = ui();
    UiDrawList list;
    for (auto _ : state) {
        u.doc.update_frame();
        u.doc.build_draw_list(list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["instances"] = static_cast<double>(list.instances.size());
    report(state);
}
BENCHMARK(BM_FrameAndDrawList)->Unit(benchmark::kMillisecond);

// A whole app frame with only the UI plugin: mirroring the entities, layout and picking when
// nothing changed.
void BM_EcsFrameUnchanged(benchmark::State& state) {
    // Static because the library may call the function several times while it looks for a suitable
    // iteration count; the app is built only once, before the loop.
    static BenchEcs ecs;
    for (auto _ : state) {
        ecs.app.update();
    }
    state.counters["nodes"] = ecs.node_count;
    state.counters["texts"] = ecs.text_count;
}
BENCHMARK(BM_EcsFrameUnchanged)->Unit(benchmark::kMillisecond);

void BM_DrawGl(benchmark::State& state) {
    BenchUi& u = ui();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for GL drawing");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("ui bench", 0, 0, 1600, 900, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no GL 3.3 context");
        if (window) {
            SDL_DestroyWindow(window);
        }
        return;
    }
    {
        // Draws into a texture of its own, because the pixels of a hidden window's framebuffer
        // need not be kept. The enclosing block ends the renderer's life before the context is
        // deleted below.
        GLuint fbo = 0, color = 0;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1600, 900, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        auto renderer = UiRenderer::create();
        if (!renderer) {
            state.SkipWithError(renderer.error().c_str());
        } else {
            UiDrawList list;
            // Built once ahead of the loop, so the timing covers clearing, drawing and the
            // read-back but not the building of the list.
            u.doc.update_frame();
            u.doc.build_draw_list(list);
            std::uint8_t pixel[4];
            for (auto _ : state) {
                glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                (*renderer)->draw(list, u.fonts, {1600, 900});
                // Reading a pixel waits for the rasteriser to finish the frame.
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            }
            state.counters["draw_calls"] = (*renderer)->draw_calls_last_frame();
        }
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    report(state);
}
// A fixed count makes the library skip its search for one, so the window and context are not set
// up again for each trial.
BENCHMARK(BM_DrawGl)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
