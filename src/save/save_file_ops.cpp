/*
 * Carries out the save store's file steps on the real file system, with direct system calls where
 * data must be flushed and the standard library elsewhere. Failures come back as the system's
 * error text. A replacement meant to outlast a power loss needs a flushed write to a temporary
 * file, then the rename, then the folder flush.
 */
#include "save/save_file_ops.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace ew {
namespace {

std::string os_error(int code) {
    return std::generic_category().message(code);
}

// Closes the descriptor on every path out of write_flushed and flush_folder.
struct Descriptor {
    // Below zero means nothing to close, which is also what a failed open returns.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    // Hands the descriptor over, so the destructor will not close the same number twice.
    int release() {
        int out = fd;
        fd = -1;
        return out;
    }
};

class PosixSaveFileOps final : public SaveFileOps {
public:
    Result<std::string, FileError> read_text(const std::filesystem::path& path) override {
        return read_text_file(path.string());
    }

    FileOpResult create_folders(const std::filesystem::path& folder) override {
        std::error_code ec;
        // An existing folder returns false without an error, so only the error code decides.
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return err(ec.message());
        return Unit{};
    }

    FileOpResult write_flushed(const std::filesystem::path& path, std::string_view text) override {
        // The old content is gone as soon as this succeeds; a later failure leaves a partial file.
        Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0)
            return err(os_error(errno));
        std::size_t done = 0;
        // One write may take only part of the text: if 4096 of 5000 bytes go out, the next call
        // offers the remaining 904.
        while (done < text.size()) {
            const ssize_t n = ::write(file.fd, text.data() + done, text.size() - done);
            if (n < 0) {
                // Interrupted before any byte was taken, so the same rest is offered again.
                if (errno == EINTR)
                    continue;
                return err(os_error(errno));
            }
            // No progress and no error code; trying again could loop forever.
            if (n == 0)
                return err(std::string("failed to write whole buffer"));
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(file.fd) != 0)
            return err(os_error(errno));
        // A failed close can mean lost data on some file systems; it counts as a failed write.
        if (::close(file.release()) != 0)
            return err(os_error(errno));
        return Unit{};
    }

    FileOpResult copy_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            return err(ec.message());
        return Unit{};
    }

    FileOpResult rename_replacing(const std::filesystem::path& from,
                                  const std::filesystem::path& to) override {
        std::error_code ec;
        // Works only within one file system; a move across two fails here.
        std::filesystem::rename(from, to, ec);
        if (ec)
            return err(ec.message());
        return Unit{};
    }

    FileOpResult flush_folder(const std::filesystem::path& folder) override {
        Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (dir.fd < 0)
            return err(os_error(errno));
        if (::fsync(dir.fd) != 0)
            return err(os_error(errno));
        return Unit{};
    }
};

} // namespace

SaveFileOps& posix_save_file_ops() {
    static PosixSaveFileOps ops;
    return ops;
}

} // namespace ew
