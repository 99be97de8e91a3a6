/*
 * Hands out JSON piece by piece from one of two sources: raw text scanned on demand, or a Value
 * tree already in memory. In text mode the internal steps return false on failure and the public
 * call then takes the stored error and returns it. A caller opens a container, then alternates
 * next_key or next_element with reading the value offered, until the call reports the end, which
 * also closes the container. A stack of frames per mode remembers the open containers and how far
 * each has got. After the outermost value, finish rejects any text left over.
 */
#include "ew/json/reader.hpp"

namespace ew::json {

namespace {

constexpr std::string_view eof_in_value = "EOF while parsing a value";
constexpr std::string_view not_scalar = "expected a value that is not an array or object";

// The text is a view into the tree node, not a copy, so the scalar must not outlive the tree.
Scalar scalar_of(const Value& v) {
    Scalar s;
    s.kind = v.kind;
    s.boolean = v.boolean;
    s.number = v.number;
    s.text = v.text;
    s.position = v.position;
    return s;
}

} // namespace

// Room for sixteen open containers up front; deeper nesting, up to max_depth, only makes the
// vector grow.
Reader::Reader(std::string_view text) : text_(text) {
    text_frames_.reserve(16);
}

// The reader keeps pointers into the value, so the tree must outlive it and stay unchanged while
// it is read.
Reader::Reader(const Value& value)
    : tree_root_(&value), tree_current_(&value), tree_position_(value.position) {}

// Reports where the last marked token began, not where scanning stands now, which is what here()
// gives. Columns count from 1: a token at offset 12 on a line starting at offset 10 is in column
// 3.
Position Reader::position() const {
    if (buffered())
        return tree_position_;
    return Position{token_line_, static_cast<std::uint32_t>(token_offset_ - token_line_start_ + 1)};
}

// ---- text mode ----

bool Reader::peek_text(ValueKind& kind) {
    // Only whitespace is consumed, so peeking can be repeated; the mark set next is what
    // position() reports for this value.
    skip_whitespace();
    mark_token();
    if (pos_ >= text_.size())
        return fail_eof(eof_in_value);
    // The first character alone decides the kind. A word such as "tru" passes as Bool here and
    // fails later in scan_literal.
    switch (text_[pos_]) {
    case '{':
        kind = ValueKind::Object;
        return true;
    case '[':
        kind = ValueKind::Array;
        return true;
    case '"':
        kind = ValueKind::String;
        return true;
    case 't':
    case 'f':
        kind = ValueKind::Bool;
        return true;
    case 'n':
        kind = ValueKind::Null;
        return true;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        kind = ValueKind::Number;
        return true;
    default:
        return fail_syntax("expected value");
    }
}

bool Reader::scan_scalar(Scalar& out) {
    if (!peek_text(out.kind))
        return false;
    out.position = here();
    switch (out.kind) {
    case ValueKind::String:
        return scan_string(out.text);
    case ValueKind::Number:
        return scan_number(out.number);
    case ValueKind::Bool:
        // For this kind peek_text lets through only 't' or 'f', so one letter settles which word
        // must follow in full.
        out.boolean = text_[pos_] == 't';
        return scan_literal(out.boolean ? "true" : "false");
    case ValueKind::Null:
        return scan_literal("null");
    case ValueKind::Array:
    case ValueKind::Object:
        break;
    }
    return fail(syntax_error(not_scalar, out.position));
}

// Expects pos_ on the opening bracket. The frame starts with first set, meaning that no comma is
// due yet.
bool Reader::push_text(bool object) {
    // Checked before the frame is added, so at most max_depth containers are open at once;
    // skip_text and buffer_text rely on this to limit their own recursion.
    if (text_frames_.size() >= max_depth)
        return fail_syntax("recursion limit exceeded");
    text_frames_.push_back(TextFrame{object, true});
    ++pos_;
    return true;
}

bool Reader::next_key_text(std::optional<Key>& out) {
    if (text_frames_.empty() || !text_frames_.back().object)
        return fail_syntax("not inside an object");
    TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return fail_eof("EOF while parsing an object");
    char c = text_[pos_];
    if (c == '}') {
        mark_token();
        ++pos_;
        // The reference top dangles after this pop, so nothing on this path may use it again.
        text_frames_.pop_back();
        out.reset();
        return true;
    }
    // The first key follows the brace directly; each later one needs a comma before it, and a
    // brace straight after that comma is refused, as in {"a":1,}.
    if (top.first) {
        top.first = false;
    } else {
        if (c != ',')
            return fail_syntax("expected `,` or `}`");
        ++pos_;
        skip_whitespace();
        if (pos_ >= text_.size())
            return fail_eof(eof_in_value);
        c = text_[pos_];
        if (c == '}')
            return fail_syntax("trailing comma");
    }
    if (c != '"')
        return fail_syntax("key must be a string");
    // The key stays the token of record, so that errors about it point at it.
    mark_token();
    Key key;
    key.position = position();
    if (!scan_string(key.text))
        return false;
    skip_whitespace();
    if (pos_ >= text_.size())
        return fail_eof("EOF while parsing an object");
    if (text_[pos_] != ':')
        return fail_syntax("expected `:`");
    // Leaves pos_ just after the colon; whitespace before the value is skipped when the value is
    // peeked.
    ++pos_;
    // A key with escapes is a view into scratch_, which the next escaped string overwrites, so a
    // caller that needs it longer must copy it before reading the value.
    out = key;
    return true;
}

bool Reader::next_element_text(bool& more) {
    if (text_frames_.empty() || text_frames_.back().object)
        return fail_syntax("not inside an array");
    TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return fail_eof("EOF while parsing a list");
    const char c = text_[pos_];
    if (c == ']') {
        mark_token();
        ++pos_;
        text_frames_.pop_back();
        more = false;
        return true;
    }
    // True means only that something other than the closing bracket follows. The element is not
    // checked here: [,1] gets past this point and fails with "expected value" when it is read.
    more = true;
    if (top.first) {
        top.first = false;
        return true;
    }
    if (c != ',')
        return fail_syntax("expected `,` or `]`");
    ++pos_;
    skip_whitespace();
    if (pos_ >= text_.size())
        return fail_eof(eof_in_value);
    if (text_[pos_] == ']')
        return fail_syntax("trailing comma");
    return true;
}

// Recursion is bounded by the nesting limit.
bool Reader::skip_text() {
    ValueKind kind;
    if (!peek_text(kind))
        return false;
    if (kind == ValueKind::Object) {
        if (!push_text(true))
            return false;
        std::optional<Key> key;
        while (true) {
            if (!next_key_text(key))
                return false;
            if (!key)
                return true;
            if (!skip_text())
                return false;
        }
    }
    if (kind == ValueKind::Array) {
        if (!push_text(false))
            return false;
        bool more = false;
        while (true) {
            if (!next_element_text(more))
                return false;
            if (!more)
                return true;
            if (!skip_text())
                return false;
        }
    }
    // The scalar is scanned in full and then dropped, so a bad escape or an out-of-range number
    // fails even inside a skipped value.
    Scalar s;
    return scan_scalar(s);
}

bool Reader::buffer_text(Value& v) {
    if (!peek_text(v.kind))
        return false;
    v.position = position();
    if (v.kind == ValueKind::Object) {
        if (!push_text(true))
            return false;
        std::optional<Key> key;
        while (true) {
            if (!next_key_text(key))
                return false;
            if (!key)
                break;
            // This reference survives the recursion below, because nested calls add only to
            // vectors inside m.value and never to v.members.
            Member& m = v.members.emplace_back();
            // Copied before the value is read, since reading it may overwrite the scratch buffer
            // behind the key.
            m.key = std::string(key->text);
            m.key_position = key->position;
            if (!buffer_text(m.value))
                return false;
        }
        // next_key_text has just marked the closing brace, so position() now gives the brace. The
        // array branch gets its end in the same way.
        v.end = position();
        return true;
    }
    if (v.kind == ValueKind::Array) {
        if (!push_text(false))
            return false;
        bool more = false;
        while (true) {
            if (!next_element_text(more))
                return false;
            if (!more)
                break;
            if (!buffer_text(v.items.emplace_back()))
                return false;
        }
        v.end = position();
        return true;
    }
    Scalar s;
    if (!scan_scalar(s))
        return false;
    v.boolean = s.boolean;
    v.number = s.number;
    v.text = std::string(s.text);
    return true;
}

// ---- tree mode ----

Read<ValueKind> Reader::peek_tree() {
    // The pointer is null once the value has been taken, until next_key or next_element offers
    // another.
    if (tree_current_ == nullptr)
        return ew::err(eof_error(eof_in_value, tree_position_));
    tree_position_ = tree_current_->position;
    return tree_current_->kind;
}

// Needs a pending value, so callers go through peek_tree first, which turns null into an error.
// Clearing the pointer means each value can be taken only once.
const Value* Reader::take_tree() {
    const Value* v = tree_current_;
    tree_current_ = nullptr;
    tree_position_ = v->position;
    return v;
}

// ---- public interface ----

Read<ValueKind> Reader::peek() {
    if (buffered())
        return peek_tree();
    ValueKind kind;
    if (!peek_text(kind))
        return ew::err(take_error());
    return kind;
}

Read<Scalar> Reader::read_scalar() {
    if (!buffered()) {
        Scalar s;
        if (!scan_scalar(s))
            return ew::err(take_error());
        return s;
    }
    const ValueKind kind = EW_TRY(peek_tree());
    // A container is refused without being taken, so it stays pending and can still be opened or
    // skipped.
    if (kind == ValueKind::Array || kind == ValueKind::Object)
        return ew::err(syntax_error(not_scalar, tree_position_));
    return scalar_of(*take_tree());
}

// Both modes check the kind first and the depth second, with the same messages, and enter the
// container only when both hold.
Read<ew::Unit> Reader::begin_container(ValueKind kind) {
    const bool object = kind == ValueKind::Object;
    const std::string_view expected = object ? "expected `{`" : "expected `[`";
    if (buffered()) {
        if (EW_TRY(peek_tree()) != kind)
            return ew::err(syntax_error(expected, tree_position_));
        if (tree_frames_.size() >= max_depth)
            return ew::err(syntax_error("recursion limit exceeded", tree_position_));
        // Taking the node leaves no value pending until the first next_key or next_element; the 0
        // is the index of the next child to hand out.
        tree_frames_.push_back(TreeFrame{take_tree(), 0});
        return ew::Unit{};
    }
    ValueKind found;
    if (!peek_text(found))
        return ew::err(take_error());
    if (found != kind)
        return ew::err(syntax_error(expected, here()));
    if (!push_text(object))
        return ew::err(take_error());
    return ew::Unit{};
}

Read<ew::Unit> Reader::begin_object() {
    return begin_container(ValueKind::Object);
}

Read<ew::Unit> Reader::begin_array() {
    return begin_container(ValueKind::Array);
}

Read<std::optional<Key>> Reader::next_key() {
    if (!buffered()) {
        std::optional<Key> key;
        if (!next_key_text(key))
            return ew::err(take_error());
        return key;
    }
    if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Object)
        return ew::err(syntax_error("not inside an object", tree_position_));
    TreeFrame& top = tree_frames_.back();
    // All members have been handed out. As in text mode, the position moves to the closing brace
    // and the frame goes away.
    if (top.next == top.node->members.size()) {
        tree_position_ = top.node->end;
        tree_frames_.pop_back();
        return std::optional<Key>{};
    }
    const Member& m = top.node->members[top.next++];
    // The value becomes pending while the position stays on the key, so an error about the key
    // points there until the value is peeked.
    tree_current_ = &m.value;
    tree_position_ = m.key_position;
    return std::optional<Key>{Key{m.key, m.key_position}};
}

