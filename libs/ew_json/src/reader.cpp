#include "ew/json/reader.hpp"

namespace ew::json {

namespace {

constexpr std::string_view eof_in_value = "EOF while parsing a value";

Scalar scalar_of(const Value& v) {
    Scalar s;
    s.kind = v.kind;
    s.boolean = v.boolean;
    s.number = v.number;
    s.text = v.text;
    s.position = v.position;
    return s;
}

Error misuse(std::string_view what, Position at) {
    return syntax_error(what, at);
}

} // namespace

Reader::Reader(std::string_view text) : text_(text) {
    text_frames_.reserve(16);
}

Reader::Reader(const Value& value)
    : tree_root_(&value), tree_current_(&value), tree_position_(value.position) {
    tree_frames_.reserve(8);
}

Position Reader::position() const {
    if (buffered())
        return tree_position_;
    return Position{token_line_, static_cast<std::uint32_t>(token_offset_ - token_line_start_ + 1)};
}

// ---- text mode helpers ----

Read<ValueKind> Reader::peek_text() {
    skip_whitespace();
    mark_token();
    if (pos_ >= text_.size())
        return ew::err(eof_here(eof_in_value));
    switch (text_[pos_]) {
    case '{':
        return ValueKind::Object;
    case '[':
        return ValueKind::Array;
    case '"':
        return ValueKind::String;
    case 't':
    case 'f':
        return ValueKind::Bool;
    case 'n':
        return ValueKind::Null;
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
        return ValueKind::Number;
    default:
        return ew::err(syntax_here("expected value"));
    }
}

Read<Scalar> Reader::scan_scalar() {
    const ValueKind kind = EW_TRY(peek_text());
    Scalar s;
    s.kind = kind;
    s.position = here();
    switch (kind) {
    case ValueKind::String:
        s.text = EW_TRY(scan_string());
        break;
    case ValueKind::Number:
        s.number = EW_TRY(scan_number());
        break;
    case ValueKind::Bool:
        s.boolean = text_[pos_] == 't';
        EW_TRY(scan_literal(s.boolean ? "true" : "false"));
        break;
    case ValueKind::Null:
        EW_TRY(scan_literal("null"));
        break;
    case ValueKind::Array:
    case ValueKind::Object:
        return ew::err(misuse("expected a value that is not an array or object", s.position));
    }
    return s;
}

Read<ew::Unit> Reader::push_text(bool object) {
    if (text_frames_.size() >= max_depth)
        return ew::err(syntax_here("recursion limit exceeded"));
    text_frames_.push_back(TextFrame{object, true});
    ++pos_;
    return ew::Unit{};
}

// ---- tree mode helpers ----

Read<ValueKind> Reader::peek_tree() {
    if (tree_current_ == nullptr)
        return ew::err(eof_error(eof_in_value, tree_position_));
    tree_position_ = tree_current_->position;
    return tree_current_->kind;
}

const Value* Reader::take_tree() {
    const Value* v = tree_current_;
    tree_current_ = nullptr;
    tree_position_ = v->position;
    return v;
}

// ---- public interface ----

Read<ValueKind> Reader::peek() {
    return buffered() ? peek_tree() : peek_text();
}

Read<Scalar> Reader::read_scalar() {
    if (!buffered())
        return scan_scalar();
    const ValueKind kind = EW_TRY(peek_tree());
    if (kind == ValueKind::Array || kind == ValueKind::Object)
        return ew::err(misuse("expected a value that is not an array or object", tree_position_));
    return scalar_of(*take_tree());
}

Read<ew::Unit> Reader::begin_object() {
    if (buffered()) {
        const ValueKind kind = EW_TRY(peek_tree());
        if (kind != ValueKind::Object)
            return ew::err(misuse("expected `{`", tree_position_));
        if (tree_frames_.size() >= max_depth)
            return ew::err(syntax_error("recursion limit exceeded", tree_position_));
        tree_frames_.push_back(TreeFrame{take_tree(), 0});
        return ew::Unit{};
    }
    const ValueKind kind = EW_TRY(peek_text());
    if (kind != ValueKind::Object)
        return ew::err(misuse("expected `{`", here()));
    return push_text(true);
}

Read<ew::Unit> Reader::begin_array() {
    if (buffered()) {
        const ValueKind kind = EW_TRY(peek_tree());
        if (kind != ValueKind::Array)
            return ew::err(misuse("expected `[`", tree_position_));
        if (tree_frames_.size() >= max_depth)
            return ew::err(syntax_error("recursion limit exceeded", tree_position_));
        tree_frames_.push_back(TreeFrame{take_tree(), 0});
        return ew::Unit{};
    }
    const ValueKind kind = EW_TRY(peek_text());
    if (kind != ValueKind::Array)
        return ew::err(misuse("expected `[`", here()));
    return push_text(false);
}

Read<std::optional<Key>> Reader::next_key() {
    if (buffered()) {
        if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Object)
            return ew::err(misuse("not inside an object", tree_position_));
        TreeFrame& top = tree_frames_.back();
        if (top.next == top.node->members.size()) {
            tree_position_ = top.node->end;
            tree_frames_.pop_back();
            return std::optional<Key>{};
        }
        const Member& m = top.node->members[top.next++];
        tree_current_ = &m.value;
        tree_position_ = m.key_position;
        return std::optional<Key>{Key{m.key, m.key_position}};
    }

