#pragma once
// Node allocation. Documents are built and dropped as thousands of small
// nodes at a time (every save, every SDK answer), so nodes come from
// per-thread free lists of fixed size classes instead of malloc: a node and
// its shared_ptr control block are one pooled block.
//
// Blocks are carved from 64 KB chunks that are kept for reuse and never
// returned, so a pool holds the peak node memory of its thread. Freed blocks
// go to the freeing thread's list. Under AddressSanitizer the pool steps
// aside so use-after-free of nodes is still caught.

#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TOVALEN_JSON_NO_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVALEN_JSON_NO_POOL 1
#endif
#endif

namespace Tovalen::Plugin::Json::detail {

// Nodes hold nothing wider than 8 bytes, so 8-byte classes fit them exactly:
// a double or a container is a block of 56 or 88 bytes, not 64 or 96.
constexpr std::size_t kPoolGranule = 8;
constexpr std::size_t kPoolMaxBlock = 512;
constexpr std::size_t kPoolClasses = kPoolMaxBlock / kPoolGranule;

struct PoolFreeBlock {
    PoolFreeBlock* next;
};

// Trivially destructible on purpose: nodes owned by statics may be freed
// after this thread's storage would otherwise have been torn down.
struct PoolLists {
    PoolFreeBlock* free[kPoolClasses];
    char* cursor;
    char* limit;
};
extern thread_local PoolLists tlsPool;

constexpr std::size_t PoolClassOf(std::size_t bytes) { return (bytes + kPoolGranule - 1) / kPoolGranule - 1; }

// Out of line: a new chunk, or a block too large for the pool.
void* PoolAllocateSlow(std::size_t bytes);

inline void* PoolAllocate(std::size_t bytes) {
    if (bytes != 0 && bytes <= kPoolMaxBlock) {
        auto& list = tlsPool.free[PoolClassOf(bytes)];
        if (PoolFreeBlock* b = list) {
            list = b->next;
            return b;
        }
    }
    return PoolAllocateSlow(bytes);
}

inline void PoolFree(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0 || bytes > kPoolMaxBlock) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<PoolFreeBlock*>(p);
    auto& list = tlsPool.free[PoolClassOf(bytes)];
    b->next = list;
    list = b;
}

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    static_assert(alignof(T) <= kPoolGranule, "pooled blocks are only 8-byte aligned");

    T* allocate(std::size_t n) {
#ifdef TOVALEN_JSON_NO_POOL
        return static_cast<T*>(::operator new(n * sizeof(T)));
#else
        return static_cast<T*>(PoolAllocate(n * sizeof(T)));
#endif
    }
    void deallocate(T* p, std::size_t n) noexcept {
#ifdef TOVALEN_JSON_NO_POOL
        (void)n;
        ::operator delete(p);
#else
        PoolFree(p, n * sizeof(T));
#endif
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> New(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Tovalen::Plugin::Json::detail
