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

    // The live object behind a handle, or nullptr once it is destroyed.
    static Object* Resolve(Handle h);

private:
    Handle handle_;
};

}  // namespace engine
