#pragma once
// Reading a whole file into memory as UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

#include "ew/core/result.hpp"

namespace ew {

enum class FileErrorKind {
    NotFound,    // the file does not exist
    Unreadable,  // it exists but cannot be opened or read
    InvalidUtf8, // its bytes are not valid UTF-8
};

struct FileError {
    FileErrorKind kind;
    std::string path;
    std::string message; // human-readable, e.g. "No such file or directory"
};

// Reads the file's bytes and checks that they are valid UTF-8. A byte-order mark is kept as
// part of the text, never skipped.
Result<std::string, FileError> read_text_file(const std::string& path);

// Returns the offset of the first byte that breaks UTF-8 validity, or npos when the text is
// valid. Overlong forms, surrogates and code points above U+10FFFF are invalid.
std::size_t find_invalid_utf8(std::string_view text);

// The text with every invalid stretch (the longest prefix of a sequence that could still have
// become valid, or a single stray byte) replaced by one U+FFFD replacement character.
std::string to_lossy_utf8(std::string_view text);

} // namespace ew
