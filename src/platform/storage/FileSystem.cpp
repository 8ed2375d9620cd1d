#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

std::string Describe(const char* step, const std::string& path, int err) {
    return std::string(step) + " " + path + ": " + std::strerror(err);
}

// Closes on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so a failing close can be reported.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = std::filesystem::path(".");
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: the rename is already done; some file systems cannot sync a folder.
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadAll(const std::string& path, std::size_t maxBytes,
                                                             std::string& error) {
    // Non-blocking open: opening a named pipe must not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = Describe("cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = Describe("cannot inspect", path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = path + " holds more than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = path + " holds more than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

bool FileSystem::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        error = Describe("cannot create", temp, errno);
        return false;
    }
    auto fail = [&](const char* step) {
        error = Describe(step, temp, errno);
        file.Close();
        ::unlink(temp.c_str());
        return false;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0) return fail("cannot flush");
    if (file.Close() != 0) {
        error = Describe("cannot close", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

std::optional<std::string> FileSystem::MoveAside(const std::string& path, const std::string& suffix,
                                                 std::string& error) {
    for (int n = 0; n <= kMaxAsideNumber; ++n) {
        std::string candidate = path + suffix;
        if (n > 0) candidate += '.' + std::to_string(n);
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(candidate, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            error = "cannot inspect " + candidate + ": " + ec.message();
            return std::nullopt;
        }
        if (std::filesystem::exists(status)) continue;
        if (::rename(path.c_str(), candidate.c_str()) != 0) {
            error = Describe("cannot rename", path, errno);
            return std::nullopt;
        }
        return candidate;
    }
    error = "no free name to set " + path + " aside";
    return std::nullopt;
}

}  // namespace engine
