#pragma once
// GLSL sources of the renderer, embedded in the library.

#include <string>

namespace eng::shaders {

// Sizes the C++ side and the shaders must agree on, as defines: MAX_JOINTS, LIGHT_TILE_SIZE.
std::string limit_defines();

// Shared declarations: the per-frame block and colour helpers.
extern const char* const kFrameBlock;
extern const char* const kColorFunctions;
// A surface's shadow and fog terms: their declarations (SURFACE_VARYING says what they are)
// and place_surface(), which fills them.
extern const char* const kSurfaceVaryings;
extern const char* const kSurfaceTerms;
// Main pass.
extern const char* const kSkinning; // the joint palettes and skin_matrix() when SKINNED
extern const char* const kStandardVertex;
extern const char* const kStandardFragmentPrelude; // inputs, material block, lighting, output
extern const char* const kStandardFragmentMain;
// Deferred lighting: lights the surfaces the main pass left in the G-buffer (after the prelude,
// with DEFERRED_LIGHTING defined).
extern const char* const kDeferredLightingMain;
// Shadow maps.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Full-screen passes.
extern const char* const kFullscreenVertex;
extern const char* const kBloomDownsampleFragment;
extern const char* const kBloomUpsampleFragment;
extern const char* const kSsaoFragment;
extern const char* const kSsaoBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kFxaaFragment;
extern const char* const kBlitFragment;

} // namespace eng::shaders
