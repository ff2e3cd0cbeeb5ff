#pragma once
// A 16-byte string for node names and object keys: up to 15 bytes inline,
// longer text on the heap. Every node carries a name, so this halves the
// footprint std::string would give it (32 bytes) and keeps documents small
// enough to stay in cache while they are read and written.
//
// Inline text is kept canonical (the bytes past the text are zero), so two
// inline strings are equal exactly when their 16 bytes are: the reader's
// duplicate-key check and copies of short keys are two word operations.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Json::detail {

class CompactString {
public:
    CompactString() noexcept { SetEmpty(); }
    explicit CompactString(std::string_view s) { Init(s); }
    CompactString(const CompactString& o) {
        if (o.IsHeap()) Init(o.View());
        else std::memcpy(bytes_, o.bytes_, sizeof bytes_);
    }
    CompactString(CompactString&& o) noexcept {
        std::memcpy(bytes_, o.bytes_, sizeof bytes_);
        o.SetEmpty();
    }
    CompactString& operator=(const CompactString& o) {
        if (this != &o) Assign(o);
        return *this;
    }
    CompactString& operator=(CompactString&& o) noexcept {
        if (this != &o) {
            Release();
            std::memcpy(bytes_, o.bytes_, sizeof bytes_);
            o.SetEmpty();
        }
        return *this;
    }
    ~CompactString() {
        if (IsHeap()) delete[] HeapPtr();
    }

    void Assign(std::string_view s) {
        if (s.size() <= kInline && !IsHeap()) {  // s may overlap this string's bytes
            char tmp[sizeof bytes_] = {};
            std::memcpy(tmp, s.data(), s.size());
            tmp[kTag] = static_cast<char>(s.size());
            std::memcpy(bytes_, tmp, sizeof bytes_);
            return;
        }
        if (IsHeap() && s.size() == HeapSize()) {  // same length: reuse (also safe for self-assignment)
            std::memmove(HeapPtr(), s.data(), s.size());
            return;
        }
        CompactString fresh(s);  // s may point into this string
        *this = std::move(fresh);
    }

    void Assign(const CompactString& o) {
        if (!IsHeap() && !o.IsHeap()) {
            std::memcpy(bytes_, o.bytes_, sizeof bytes_);
            return;
        }
        Assign(o.View());
    }

    std::string_view View() const noexcept {
        return IsHeap() ? std::string_view(HeapPtr(), HeapSize())
                        : std::string_view(bytes_, static_cast<unsigned char>(bytes_[kTag]));
    }
    operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }
    std::size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const CompactString& a, const CompactString& b) noexcept {
        if (!a.IsHeap() && !b.IsHeap()) return std::memcmp(a.bytes_, b.bytes_, sizeof a.bytes_) == 0;
        return a.IsHeap() && b.IsHeap() && a.View() == b.View();  // heap text is always longer than inline
    }

private:
    static constexpr std::size_t kInline = 15;
    static constexpr std::size_t kTag = 15;
    static constexpr unsigned char kHeapTag = 0xFF;

    void Init(std::string_view s) {
        if (s.size() <= kInline) {
            SetEmpty();
            std::memcpy(bytes_, s.data(), s.size());
            SetInlineSize(s.size());
            return;
        }
        char* p = new char[s.size()];
        std::memcpy(p, s.data(), s.size());
        auto n = static_cast<uint32_t>(s.size());
        std::memcpy(bytes_, &p, sizeof p);
        std::memcpy(bytes_ + sizeof p, &n, sizeof n);
        bytes_[kTag] = static_cast<char>(kHeapTag);
    }
    void Release() noexcept {
        if (IsHeap()) delete[] HeapPtr();
        SetEmpty();
    }
    void SetEmpty() noexcept { std::memset(bytes_, 0, sizeof bytes_); }
    void SetInlineSize(std::size_t n) noexcept { bytes_[kTag] = static_cast<char>(n); }
    bool IsHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kHeapTag; }
    char* HeapPtr() const noexcept {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    std::size_t HeapSize() const noexcept {
        uint32_t n;
        std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
        return n;
    }

    char bytes_[16];
};

}  // namespace Tovalen::Plugin::Json::detail
