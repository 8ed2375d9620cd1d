#pragma once
// Files on the local drive: existence, whole-file reads with a size limit, atomic
// replacement and setting a file aside. Failures come back as a result with a message;
// nothing here throws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
public:
    // Whether anything (file, folder, ...) is at the path; false on any error.
    static bool Exists(const std::string& path);

    // The whole content of a regular file. None, with error set, when the file cannot
    // be opened or read, is not a regular file (a pipe or device would block or never
    // end), or holds more than maxBytes.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::size_t maxBytes,
                                                            std::string& error);

    // Replaces the file at path with bytes, or leaves it untouched: writes path + ".tmp"
    // in the same folder, flushes it to the drive, then renames it over path. The temporary
    // file is always made new: whatever stands at its name (a link, a stale file) is removed
    // first and never written through.
    static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

    // Renames path to path + suffix, or path + suffix + ".N" with the first free N, never
    // overwriting an earlier one, and syncs the folder. The new path, or none with error set
    // (the file then stays where it was).
    static std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix, std::string& error);

    // Creates the folder and any missing parents, syncing each new folder's entry into its
    // parent so that it survives a power loss. True when the folder exists afterwards.
    static bool CreateFolders(const std::string& path, std::string& error);
};

}  // namespace engine
