#pragma once
// The pretty writer: two-space indent, one member or element per line, `"key": value`, empty
// arrays and objects as [] and {}. A 32-bit float is written as the shortest text that reads back
// to the same float, with ".0" on whole numbers (0.8, 1.0, 1.15); 64-bit integers are exact. A
// float that is not finite has no JSON form and is written as null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ew::json {

class Writer {
public:
    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next member; its value follows with one of the calls below.
    void key(std::string_view k);

    void string(std::string_view s);
    void boolean(bool b);
    void null();
    void number(float f);
    void number(std::int64_t i);
    void number(std::uint64_t u);
    void number(std::int32_t i) { number(static_cast<std::int64_t>(i)); }
    void number(std::uint32_t u) { number(static_cast<std::uint64_t>(u)); }

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    struct Frame {
        bool object;
        bool empty;
    };
    void before_value();
    void open(char bracket, bool object);
    void close(char bracket);
    void newline_indent();

    std::string out_;
    std::vector<Frame> frames_;
    bool after_key_ = false;
};

// Shortest text that reads back to `f`, with ".0" on whole numbers; "null" when not finite.
std::string float_text(float f);

} // namespace ew::json
