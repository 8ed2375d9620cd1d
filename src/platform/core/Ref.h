#pragma once
// A reference that reads as absent once its target has been destroyed. It keeps the
// target's address beside its handle, so reading it checks one generation and
// touches no other table.
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), handle_(target ? target->GetHandle() : Handle{}) {}
    Ref(T& target) : target_(&target), handle_(target.GetHandle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return Object::HandleLives(handle_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the reference was never set (as opposed to set and destroyed).
    bool IsUnset() const { return handle_.generation == 0; }
    void reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }

private:
    T* target_ = nullptr;  // read only while the handle is live
    Handle handle_;
};

}  // namespace engine