Read<bool> Reader::next_element() {
    if (!buffered()) {
        bool more = false;
        if (!next_element_text(more))
            return ew::err(take_error());
        return more;
    }
    if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Array)
        return ew::err(syntax_error("not inside an array", tree_position_));
    TreeFrame& top = tree_frames_.back();
    if (top.next == top.node->items.size()) {
        tree_position_ = top.node->end;
        tree_frames_.pop_back();
        return false;
    }
    tree_current_ = &top.node->items[top.next++];
    tree_position_ = tree_current_->position;
    return true;
}

// Closes an array from which the caller has taken as many elements as it wants, and fails if more
// remain. The count serves only the tree mode message; text mode cannot know the total without
// reading on.
Read<ew::Unit> Reader::close_array(std::size_t count) {
    if (buffered()) {
        if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Array)
            return ew::err(syntax_error("not inside an array", tree_position_));
        const TreeFrame& top = tree_frames_.back();
        const std::size_t total = top.node->items.size();
        // With three items and two taken, this reports "invalid length 3, expected 2 elements in
        // sequence" at the position of the third.
        if (top.next < total)
            return ew::err(
                invalid_length(total, elements_in_sequence(count), top.node->items[top.next].position));
        tree_position_ = top.node->end;
        tree_frames_.pop_back();
        return ew::Unit{};
    }

    if (text_frames_.empty() || text_frames_.back().object)
        return ew::err(syntax_error("not inside an array", here()));
    const TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_error("EOF while parsing a list", here()));
    const char c = text_[pos_];
    if (c == ']') {
        mark_token();
        ++pos_;
        text_frames_.pop_back();
        return ew::Unit{};
    }
    // No element has been asked for yet, so no comma is due and whatever stands here is surplus.
    if (top.first)
        return ew::err(syntax_error("trailing characters", here()));
    if (c != ',')
        return ew::err(syntax_error("expected `,` or `]`", here()));
    // Looks past the comma to tell [1,] from [1,2]: the first is a trailing comma, the second an
    // element too many.
    ++pos_;
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == ']')
        return ew::err(syntax_error("trailing comma", here()));
    return ew::err(syntax_error("trailing characters", here()));
}

