/*
 * Ties file extensions to the functions that turn bytes into engine assets. The server calls these
 * on its worker thread, and a returned error text ends up in its warning for the file. Fonts and
 * shaders are handled here, the other formats by decoders elsewhere.
 */
#include "eng/assets/engine_loaders.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "eng/assets/font_data.hpp"
#include "eng/assets/image.hpp"
#include "eng/assets/shader_source.hpp"
#include "eng/audio/sound.hpp"
#include "eng/scene/gltf_import.hpp"
#include "ew/core/text_file.hpp"

namespace eng {

namespace {

// FreeType is opened just to prove that the file is a font and to read its names; what is kept is
// the raw bytes.
ew::Result<FontData, std::string> load_font(LoadContext& ctx) {
    const auto& bytes = ctx.bytes();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return ew::err(std::string("FreeType could not start"));
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so bytes must stay alive until the face is closed.
    FT_Error error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    FontData font;
    if (error == 0) {
        // A font may lack these names, and building a string from null is undefined.
        font.family = face->family_name ? face->family_name : "";
        font.style = face->style_name ? face->style_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (error != 0)
        return ew::err(std::string("the file is not a font FreeType can read"));
    font.bytes = bytes;
    return font;
}

ew::Result<ShaderSource, std::string> load_shader(LoadContext& ctx) {
    std::string text(ctx.bytes().begin(), ctx.bytes().end());
    // npos means that no invalid byte was found.
    if (ew::find_invalid_utf8(text) != std::string::npos)
        return ew::err(std::string("the shader is not valid UTF-8 text"));
    return ShaderSource{ctx.path().path, std::move(text)};
}

} // namespace

void register_engine_loaders(AssetServer& server) {
    server.register_loader<Image>({"png", "jpg", "jpeg"},
                                  [](LoadContext& ctx) { return decode_image(ctx.bytes()); });
    server.register_loader<Sound>({"ogg"}, [](LoadContext& ctx) { return load_vorbis(ctx.bytes()); });
    server.register_loader<ShaderSource>({"glsl", "vert", "frag", "wgsl"}, load_shader);
    server.register_loader<FontData>({"ttf", "otf"}, load_font);
    register_gltf_loader(server);
}

} // namespace eng
