#ifndef VELKORA_PVECTOR_H
#define VELKORA_PVECTOR_H
/// @file
/// Pvector<T, N>: a growable vector whose elements never move once stored.
/// Elements live in blocks of N slots (a singly linked list, newest first);
/// the order lives in a separate array of element pointers. Growing only
/// reallocates that array, so references to elements stay valid until the
/// element is erased or the vector cleared. Slots freed by erase stay reserved
/// until clear. A Pvector owns its blocks and cannot be copied; it can be moved.
///
/// Bad positions and failed allocations throw PvectorError carrying the texts
/// "insert() out of bounds", "[]-operator out of bounds",
/// "erase() beyond vector bounds" and "ALLOCATION FAILED".
#include "velkora/Export.h"
#include "velkora/PMemoryAlloc.h"
#include "velkora/PMemoryTrack.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

/// What a Pvector throws for a bad position or a failed allocation.
class VELKORA_API PvectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a Pvector takes its blocks and index array from: the tracked
/// allocator (the default) or the global heap.
struct VELKORA_API PvectorTrackedHeap {
    /// A block from MT_Alloc; null when it fails or the size exceeds 32 bits.
    static void* allocate(std::size_t size) {
        return size > UINT_MAX ? nullptr
                               : MT_Alloc(static_cast<unsigned>(size), "Lib/PVector", __LINE__);
    }
    /// MT_Realloc; null when it fails or the size exceeds 32 bits.
    static void* reallocate(void* block, std::size_t size) {
        return size > UINT_MAX
                   ? nullptr
                   : MT_Realloc(block, static_cast<unsigned>(size), "Lib/PVector", __LINE__);
    }
    /// MT_Free.
    static void release(void* block) { MT_Free(block, "Lib/PVector", __LINE__); }
};

/// The global heap (gwGmalloc) as a Pvector's allocator.
struct VELKORA_API PvectorGlobalHeap {
    /// gwGmalloc; null when it fails or the size exceeds 32 bits.
    static void* allocate(std::size_t size) {
        return size > UINT_MAX ? nullptr : gwGmalloc(static_cast<unsigned>(size), 0);
    }
    /// gwGrealloc; null when it fails or the size exceeds 32 bits.
    static void* reallocate(void* block, std::size_t size) {
        return size > UINT_MAX ? nullptr : gwGrealloc(block, static_cast<unsigned>(size), 0);
    }
    /// gwGfree.
    static void release(void* block) { gwGfree(block); }
};

/// The vector (see the file's description): elements of T in blocks of N,
/// memory from Heap.
template <typename T, int N = 32, typename Heap = PvectorTrackedHeap> class Pvector {
    static_assert(N > 0, "a block holds at least one element");

public:
    Pvector() = default;
    virtual ~Pvector() { clear(); }

    Pvector(const Pvector&) = delete;
    Pvector& operator=(const Pvector&) = delete;

    /// Takes over the other's elements; the other is left empty.
    Pvector(Pvector&& other) noexcept { takeFrom(other); }
    /// Clears this one and takes over the other's elements.
    Pvector& operator=(Pvector&& other) noexcept {
        if (this != &other) {
            clear();
            takeFrom(other);
        }
        return *this;
    }

    /// The number of elements.
    int count() const { return count_; }
    /// True without elements.
    bool empty() const { return count_ == 0; }

    /// @{
    /// The element at `position` (0 to count - 1; else PvectorError).
    T& operator[](int position) { return *index_[checked(position)]; }
    const T& operator[](int position) const { return *index_[checked(position)]; }
    /// @}

    /// Inserts a copy of `value` before `position` (0 to count); returns the stored element.
    T& insert(int position, const T& value) {
        if (position < 0 || position > count_) throw PvectorError("insert() out of bounds");
        reserveIndex(count_ + 1);
        T* element = new (takeSlot()) T(value);
        std::memmove(index_ + position + 1, index_ + position,
                     sizeof(T*) * static_cast<std::size_t>(count_ - position));
        index_[position] = element;
        ++count_;
        return *element;
    }

    /// Inserts a copy of `value` at the end; returns the stored element.
    T& append(const T& value) { return insert(count_, value); }

    /// Removes the element at `position`; its slot stays reserved until clear().
    void erase(int position) {
        if (position < 0 || position >= count_) throw PvectorError("erase() beyond vector bounds");
        index_[position]->~T();
        std::memmove(index_ + position, index_ + position + 1,
                     sizeof(T*) * static_cast<std::size_t>(count_ - position - 1));
        if (--count_ == 0) clear();
    }

    /// Destroys every element and frees every block and the index array.
    void clear() {
        for (int i = 0; i < count_; ++i)
            index_[i]->~T();
        while (blocks_) {
            Block* next = blocks_->next;
            Heap::release(blocks_);
            blocks_ = next;
        }
        Heap::release(index_);
        index_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

private:
    struct Block {
        Block* next;
        int used;
        alignas(T) unsigned char slots[N][sizeof(T)];
    };

    int checked(int position) const {
        if (position < 0 || position >= count_) throw PvectorError("[]-operator out of bounds");
        return position;
    }

    /// The next free slot of the newest block, starting a new block (filled
    /// with 0xAB) when there is none or it is full.
    void* takeSlot() {
        if (!blocks_ || blocks_->used == N) {
            auto* block = static_cast<Block*>(Heap::allocate(sizeof(Block)));
            if (!block) throw PvectorError("ALLOCATION FAILED");
            std::memset(static_cast<void*>(block), 0xAB, sizeof(Block));
            block->next = blocks_;
            block->used = 0;
            blocks_ = block;
        }
        return blocks_->slots[blocks_->used++];
    }

    /// Room for `needed` pointers in the index; grows geometrically so appends
    /// stay cheap.
    void reserveIndex(int needed) {
        if (needed <= capacity_) return;
        if (capacity_ > INT_MAX / 2) throw PvectorError("ALLOCATION FAILED");
        const int capacity = capacity_ < 8 ? 8 : capacity_ * 2;
        void* grown = Heap::reallocate(index_, sizeof(T*) * static_cast<std::size_t>(capacity));
        if (!grown) throw PvectorError("ALLOCATION FAILED");
        index_ = static_cast<T**>(grown);
        capacity_ = capacity;
    }

    void takeFrom(Pvector& other) {
        count_ = std::exchange(other.count_, 0);
        index_ = std::exchange(other.index_, nullptr);
        blocks_ = std::exchange(other.blocks_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }

    int count_ = 0;
    T** index_ = nullptr;
    Block* blocks_ = nullptr;
    int capacity_ = 0;
};

#endif // VELKORA_PVECTOR_H
