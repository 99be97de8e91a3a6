/*
 * Builds indented JSON text by appending to one output string. Values and keys first pass through
 * before_value, which writes the comma, line break and indent due in the innermost open container.
 * A key then sets after_key_, so the value after it stays on the same line. Opening a container
 * pushes a frame and closing pops it, so begin and end calls must pair up.
 */
#include "ew/json/writer.hpp"

#include <charconv>
#include <cmath>

namespace ew::json {

namespace {

void append_escaped(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and match the control
        // character test below. As unsigned they are copied unchanged, which keeps UTF-8 text
        // intact.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

std::string float_text(float f) {
    if (!std::isfinite(f))
        return "null";
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, ec == std::errc() ? end : buf);
    // A whole number gets a decimal part, so 3 becomes 3.0, while text with a point or an exponent
    // stays as it is.
    if (s.find_first_not_of("-0123456789") == std::string::npos)
        s += ".0";
    return s;
}

void Writer::newline_indent() {
    out_ += '\n';
    out_.append(frames_.size() * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (frames_.empty())
        return;
    Frame& top = frames_.back();
    if (!top.empty)
        out_ += ',';
    top.empty = false;
    newline_indent();
}

void Writer::open(char bracket, bool object) {
    before_value();
    out_ += bracket;
    frames_.push_back(Frame{object, true});
}

void Writer::close(char bracket) {
    // Read before the pop, since the frame is gone afterwards. An empty container closes on its
    // opening line; otherwise the reduced depth lines the bracket up with that line.
    const bool empty = frames_.back().empty;
    frames_.pop_back();
    if (!empty)
        newline_indent();
    out_ += bracket;
}

void Writer::begin_object() {
    open('{', true);
}
void Writer::end_object() {
    close('}');
}
void Writer::begin_array() {
    open('[', false);
}
void Writer::end_array() {
    close(']');
}

void Writer::key(std::string_view k) {
    before_value();
    append_escaped(out_, k);
    out_ += ": ";
    after_key_ = true;
}

void Writer::string(std::string_view s) {
    before_value();
    append_escaped(out_, s);
}

void Writer::boolean(bool b) {
    before_value();
    out_ += b ? "true" : "false";
}

void Writer::null() {
    before_value();
    out_ += "null";
}

void Writer::number(float f) {
    before_value();
    out_ += float_text(f);
}

void Writer::number(std::int64_t i) {
    before_value();
    out_ += std::to_string(i);
}

void Writer::number(std::uint64_t u) {
    before_value();
    out_ += std::to_string(u);
}

} // namespace ew::json
