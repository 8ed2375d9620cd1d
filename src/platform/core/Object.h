#pragma once
// Every engine-owned thing (objects and their components) has a handle.
// Handles outlive their target safely: a destroyed target's slot gets a new
// generation, so stale handles resolve to nothing.
#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default handle is empty
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }

    // Whether the target a handle was issued for still lives. The generations sit
    // apart from the targets, sixteen to a cache line: a reference that keeps its
    // target's address (Ref) reads nothing else. Inline: game code checks its
    // references many times a frame.
    static bool HandleLives(Handle h) {
        return h.generation != 0 && h.slot < generations_.size() && generations_[h.slot] == h.generation;
    }
    // The live object behind a handle, or nullptr once it is destroyed.
    static Object* Resolve(Handle h) { return HandleLives(h) ? targets_[h.slot] : nullptr; }

private:
    // Single-threaded by design: everything runs on the main thread. Constant-
    // initialised, so they outlive every object with static storage.
    static constinit inline std::vector<std::uint32_t> generations_;
    static constinit inline std::vector<Object*> targets_;  // null while a slot is free
    static constinit inline std::vector<std::uint32_t> freeSlots_;

    Handle handle_;
};

}  // namespace engine
