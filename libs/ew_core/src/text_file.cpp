#include "ew/core/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

// The end of the run of ASCII bytes starting at i. Config and save files are almost all ASCII, so
// eight bytes are tested at once while no byte of the word has its top bit set.
std::size_t ascii_run_end(const unsigned char* s, std::size_t n, std::size_t i) {
    constexpr std::uint64_t high_bits = 0x8080808080808080ull;
    while (n - i >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, s + i, sizeof word);
        if (word & high_bits)
            break;
        i += sizeof word;
    }
    while (i < n && s[i] < 0x80)
        ++i;
    return i;
}

} // namespace

std::size_t find_invalid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = ascii_run_end(s, n, 0);
    while (i < n) {
        const Utf8Step step = utf8_step(s, n, i);
        if (!step.valid)
            return i;
        i = ascii_run_end(s, n, i + step.len);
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

namespace {

FileError read_error(const std::string& path, int e) {
    return FileError{e == ENOENT ? FileErrorKind::NotFound : FileErrorKind::Unreadable, path,
                     std::strerror(e)};
}

// Reads into text[from, text.size()) and returns how many bytes came, stopping early only at the
// end of the file; -1 with errno set on a read error.
ssize_t read_into(int fd, std::string& text, std::size_t from) {
    std::size_t got = from;
    while (got < text.size()) {
        const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got - from);
}

} // namespace

Result<std::string, FileError> read_text_file(const std::string& path) {
    struct Fd {
        int fd;
        ~Fd() {
            if (fd >= 0)
                ::close(fd);
        }
    };
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return err(read_error(path, errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return err(read_error(path, errno));

    // One read into a buffer of the size the file has now. The size is only a hint: a file that
    // grew since is read on in pieces, one that shrank (or, like many kernel files, states a size
    // it does not hold) ends where its bytes end.
    constexpr std::size_t piece = 65536;
    const std::size_t stated =
        S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::string text(stated + 1, '\0'); // one byte past the stated size tells whether the file grew
    std::size_t size = 0;
    for (;;) {
        const ssize_t got = read_into(file.fd, text, size);
        if (got < 0)
            return err(read_error(path, errno));
        size += static_cast<std::size_t>(got);
        if (size < text.size())
            break;
        text.resize(text.size() + piece);
    }
    text.resize(size);

    if (find_invalid_utf8(text) != std::string_view::npos)
        return err(FileError{FileErrorKind::InvalidUtf8, path, "stream did not contain valid UTF-8"});
    return text;
}

} // namespace ew
