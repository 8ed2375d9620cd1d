/*
 * Numbers component types from 0 upward, in order of first request.
 */
#include "platform/core/TypeId.h"

namespace engine {

int NextTypeId() {
    static int next = 0;
    return next++;
}

}  // namespace engine
