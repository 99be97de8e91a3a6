// The lexical part of the text reader: whitespace, strings with their escapes, numbers and the
// three literal words.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ew/core/text_file.hpp"
#include "ew/json/reader.hpp"

namespace ew::json {

namespace {

// A range test accepts every char value, whereas std::isdigit is undefined for the negative ones
// that UTF-8 bytes become where char is signed.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the UTF-8 sequence a lead byte announces, or 0 for a byte that leads none.
std::size_t utf8_length(unsigned char lead) {
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would go past U+10FFFF,
    // so both get 0. So do continuation bytes and ASCII; callers deal with ASCII before asking.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Expects a code point up to U+10FFFF that is not a surrogate, which scan_escaped ensures. For
// example, U+20AC takes the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::string_view control_in_string =
    "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view eof_in_string = "EOF while parsing a string";

} // namespace

// The one place where lines are counted. That is enough because strings reject raw control
// characters and no other token can contain a newline. A carriage return is plain whitespace, so
// "\r\n" counts as one line.
void Reader::skip_whitespace() {
    const char* p = text_.data();
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = p[pos_];
        if (c == ' ') {
            ++pos_;
            // Indentation comes in runs: measure them a word at a time.
            if constexpr (std::endian::native == std::endian::little) {
                constexpr std::uint64_t eight_spaces = 0x2020202020202020ull;
                while (pos_ + 8 <= n) {
                    std::uint64_t word;
                    // memcpy reads from any alignment, and the loop condition keeps all eight
                    // bytes inside the text; a shorter tail is left to the outer loop.
                    std::memcpy(&word, p + pos_, 8);
                    // Spaces cancel to zero bytes. On a little-endian machine the first character
                    // is the lowest byte, so the trailing zero bits divided by 8 give the number
                    // of leading spaces: three spaces and then '{' give 24 zero bits, hence 3.
                    const std::uint64_t diff = word ^ eight_spaces;
                    if (diff != 0) {
                        pos_ += static_cast<std::size_t>(std::countr_zero(diff)) / 8;
                        break;
                    }
                    pos_ += 8;
                }
            }
        } else if (c == '\n') {
            ++pos_;
            ++line_;
            line_start_ = pos_;
        } else if (c == '\t' || c == '\r') {
            ++pos_;
        } else {
            break;
        }
    }
}

// Columns are counted in bytes from 1, so a two-byte character moves the column by two.
Position Reader::here() const {
    return Position{line_, static_cast<std::uint32_t>(pos_ - line_start_ + 1)};
}

// Checks just the letters of the word. In "nullx" the word is accepted and the 'x' is left for the
// next step to judge.
bool Reader::scan_literal(std::string_view word) {
    for (char expected : word) {
        if (pos_ >= text_.size())
            return fail_eof("EOF while parsing a value");
        if (text_[pos_] != expected)
            return fail_syntax("expected ident");
        ++pos_;
    }
    return true;
}

// Stands at the opening quote. Strings without escapes are handed out as views of the text.
bool Reader::scan_string(std::string_view& out) {
    const char* p = text_.data();
    const std::size_t n = text_.size();
    const std::size_t start = ++pos_;
    while (true) {
        if (pos_ >= n)
            return fail_eof(eof_in_string);
        const auto c = static_cast<unsigned char>(p[pos_]);
        if (c == '"') {
            out = text_.substr(start, pos_ - start);
            ++pos_;
            return true;
        }
        // The first backslash ends the view approach: scan_escaped copies what has been passed
        // since start and carries on from here.
        if (c == '\\')
            return scan_escaped(start, out);
        if (c < 0x20)
            return fail_syntax(control_in_string);
        if (c < 0x80) {
            ++pos_;
            continue;
        }
        // The lead byte only announces a length, so the whole sequence is validated too. The
        // bounds test has to come first, because substr would quietly shorten a sequence cut off
        // by the end of the text.
        const std::size_t len = utf8_length(c);
        if (len == 0 || pos_ + len > n ||
            ew::find_invalid_utf8(text_.substr(pos_, len)) != std::string_view::npos)
            return fail_syntax("invalid UTF-8 in string");
        pos_ += len;
    }
}

bool Reader::scan_hex4(std::uint32_t& out) {
    // Fewer than four characters left counts as the end of the text, even if one of them is not a
    // hex digit.
    if (pos_ + 4 > text_.size()) {
        pos_ = text_.size();
        return fail_eof(eof_in_string);
    }
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hex_digit(text_[pos_]);
        if (d < 0)
            return fail_syntax("invalid escape");
        // Each digit shifts the earlier ones up by four bits: "00e9" goes 0, 0, 14, 233.
        out = out * 16 + static_cast<std::uint32_t>(d);
        ++pos_;
    }
    return true;
}

