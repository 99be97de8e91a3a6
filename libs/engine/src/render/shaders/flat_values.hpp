#pragma once
// Uniforms a full-screen pass hands from its vertex stage to its fragments as flat inputs.
//
// Software GL loads a uniform at every pixel, lane by lane, while a flat input costs one
// broadcast per block of pixels; a full-screen triangle's vertex stage runs three times. So the
// busiest passes read the values that are the same at every pixel through flat inputs named
// like the uniforms, and their fragment code reads them as it would read the uniforms.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::shaders {

struct FlatValue {
    std::string_view type;       // a GLSL type a shader stage may output: float, vec4, mat4, ivec4...
    std::string_view name;       // the uniform's name, which the fragment code keeps using
    std::string_view count = {}; // array length (a number or a macro), empty for a single value
};

// A fragment stage whose uniforms go to the vertex stage.
struct HandedOn {
    std::string uniforms;          // the uniform declarations, for the vertex stage
    std::string fragment;          // the source with flat inputs in their place
    std::vector<FlatValue> values; // views into the source given
};

// Every line of `fragment` that declares one uniform other than a sampler, `uniform <type>
// <name>;` or `uniform <type> <name>[<count>];` (a comment may follow), and stands outside any
// #if block, becomes a flat input; everything else stays as it is.
HandedOn hand_on_uniforms(std::string_view fragment);

// Fragment stage: the flat inputs, and a macro per value so that its uniform's name reads it.
std::string flat_value_inputs(std::span<const FlatValue> values);

// A full-screen triangle's vertex stage (v_uv as kFullscreenVertex has it) that copies every
// value to its flat output; `declarations` declares the uniforms it copies from.
std::string fullscreen_vertex_handing_on(std::string_view declarations, std::span<const FlatValue> values);

} // namespace eng::shaders
