#include "Tovalen/Plugin/Json/detail/NodePool.h"

namespace Tovalen::Plugin::Json::detail {

thread_local PoolLists tlsPool{};

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;
}

void* PoolAllocateSlow(std::size_t bytes) {
    if (bytes == 0 || bytes > kPoolMaxBlock) return ::operator new(bytes);
    std::size_t size = (PoolClassOf(bytes) + 1) * kPoolGranule;
    if (static_cast<std::size_t>(tlsPool.limit - tlsPool.cursor) < size) {
        // The rest of the old chunk is given up: less than one block.
        tlsPool.cursor = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t{kPoolGranule}));
        tlsPool.limit = tlsPool.cursor + kChunkBytes;
    }
    void* p = tlsPool.cursor;
    tlsPool.cursor += size;
    return p;
}

}  // namespace Tovalen::Plugin::Json::detail
