// Memory for the layer, the same on every host; tests make it run out.
#include <cerrno>
#include <cstdlib>

#include "host.h"

namespace recio::host {

void *allocate(std::size_t size) {
    if (inject.failing_allocations > 0) [[unlikely]] {
        --inject.failing_allocations;
        errno = ENOMEM;
        return nullptr;
    }
    return std::malloc(size);
}

void release(void *block) { std::free(block); }

}  // namespace recio::host
