#include "Tovalen/Plugin/Json/detail/NodePool.h"

#include <cstdint>

namespace Tovalen::Plugin::Json::detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 512;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible on purpose: nodes owned by statics may be freed
// after this thread's storage would otherwise have been torn down.
struct Pool {
    FreeBlock* free[kClasses];
    char* cursor;
    char* limit;
};

thread_local Pool pool{};

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kMaxPooled) return ::operator new(bytes);
    std::size_t c = ClassOf(bytes);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    std::size_t size = (c + 1) * kGranule;
    if (static_cast<std::size_t>(pool.limit - pool.cursor) < size) {
        // The rest of the old chunk is lost to fragmentation: at most one
        // block per chunk.
        pool.cursor = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t{kGranule}));
        pool.limit = pool.cursor + kChunkBytes;
    }
    void* p = pool.cursor;
    pool.cursor += size;
    return p;
}

void PoolFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0 || bytes > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    std::size_t c = ClassOf(bytes);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pool.free[c];
    pool.free[c] = b;
}

}  // namespace Tovalen::Plugin::Json::detail