Read<ew::Unit> Reader::skip_value() {
    if (buffered()) {
        EW_TRY(peek_tree());
        take_tree();
        return ew::Unit{};
    }
    if (!skip_text())
        return ew::err(take_error());
    return ew::Unit{};
}

Read<Value> Reader::buffer_value() {
    if (buffered()) {
        EW_TRY(peek_tree());
        // A deep copy, so the result does not depend on the tree being read.
        return Value(*take_tree());
    }
    Value v;
    if (!buffer_text(v))
        return ew::err(take_error());
    return v;
}

Read<ew::Unit> Reader::finish() {
    // A tree has no text behind it, so there is nothing left to check.
    if (buffered())
        return ew::Unit{};
    skip_whitespace();
    if (pos_ < text_.size())
        return ew::err(syntax_error("trailing characters", here()));
    return ew::Unit{};
}

// Describes the next value as the wrong type. Containers are named by kind alone and left unread;
// a scalar is consumed because the message quotes it. If the value is itself malformed, that error
// is returned instead.
Error Reader::invalid_type(std::string_view expected) {
    auto kind = peek();
    if (!kind.ok())
        return std::move(kind).error();
    const Position at = position();
    if (*kind == ValueKind::Array)
        return json::invalid_type("sequence", expected, at);
    if (*kind == ValueKind::Object)
        return json::invalid_type("map", expected, at);
    auto s = read_scalar();
    if (!s.ok())
        return std::move(s).error();
    switch (s->kind) {
    case ValueKind::Null:
        return json::invalid_type("null", expected, at);
    case ValueKind::Bool:
        return json::invalid_type(describe_bool(s->boolean), expected, at);
    case ValueKind::String:
        return json::invalid_type(describe_string(s->text), expected, at);
    default:
        break;
    }
    // Only numbers get this far; the kind of number picks the member that holds its value.
    switch (s->number.kind) {
    case NumberKind::Unsigned:
        return json::invalid_type(describe_unsigned(s->number.u), expected, at);
    case NumberKind::Signed:
        return json::invalid_type(describe_signed(s->number.i), expected, at);
    case NumberKind::Float:
        break;
    }
    return json::invalid_type(describe_float(s->number.f), expected, at);
}

} // namespace ew::json
