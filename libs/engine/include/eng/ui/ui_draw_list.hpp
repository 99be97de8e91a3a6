#pragma once
// Turns the painted nodes of a frame into instanced quads for the UI shader: every shape is a
// signed-distance rounded box, so fills, rings and soft shadows cost one quad each.

#include "eng/ui/ui_frame.hpp"
#include "eng/ui/ui_text.hpp"

#include <cstdint>
#include <vector>

namespace eng::ui {

enum class QuadKind : std::uint8_t { Fill, LinearGradient, RadialGradient, Ring, Shadow, Image, Glyph };
inline constexpr std::uint32_t kAllQuadKinds = (1u << 7) - 1u; // one bit per QuadKind

// One instance, laid out as thirteen vec4 vertex attributes.
struct UiInstance {
    float rect[4];        // x, y, width, height in the node's local pixels
    float axes[4];        // local-to-screen linear part: x axis, y axis
    float origin_kind[4]; // screen origin x, y; kind; unused
    float clip[4];        // screen min x, min y, max x, max y
    float radii[4];       // top-left, top-right, bottom-right, bottom-left
    float widths[4];      // ring: left, top, right, bottom; shadow: blur
    float colors[4][4];   // fill/tint; ring: left, top, right, bottom; gradients: stops
    float stops[4];       // gradient stop points (0..1) and the stop count
    float gradient[4];    // hints 0 and 1; linear: angle, length; radial: centre x, y
    float uv[4];          // texture rectangle (0..1), or radial radius in uv[0]
};
static_assert(sizeof(UiInstance) == 13 * 16, "the shader reads thirteen vec4s");

inline constexpr std::uint32_t kNoAtlas = 0xFFFFFFFFu;
inline constexpr std::uint32_t kAnyTexture = 0xFFFFFFFFu; // a batch without images

// Consecutive instances that share textures.
struct UiBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t texture = kAnyTexture; // image texture, 0 for the white one
    std::uint32_t atlas = kNoAtlas;
};

struct UiDrawList {
    std::vector<UiInstance> instances;
    std::vector<UiBatch> batches;
};

// The quad kinds among a batch's instances, bit i for QuadKind i.
std::uint32_t batch_kinds(const UiDrawList& list, const UiBatch& batch);

// The UI shader comes in a few builds, each for a set of kinds, cheapest first: plain fills,
// then text, borders, shadows and images joined in that order, then every kind. Returns the
// cheapest set that holds `kinds`. Few builds mean few first draws that wait for software GL
// to compile one.
std::uint32_t shader_kinds(std::uint32_t kinds);

// What a node draws; null parts draw nothing.
struct NodeLook {
    const BackgroundColor* background = nullptr;
    const BackgroundGradient* gradient = nullptr;
    const BorderColor* border_color = nullptr;
    const BorderRadius* radius = nullptr;
    const Outline* outline = nullptr;
    const BoxShadow* shadow = nullptr;
    const ImageNode* image = nullptr;
    const UiText* text = nullptr;
    const TextCache* text_cache = nullptr;
};

// Corner radii in pixels for a box of `size`, clamped to half its shorter side.
glm::vec4 resolve_radii(const BorderRadius& r, glm::vec2 size, float scale);

void build_draw_list(const LayoutTree& tree, const UiFrame& frame, const std::vector<NodeLook>& looks,
                     float scale, UiDrawList& out);

} // namespace eng::ui
