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

    // Whether the target a handle was issued for still lives: one read of a table of
    // generations alone, sixteen to a cache line. A reference keeps its target's
    // address (Ref) and reads nothing else. Inline: game code checks its references
    // many times a frame. For a handle GetHandle gave out, or an empty one: the table
    // never shrinks, so an issued handle's slot lies in it and needs no bounds check.
    static bool HandleLives(Handle h) { return h.generation != 0 && generations_[h.slot] == h.generation; }
    // The live object behind a handle, or nullptr once it is destroyed: one read of a
    // slot that holds both target and generation.
    static Object* Resolve(Handle h) {
        if (h.generation == 0 || h.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.slot];
        return s.generation == h.generation ? s.target : nullptr;
    }

private:
    struct Slot {
        Object* target = nullptr;
        std::uint32_t generation = 1;
    };
    // Single-threaded by design: everything runs on the main thread. Constant-
    // initialised, so they outlive every object with static storage. A slot's
    // generation is in both tables, each read by one kind of look-up.
    static constinit inline std::vector<Slot> slots_;
    static constinit inline std::vector<std::uint32_t> generations_;
    static constinit inline std::vector<std::uint32_t> freeSlots_;

    Handle handle_;
};

}  // namespace engine
