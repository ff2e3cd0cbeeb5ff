#pragma once
// A node reference that outlives the node safely: slot index + 1 in the low
// 32 bits, the slot's generation in the high 32. Zero is none; a handle to a
// destroyed node resolves to null (Scene::Resolve, Scene::IsAlive).

#include <cstdint>

namespace Tovalen::Engine {

struct NodeHandle {
    uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    uint32_t Slot() const { return static_cast<uint32_t>(value & 0xffffffffu) - 1; }
    uint32_t Generation() const { return static_cast<uint32_t>(value >> 32); }
    static NodeHandle Make(uint32_t slot, uint32_t generation) {
        return {(static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(slot) + 1)};
    }
    friend bool operator==(NodeHandle, NodeHandle) = default;
};

}  // namespace Tovalen::Engine
