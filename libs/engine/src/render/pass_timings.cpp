/*
 * Maps each render pass to a fixed label. The strings are literals, so the pointers stay valid;
 * without a default case compilers can warn of an unhandled pass, and unknown values give "?".
 */
#include "eng/render/pass_timings.hpp"

namespace eng {

const char* render_pass_name(RenderPass pass) {
    switch (pass) {
    case RenderPass::Prepare:
        return "prepare (cull, batch, upload)";
    case RenderPass::Shadows:
        return "shadow cascades";
    case RenderPass::Opaque:
        return "opaque";
    case RenderPass::Effects:
        return "transparent and additive (effects)";
    case RenderPass::AmbientOcclusion:
        return "ambient occlusion";
    case RenderPass::Bloom:
        return "bloom";
    case RenderPass::Composite:
        return "grading, anti-aliasing and scaling";
    }
    return "?";
}

} // namespace eng
