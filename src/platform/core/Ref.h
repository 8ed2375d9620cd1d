#pragma once
// A reference that reads as absent once its target has been destroyed.
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->GetHandle() : Handle{}) {}
    Ref(T& target) : handle_(target.GetHandle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the reference was never set (as opposed to set and destroyed).
    bool IsUnset() const { return handle_.generation == 0; }
    void reset() { handle_ = {}; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }

private:
    Handle handle_;
};

}  // namespace engine