    if (text_frames_.empty() || !text_frames_.back().object)
        return ew::err(misuse("not inside an object", here()));
    TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_here("EOF while parsing an object"));
    char c = text_[pos_];
    if (c == '}') {
        mark_token();
        ++pos_;
        text_frames_.pop_back();
        return std::optional<Key>{};
    }
    if (top.first) {
        top.first = false;
    } else {
        if (c != ',')
            return ew::err(syntax_here("expected `,` or `}`"));
        ++pos_;
        skip_whitespace();
        if (pos_ >= text_.size())
            return ew::err(eof_here("EOF while parsing a value"));
        c = text_[pos_];
        if (c == '}')
            return ew::err(syntax_here("trailing comma"));
    }
    if (c != '"')
        return ew::err(syntax_here("key must be a string"));
    mark_token();
    const Position key_position = position();
    const std::string_view key = EW_TRY(scan_string());
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_here("EOF while parsing an object"));
    if (text_[pos_] != ':')
        return ew::err(syntax_here("expected `:`"));
    ++pos_;
    // The key stays the token of record, so that errors about it point at it.
    return std::optional<Key>{Key{key, key_position}};
}

Read<bool> Reader::next_element() {
    if (buffered()) {
        if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Array)
            return ew::err(misuse("not inside an array", tree_position_));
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

    if (text_frames_.empty() || text_frames_.back().object)
        return ew::err(misuse("not inside an array", here()));
    TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_here("EOF while parsing a list"));
    const char c = text_[pos_];
    if (c == ']') {
        mark_token();
        ++pos_;
        text_frames_.pop_back();
        return false;
    }
    if (top.first) {
        top.first = false;
        return true;
    }
    if (c != ',')
        return ew::err(syntax_here("expected `,` or `]`"));
    ++pos_;
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_here("EOF while parsing a value"));
    if (text_[pos_] == ']')
        return ew::err(syntax_here("trailing comma"));
    return true;
}

Read<ew::Unit> Reader::close_array(std::size_t count) {
    if (buffered()) {
        if (tree_frames_.empty() || tree_frames_.back().node->kind != ValueKind::Array)
            return ew::err(misuse("not inside an array", tree_position_));
        const TreeFrame& top = tree_frames_.back();
        const std::size_t total = top.node->items.size();
        if (top.next < total)
            return ew::err(
                invalid_length(total, elements_in_sequence(count), top.node->items[top.next].position));
        tree_position_ = top.node->end;
        tree_frames_.pop_back();
        return ew::Unit{};
    }

    if (text_frames_.empty() || text_frames_.back().object)
        return ew::err(misuse("not inside an array", here()));
    const TextFrame& top = text_frames_.back();
    skip_whitespace();
    if (pos_ >= text_.size())
        return ew::err(eof_here("EOF while parsing a list"));
    const char c = text_[pos_];
    if (c == ']') {
        mark_token();
        ++pos_;
        text_frames_.pop_back();
        return ew::Unit{};
    }
    if (top.first)
        return ew::err(syntax_here("trailing characters"));
    if (c != ',')
        return ew::err(syntax_here("expected `,` or `]`"));
    ++pos_;
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == ']')
        return ew::err(syntax_here("trailing comma"));
    return ew::err(syntax_here("trailing characters"));
}

Read<ew::Unit> Reader::skip_value() {
    if (buffered()) {
        EW_TRY(peek_tree());
        take_tree();
        return ew::Unit{};
    }
    return skip_nested();
}

// Recursion is bounded by the nesting limit.
Read<ew::Unit> Reader::skip_nested() {
    const ValueKind kind = EW_TRY(peek_text());
    if (kind == ValueKind::Object) {
        EW_TRY(push_text(true));
        while (EW_TRY(next_key()).has_value())
            EW_TRY(skip_nested());
    } else if (kind == ValueKind::Array) {
        EW_TRY(push_text(false));
        while (EW_TRY(next_element()))
            EW_TRY(skip_nested());
    } else {
        EW_TRY(scan_scalar());
    }
    return ew::Unit{};
}

Read<Value> Reader::buffer_value() {
    if (buffered()) {
        EW_TRY(peek_tree());
        return Value(*take_tree());
    }
    return buffer_nested();
}

Read<Value> Reader::buffer_nested() {
    Value v;
    v.kind = EW_TRY(peek_text());
    v.position = position();
    if (v.kind == ValueKind::Object) {
        EW_TRY(push_text(true));
        while (true) {
            const std::optional<Key> key = EW_TRY(next_key());
            if (!key)
                break;
            Member m;
            m.key = std::string(key->text);
            m.key_position = key->position;
            m.value = EW_TRY(buffer_nested());
            v.members.push_back(std::move(m));
        }
        v.end = position();
    } else if (v.kind == ValueKind::Array) {
        EW_TRY(push_text(false));
        while (EW_TRY(next_element()))
            v.items.push_back(EW_TRY(buffer_nested()));
        v.end = position();
    } else {
        const Scalar s = EW_TRY(scan_scalar());
        v.boolean = s.boolean;
        v.number = s.number;
        v.text = std::string(s.text);
    }
    return v;
}

Read<ew::Unit> Reader::finish() {
    if (buffered())
        return ew::Unit{};
    skip_whitespace();
    if (pos_ < text_.size())
        return ew::err(syntax_here("trailing characters"));
    return ew::Unit{};
}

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
