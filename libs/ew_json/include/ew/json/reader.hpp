#pragma once
// The pull reader: walks one JSON document value by value, either over UTF-8 text or over a
// buffered Value, through one interface. Objects come key by key in document order (a repeated
// key is handed out again, so the caller sees duplicates), arrays element by element.
//
// Only space, tab, line feed and carriage return count as whitespace. Arrays and objects may
// nest 128 deep; the next level fails with "recursion limit exceeded" instead of exhausting the
// stack. Every error carries the position at which reading stopped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/json/error.hpp"
#include "ew/json/number.hpp"
#include "ew/json/position.hpp"
#include "ew/json/value.hpp"

namespace ew::json {

// A value that is neither array nor object. `text` (strings) stays valid until the next call
// on the reader that produced it.
struct Scalar {
    ValueKind kind = ValueKind::Null;
    bool boolean = false;
    Number number;
    std::string_view text;
    Position position;
};

// An object key, escapes decoded; `text` stays valid until the next call on the reader.
struct Key {
    std::string_view text;
    Position position;
};

template <typename T>
using Read = ew::Result<T, Error>;

class Reader {
public:
    static constexpr std::size_t max_depth = 128;

    // Reads the document in `text`, which must outlive the reader.
    explicit Reader(std::string_view text);
    // Reads a buffered value again; `value` must outlive the reader.
    explicit Reader(const Value& value);

    // The kind of the next value, without consuming it.
    Read<ValueKind> peek();
    // Consumes the next value, which must not be an array or object.
    Read<Scalar> read_scalar();

    // Consumes the opening brace of the next value, which must be an object.
    Read<ew::Unit> begin_object();
    // The next key of the innermost object, or nothing once its closing brace has been consumed.
    // After a key the reader stands at that key's value, which must be consumed next.
    Read<std::optional<Key>> next_key();

    // Consumes the opening bracket of the next value, which must be an array.
    Read<ew::Unit> begin_array();
    // Whether another element of the innermost array follows; false once its closing bracket
    // has been consumed. After true the reader stands at that element.
    Read<bool> next_element();
    // Ends the innermost array after the caller has consumed `count` elements and wants no
    // more. Further elements fail: over text with "trailing characters" at the first of them,
    // over a buffered value with an invalid-length error giving the total count.
    Read<ew::Unit> close_array(std::size_t count);

    // Consumes the next value whatever it is; it must still be well-formed.
    Read<ew::Unit> skip_value();
    // Consumes the next value and returns it in full.
    Read<Value> buffer_value();

    // Checks that only whitespace follows the document.
    Read<ew::Unit> finish();

    // An invalid-type error for the next value, describing what it is (reading a scalar to name
    // it) against `expected`; a syntax error met while doing so is returned instead.
    Error invalid_type(std::string_view expected);

    // Where the token last read or peeked stands.
    Position position() const;

    bool buffered() const { return tree_root_ != nullptr; }

private:
    struct TextFrame {
        bool object;
        bool first;
    };
    struct TreeFrame {
        const Value* node;
        std::size_t next;
    };

    // Text mode. The scanners report failure by returning false after storing the error in
    // error_, so that the path of well-formed text builds no result objects.
    void skip_whitespace();
    Position here() const;
    void mark_token() {
        token_offset_ = pos_;
        token_line_ = line_;
        token_line_start_ = line_start_;
    }
    bool fail(Error e) {
        error_ = std::move(e);
        return false;
    }
    bool fail_syntax(std::string_view message) { return fail(syntax_error(message, here())); }
    bool fail_eof(std::string_view message) { return fail(eof_error(message, here())); }
    Error take_error() { return std::move(error_); }
    bool peek_text(ValueKind& kind);
    bool scan_scalar(Scalar& out);
    bool scan_string(std::string_view& out);
    bool scan_escaped(std::size_t start, std::string_view& out);
    bool scan_hex4(std::uint32_t& out);
    bool scan_number(Number& out);
    bool scan_literal(std::string_view word);
    bool push_text(bool object);
    bool next_key_text(std::optional<Key>& out);
    bool next_element_text(bool& more);
    bool skip_text();
    bool buffer_text(Value& out);

    Read<ew::Unit> begin_container(ValueKind kind);

    // Tree mode.
    Read<ValueKind> peek_tree();
    const Value* take_tree();

    // Text mode state.
    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint32_t line_ = 1;
    std::size_t line_start_ = 0;
    std::size_t token_offset_ = 0;
    std::uint32_t token_line_ = 1;
    std::size_t token_line_start_ = 0;
    std::vector<TextFrame> text_frames_;
    std::string scratch_; // decoded strings that held escapes
    Error error_;         // the failure a scanner reported

    // Tree mode state.
    const Value* tree_root_ = nullptr;
    const Value* tree_current_ = nullptr; // the value the reader stands at, if any
    std::vector<TreeFrame> tree_frames_;
    Position tree_position_;
};

} // namespace ew::json
