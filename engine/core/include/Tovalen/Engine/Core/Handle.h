#pragma once
// Handles to long-lived engine objects (routines, timers, listeners, tweens,
// requests): a slot index plus a generation count. The zero handle is none;
// a handle whose object is gone no longer matches its slot's generation, so
// every call taking a stale handle is a safe no-op.
//
// HandlePool keeps its entries in insertion order (the update order) and
// defers the erasure of removed entries to Compact(), so removals from
// inside an update never disturb the iteration. Entries are heap nodes:
// a pointer to an entry stays valid until the Compact() after its removal,
// even when callbacks add entries meanwhile.

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovalen::Engine {

template <class Tag>
struct Handle {
    uint32_t slot = 0;        // slot index + 1; 0 is none
    uint32_t generation = 0;

    explicit operator bool() const { return slot != 0; }
    friend bool operator==(Handle, Handle) = default;
};

template <class T, class Tag>
class HandlePool {
public:
    using HandleType = Handle<Tag>;

    struct Entry {
        HandleType handle;
        bool removed = false;
        T value;
    };

    HandleType Add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        auto& slot = slots_[index];
        slot.live = true;
        const HandleType handle{index + 1, slot.generation};
        entries_.push_back(std::make_unique<Entry>(Entry{handle, false, std::move(value)}));
        slot.entry = entries_.back().get();
        ++live_;
        return handle;
    }

    // The live entry of a handle, or null for none, stale or removed.
    Entry* Find(HandleType handle) const {
        if (handle.slot == 0 || handle.slot > slots_.size()) {
            return nullptr;
        }
        const auto& slot = slots_[handle.slot - 1];
        if (!slot.live || slot.generation != handle.generation) {
            return nullptr;
        }
        return slot.entry;
    }
    T* Get(HandleType handle) const {
        auto* entry = Find(handle);
        return entry ? &entry->value : nullptr;
    }

    // The handle goes stale at once; the entry stays in memory (flagged
    // removed) until Compact(). False when the handle was not live.
    bool Remove(HandleType handle) {
        auto* entry = Find(handle);
        if (!entry) {
            return false;
        }
        auto& slot = slots_[handle.slot - 1];
        slot.live = false;
        ++slot.generation;
        if (slot.generation == 0) {
            slot.generation = 1;  // after a wrap, never match a fresh default
        }
        entry->removed = true;
        --live_;
        dirty_ = true;
        return true;
    }

    // Erases removed entries and frees their slots for reuse. Call only when
    // no iteration over the entries is running.
    void Compact() {
        if (!dirty_) {
            return;
        }
        std::size_t out = 0;
        for (auto& entry : entries_) {
            if (entry->removed) {
                free_.push_back(entry->handle.slot - 1);
                entry.reset();
            } else {
                entries_[out++] = std::move(entry);
            }
        }
        entries_.resize(out);
        dirty_ = false;
    }

    // Entries in insertion order, removed ones included (check `removed`).
    // Index-based iteration up to a size read before the loop skips the
    // entries added during it.
    std::size_t EntryCount() const { return entries_.size(); }
    Entry& EntryAt(std::size_t i) const { return *entries_[i]; }

    std::size_t LiveCount() const { return live_; }

private:
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        Entry* entry = nullptr;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t live_ = 0;
    bool dirty_ = false;
};

}  // namespace Tovalen::Engine
