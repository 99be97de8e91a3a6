/*
 * Rewrites a full-screen pass's GLSL so that its vertex stage reads the uniforms and hands them to
 * the fragments. hand_on_uniforms walks the fragment source line by line, collects the
 * declarations it recognises and puts flat inputs in their place; fullscreen_vertex_handing_on
 * then writes the vertex stage that fills those inputs from the same values. Both stages take
 * their names and declarations from the same helpers, which keeps the interface between them
 * matched. The values are views, so the fragment source must outlive them.
 */
#include "flat_values.hpp"

#include <cctype>
#include <optional>

namespace eng::shaders {
namespace {

// Returns a view into the same text. The casts matter because std::isspace is undefined for
// negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Accepts what can be an identifier or a macro's name. Anything with a comma, space or operator
// fails, which is how declarations too complex to move are turned down.
bool is_word(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front())))
        return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

bool is_number(std::string_view s) {
    if (s.empty())
        return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The value a line declares, if it is a uniform a vertex stage may output.
std::optional<FlatValue> declared_value(std::string_view line) {
    // The comment goes first, because the line must end in its semicolon to be recognised.
    if (const auto comment = line.find("//"); comment != std::string_view::npos)
        line = line.substr(0, comment);
    line = trim(line);
    constexpr std::string_view kUniform = "uniform ";
    if (!line.starts_with(kUniform) || !line.ends_with(';'))
        return std::nullopt;
    // Cuts off the leading keyword and the semicolon, leaving the type and the name. Several names
    // in one declaration, as in vec4 a, b, leave a name with a comma in it, which is_word rejects
    // below.
    line = trim(line.substr(kUniform.size(), line.size() - kUniform.size() - 1));
    const auto space = line.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    FlatValue v{line.substr(0, space), trim(line.substr(space + 1))};
    // For u_sections[3] the count becomes 3 and the name u_sections. A length that is an
    // expression, such as N + 1, is neither a word nor a number, so that line stays a uniform.
    if (const auto open = v.name.find('['); open != std::string_view::npos) {
        if (!v.name.ends_with(']'))
            return std::nullopt;
        v.count = trim(v.name.substr(open + 1, v.name.size() - open - 2));
        v.name = trim(v.name.substr(0, open));
        if (!is_word(v.count) && !is_number(v.count))
            return std::nullopt;
    }
    // Samplers are missing because a shader stage cannot output them. A precision qualifier in
    // front of the type also fails this lookup, and the line is then left as it is.
    constexpr std::string_view kTypes[] = {"float", "int",   "uint",  "vec2",  "vec3",
                                           "vec4",  "ivec2", "ivec3", "ivec4", "uvec2",
                                           "uvec3", "uvec4", "mat2",  "mat3",  "mat4"};
    bool known = false;
    for (const std::string_view t : kTypes)
        known = known || v.type == t;
    if (!known || !is_word(v.name))
        return std::nullopt;
    return v;
}

// The vertex stage holds both the uniform and its output, so the two need different names.
std::string flat_name(const FlatValue& v) {
    return "flat_" + std::string(v.name);
}

// Used for inputs and outputs alike: the type and array length must agree in both stages or the
// program does not link.
std::string declaration(const char* qualifier, const FlatValue& v) {
    std::string d = std::string(qualifier) + " " + std::string(v.type) + " " + flat_name(v);
    if (!v.count.empty())
        d += "[" + std::string(v.count) + "]";
    return d + ";\n";
}

} // namespace

HandedOn hand_on_uniforms(std::string_view fragment) {
    HandedOn out;
    int depth = 0; // of #if blocks
    while (!fragment.empty()) {
        const auto end = fragment.find('\n');
        // The line keeps its newline, so lines passed through are copied unchanged. A last line
        // without one takes the rest of the text, which ends the loop.
        const std::string_view line =
            fragment.substr(0, end == std::string_view::npos ? fragment.size() : end + 1);
        fragment.remove_prefix(line.size());
        const std::string_view code = trim(line);
        // This prefix also matches #ifdef and #ifndef. #else and #elif leave the depth alone,
        // since they stay within the same block.
        if (code.starts_with("#if"))
            ++depth;
        else if (code.starts_with("#endif"))
            --depth;
        // A declaration inside a block may be compiled out, while the vertex stage would receive
        // it without its condition.
        const auto value = depth == 0 ? declared_value(line) : std::nullopt;
        if (!value) {
            out.fragment += line;
            continue;
        }
        out.uniforms += std::string(trim(line)) + "\n";
        out.fragment += flat_value_inputs(std::span(&*value, 1));
        out.values.push_back(*value);
    }
    return out;
}

// A vec2 called u_texel gives an input flat_u_texel and a macro from u_texel to it. For an array
// the macro replaces only the name, so the index after it still applies.
std::string flat_value_inputs(std::span<const FlatValue> values) {
    std::string s;
    for (const FlatValue& v : values)
        s += declaration("flat in", v) + "#define " + std::string(v.name) + " " + flat_name(v) + "\n";
    return s;
}

std::string fullscreen_vertex_handing_on(std::string_view declarations, std::span<const FlatValue> values) {
    std::string s(declarations);
    for (const FlatValue& v : values)
        s += declaration("flat out", v);
    s += "out vec2 v_uv;\nvoid main() {\n";
    for (const FlatValue& v : values) {
        // The count is pasted in as text, so a macro used as an array length must be defined in
        // the vertex stage too.
        if (v.count.empty())
            s += "    " + flat_name(v) + " = " + std::string(v.name) + ";\n";
        else
            s += "    for (int i = 0; i < " + std::string(v.count) + "; ++i) " + flat_name(v) +
                 "[i] = " + std::string(v.name) + "[i];\n";
    }
    // Vertices 0, 1 and 2 get p = (0,0), (2,0) and (0,2), hence positions (-1,-1), (3,-1) and
    // (-1,3), which cover the viewport without any vertex buffer. The draw must therefore be three
    // vertices numbered from 0. All three write the same flat values, so it does not matter which
    // one supplies them.
    s += "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
         "    v_uv = p;\n"
         "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n}\n";
    return s;
}

} // namespace eng::shaders
