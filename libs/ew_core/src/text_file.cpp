#include "ew/core/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ew {

namespace {

// One step of a UTF-8 scan at byte i: how many bytes the sequence starting there spans and
// whether it is a whole, valid sequence. An invalid one spans its longest prefix that could
// still have begun a valid sequence (at least one byte).
struct Utf8Step {
    std::size_t len;
    bool valid;
};

Utf8Step utf8_step(const unsigned char* s, std::size_t n, std::size_t i) {
    unsigned char c = s[i];
    if (c < 0x80)
        return {1, true};
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    if (i + 1 >= n || s[i + 1] < lo || s[i + 1] > hi)
        return {1, false};
    for (std::size_t k = 2; k < len; ++k) {
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
            return {k, false};
    }
    return {len, true};
}

} // namespace

std::size_t find_invalid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const Utf8Step step = utf8_step(s, n, i);
        if (!step.valid)
            return i;
        i += step.len;
    }
    return std::string_view::npos;
}

std::string to_lossy_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const Utf8Step step = utf8_step(s, n, i);
        if (step.valid)
            out.append(text.substr(i, step.len));
        else
            out.append("\xEF\xBF\xBD"); // U+FFFD REPLACEMENT CHARACTER
        i += step.len;
    }
    return out;
}

Result<std::string, FileError> read_text_file(const std::string& path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        int e = errno;
        return err(FileError{e == ENOENT ? FileErrorKind::NotFound : FileErrorKind::Unreadable, path,
                             std::strerror(e)});
    }
    std::string text;
    char buf[65536];
    for (;;) {
        std::size_t got = std::fread(buf, 1, sizeof buf, file.get());
        text.append(buf, got);
        if (got < sizeof buf) {
            if (std::ferror(file.get())) {
                int e = errno;
                return err(FileError{FileErrorKind::Unreadable, path, std::strerror(e)});
            }
            break;
        }
    }
    if (find_invalid_utf8(text) != std::string_view::npos)
        return err(FileError{FileErrorKind::InvalidUtf8, path, "stream did not contain valid UTF-8"});
    return text;
}

} // namespace ew