// Continues a string from its first backslash, decoding into the scratch buffer.
bool Reader::scan_escaped(std::size_t start, std::string_view& out) {
    // This replaces the previous contents, so a view handed out for an earlier escaped string is
    // no longer valid after this line.
    scratch_.assign(text_.substr(start, pos_ - start));
    const std::size_t n = text_.size();
    while (true) {
        if (pos_ >= n)
            return fail_eof(eof_in_string);
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            out = scratch_;
            return true;
        }
        if (c < 0x20)
            return fail_syntax(control_in_string);
        if (c >= 0x80) {
            const std::size_t len = utf8_length(c);
            if (len == 0 || pos_ + len > n ||
                ew::find_invalid_utf8(text_.substr(pos_, len)) != std::string_view::npos)
                return fail_syntax("invalid UTF-8 in string");
            scratch_.append(text_.substr(pos_, len));
            pos_ += len;
            continue;
        }
        if (c != '\\') {
            scratch_ += static_cast<char>(c);
            ++pos_;
            continue;
        }
        ++pos_;
        if (pos_ >= n)
            return fail_eof(eof_in_string);
        const char e = text_[pos_];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            scratch_ += e;
            break;
        case 'b':
            scratch_ += '\b';
            break;
        case 'f':
            scratch_ += '\f';
            break;
        case 'n':
            scratch_ += '\n';
            break;
        case 'r':
            scratch_ += '\r';
            break;
        case 't':
            scratch_ += '\t';
            break;
        case 'u': {
            ++pos_;
            std::uint32_t cp = 0;
            if (!scan_hex4(cp))
                return false;
            // A trailing surrogate has meaning only after a leading one, and the branch below
            // consumes those, so one met here stands alone.
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return fail_syntax("lone trailing surrogate in hex escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (pos_ + 1 >= n || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
                    return fail_syntax("lone leading surrogate in hex escape");
                pos_ += 2;
                std::uint32_t low = 0;
                if (!scan_hex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail_syntax("lone leading surrogate in hex escape");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            append_utf8(scratch_, cp);
            continue; // pos_ already stands after the escape
        }
        default:
            return fail_syntax("invalid escape");
        }
        ++pos_;
    }
}

// Stands at '-' or a digit. The kind comes from the text: a fraction or an exponent makes a
// float; so do -0 and whole numbers that fit neither 64-bit range.
bool Reader::scan_number(Number& out) {
    const char* p = text_.data();
    const std::size_t n = text_.size();
    const std::size_t start = pos_;
    const bool negative = p[pos_] == '-';
    if (negative)
        ++pos_;
    if (pos_ >= n)
        return fail_eof("EOF while parsing a value");

    std::uint64_t magnitude = 0;
    bool overflow = false;
    std::size_t int_digits = 0; // significant digits before the point
    // A leading zero must be the whole integer part: 0 and 0.5 pass, 012 fails. This branch leaves
    // int_digits at 0, which the range check at the end relies on.
    if (p[pos_] == '0') {
        ++pos_;
        if (pos_ < n && is_digit(p[pos_]))
            return fail_syntax("invalid number");
    } else if (is_digit(p[pos_])) {
        while (pos_ < n && is_digit(p[pos_])) {
            const auto d = static_cast<std::uint64_t>(p[pos_] - '0');
            // Tests before multiplying, so magnitude never wraps. After 1844674407370955161 a 5
            // still fits, giving the largest 64-bit value, while a 6 sets overflow. Scanning goes
            // on to find the end of the number, but magnitude is not used after that.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + d;
            ++int_digits;
            ++pos_;
        }
    } else {
        return fail_syntax("invalid number");
    }

    bool is_float = false;
    std::size_t leading_fraction_zeros = 0;
    if (pos_ < n && p[pos_] == '.') {
        is_float = true;
        ++pos_;
        if (pos_ >= n)
            return fail_eof("EOF while parsing a value");
        if (!is_digit(p[pos_]))
            return fail_syntax("invalid number");
        // Zeros after the point matter only when the integer part is 0, where they tell how small
        // the number is: 0.001 counts two.
        bool counting_zeros = int_digits == 0;
        while (pos_ < n && is_digit(p[pos_])) {
            if (counting_zeros && p[pos_] == '0')
                ++leading_fraction_zeros;
            else
                counting_zeros = false;
            ++pos_;
        }
    }
    long long exponent = 0;
    if (pos_ < n && (p[pos_] == 'e' || p[pos_] == 'E')) {
        is_float = true;
        ++pos_;
        bool exp_negative = false;
        if (pos_ < n && (p[pos_] == '+' || p[pos_] == '-')) {
            exp_negative = p[pos_] == '-';
            ++pos_;
        }
        if (pos_ >= n)
            return fail_eof("EOF while parsing a value");
        if (!is_digit(p[pos_]))
            return fail_syntax("invalid number");
        while (pos_ < n && is_digit(p[pos_])) {
            // Growth stops once the exponent reaches a billion, so a long run of digits cannot
            // overflow it; the remaining digits are still consumed.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (p[pos_] - '0');
            ++pos_;
        }
        if (exp_negative)
            exponent = -exponent;
    }

    if (!is_float && !overflow) {
        if (!negative) {
            out = Number::from_unsigned(magnitude);
            return true;
        }
        // An integer cannot keep the sign of zero, so -0 becomes a float.
        if (magnitude == 0) {
            out = Number::from_float(-0.0);
            return true;
        }
        // The limit includes 2^63 itself, the magnitude of the lowest signed value. Negating while
        // unsigned avoids signed overflow there; the cast then yields the negative number.
        if (magnitude <= std::uint64_t{1} << 63) {
            out = Number::from_signed(static_cast<std::int64_t>(0 - magnitude));
            return true;
        }
    }

    // Floats and whole numbers too large for the integer forms arrive here, such as
    // -9223372036854775809. The whole token is converted again from its text, sign included.
    double value = 0.0;
    const auto [end, ec] = std::from_chars(p + start, p + pos_, value);
    // from_chars gives the same code for too large and too small and leaves value untouched, so
    // the size is estimated below. 1e400 gives 1 + 400, above zero, and is refused; 1e-400 gives 1
    // - 400 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit decides between overflow and underflow.
        const long long lead = int_digits > 0 ? static_cast<long long>(int_digits)
                                              : -static_cast<long long>(leading_fraction_zeros);
        if (lead + exponent > 0) {
            // Going back makes the number's first character, not its end, the current place when
            // the error is raised.
            pos_ = start;
            return fail_syntax("number out of range");
        }
        // A number too small to represent becomes zero but keeps its sign.
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != p + pos_) {
        pos_ = start;
        return fail_syntax("invalid number");
    }
    out = Number::from_float(value);
    return true;
}

} // namespace ew::json
