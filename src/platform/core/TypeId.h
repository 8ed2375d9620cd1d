#pragma once
// A dense integer per component type, for the engine's index by type.

namespace engine {

int NextTypeId();

template <class T>
int TypeIdOf() {
    static const int id = NextTypeId();
    return id;
}

}  // namespace engine
