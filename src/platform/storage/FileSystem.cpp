#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

void SyncFolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = std::filesystem::path(".");
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: the change is already made; some file systems cannot sync a folder.
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Renames without replacing what is at the new name: false with errno EEXIST when it is taken.
bool RenameIfFree(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without no-replace renames: look first, then rename.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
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
    // A leftover of an interrupted save, or a planted link: removing the name leaves what a
    // link points to alone, and the exclusive create below never follows a link.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
        error = Describe("cannot remove the old", temp, errno);
        return false;
    }
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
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
    // No cap on the number: a damaged file is never lost for want of a name.
    for (unsigned long n = 0;; ++n) {
        std::string candidate = path + suffix;
        if (n > 0) candidate += '.' + std::to_string(n);
        if (RenameIfFree(path, candidate)) {
            SyncFolderOf(candidate);
            return candidate;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            error = Describe(("cannot rename " + path + " to").c_str(), candidate, errno);
            return std::nullopt;
        }
    }
}

bool FileSystem::CreateFolders(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The missing folders, from the innermost out.
    std::vector<fs::path> missing;
    fs::path folder = fs::path(path).lexically_normal();
    if (folder.has_parent_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/"
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        error = "cannot create the folder " + path + (ec ? ": " + ec.message() : ": something else is there");
        return false;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) SyncFolderOf(*it);
    return true;
}

}  // namespace engine
