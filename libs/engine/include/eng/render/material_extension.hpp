#pragma once
// A standard material whose main-pass fragment stage is replaced by a custom GLSL shader with
// its own uniform block and textures.
//
// The shader source is a fragment-stage body. The renderer puts in front of it the GLSL
// version line and the standard prelude (see `extension_prelude_doc()` in the renderer's
// shader library for the declared inputs and helper functions), and the file must define
// `void main()`, usually calling `standard_pbr_input()`, editing it, then
// `write_lit_output(input)`.
//
// Bindings: the extension's uniform block must be declared as
//     layout(std140) uniform MaterialExtension { ... };
// and receives `uniform_data` (bound at the block binding the renderer reserves for
// extensions). Each texture entry names a binding number `b` (games count from 100) and the
// shader declares it as `uniform sampler2D ext_texture_<b>;` or
// `uniform sampler2DArray ext_texture_<b>;` by the entry's dimension. A sampler binding of the
// game's own numbering has no GL counterpart: every texture carries its own sampler settings.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/render/image.hpp"
#include "eng/render/material.hpp"

namespace eng {

struct ExtensionTexture {
    std::uint32_t binding = 0;
    TextureDimension dimension = TextureDimension::D2;
    // Absent: the renderer binds its white 1 × 1 fallback of that dimension.
    std::optional<TextureId> texture;
};

struct MaterialExtension {
    std::string shader_name; // for error messages and for the program cache
    std::string fragment_source;
    std::vector<std::uint8_t> uniform_data; // std140 layout
    std::vector<ExtensionTexture> textures;
};

struct RenderExtendedMaterial {
    RenderMaterial base;
    MaterialExtension extension;
};

} // namespace eng
