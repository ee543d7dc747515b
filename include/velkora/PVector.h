#ifndef VELKORA_PVECTOR_H
#define VELKORA_PVECTOR_H
/// @file
/// Pvector<T, N>: a growable vector whose elements never move once stored.
/// Elements live in blocks that are never reallocated: the first holds N
/// slots and each later one as many as all before it, so the capacity doubles
/// with each block and appending costs amortised constant time. The first
/// block also holds the table of all blocks. While elements have only been
/// appended, element i sits in slot i of the blocks; the first insertion
/// before the end or erase builds an array of element pointers in element
/// order, which from then on gives the order (growing geometrically too).
/// References to elements stay valid until the element is erased or the
/// vector cleared. Slots freed by erase stay reserved until clear. A Pvector
/// owns its blocks and cannot be copied; it can be moved.
///
/// Bad positions and failed allocations throw PvectorError carrying the texts
/// "insert() out of bounds", "[]-operator out of bounds",
/// "erase() beyond vector bounds" and "ALLOCATION FAILED".
#include "velkora/Export.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

class VELKORA_API PvectorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a Pvector takes its blocks and index array from: the tracked
/// allocator (the default) or the global heap.
struct VELKORA_API PvectorTrackedHeap {
    /// A block from MT_Alloc; null when it fails or the size exceeds 32 bits.
    static void* allocate(std::size_t size);
    /// MT_Realloc; null when it fails or the size exceeds 32 bits.
    static void* reallocate(void* block, std::size_t size);
    /// MT_Free.
    static void release(void* block);
};

/// The global heap (gwGmalloc) as a Pvector's allocator.
struct VELKORA_API PvectorGlobalHeap {
    /// gwGmalloc; null when it fails or the size exceeds 32 bits.
    static void* allocate(std::size_t size);
    /// gwGrealloc; null when it fails or the size exceeds 32 bits.
    static void* reallocate(void* block, std::size_t size);
    /// gwGfree.
    static void release(void* block);
};

/// The vector (see the file's description): elements of T, the first block
/// of N slots, memory from Heap.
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
    T& operator[](int position) { return *element(checked(position)); }
    const T& operator[](int position) const { return *element(checked(position)); }
    /// @}

    /// Inserts a copy of `value` before `position` (0 to count); returns the stored element.
    T& insert(int position, const T& value) {
        if (position < 0 || position > count_) throw PvectorError("insert() out of bounds");
        if (position < count_ && !index_) buildIndex();
        if (index_ && count_ == capacity_) growIndex(count_ + 1);
        T* stored = store(value);
        if (index_) {
            std::memmove(index_ + position + 1, index_ + position,
                         sizeof(T*) * static_cast<std::size_t>(count_ - position));
            index_[position] = stored;
        }
        ++count_;
        return *stored;
    }

    /// Inserts a copy of `value` at the end; returns the stored element.
    T& append(const T& value) { return insert(count_, value); }

    /// Removes the element at `position`; its slot stays reserved until clear().
    void erase(int position) {
        if (position < 0 || position >= count_) throw PvectorError("erase() beyond vector bounds");
        if (!index_) buildIndex();
        index_[position]->~T();
        std::memmove(index_ + position, index_ + position + 1,
                     sizeof(T*) * static_cast<std::size_t>(count_ - position - 1));
        if (--count_ == 0) clear();
    }

    /// Destroys every element and frees every block and the index array.
    void clear() {
        for (int i = 0; i < count_; ++i)
            element(i)->~T();
        for (int k = 1; k < blockCount_; ++k)
            Heap::release(blocks_[k]);
        Heap::release(blocks_);
        Heap::release(index_);
        count_ = 0;
        index_ = nullptr;
        blocks_ = nullptr;
        capacity_ = 0;
        blockCount_ = 0;
        free_ = end_ = nullptr;
    }

private:
    /// Enough blocks for INT_MAX slots.
    static constexpr int maxBlocks() {
        int blocks = 1;
        for (long long slots = N; slots < INT_MAX; slots *= 2)
            ++blocks;
        return blocks;
    }
    static constexpr int kMaxBlocks = maxBlocks();
    /// The table of blocks at the start of the first block, its slots after it.
    static constexpr std::size_t kTableSize =
        (sizeof(T*) * kMaxBlocks + alignof(T) - 1) / alignof(T) * alignof(T);

    /// Block k holds slots firstSlot(k) to firstSlot(k + 1) - 1.
    static std::size_t firstSlot(int k) { return k == 0 ? 0 : std::size_t(N) << (k - 1); }
    static std::size_t blockSlots(int k) { return k == 0 ? N : std::size_t(N) << (k - 1); }
    static int blockOf(int slot) {
        return slot < N ? 0 : std::bit_width(static_cast<unsigned>(slot / N));
    }

    int checked(int position) const {
        if (position < 0 || position >= count_) throw PvectorError("[]-operator out of bounds");
        return position;
    }

    T* element(int position) const { return index_ ? index_[position] : slot(position); }

    /// The slot of a position as long as elements have only been appended.
    T* slot(int position) const {
        const int k = blockOf(position);
        return blocks_[k] + (position - firstSlot(k));
    }

    /// Copies `value` into the next free slot; the slot counts as taken only
    /// once the copy is made.
    T* store(const T& value) {
        if (free_ == end_) addBlock();
        T* stored = new (free_) T(value);
        ++free_;
        return stored;
    }

    /// A new block (filled with 0xAB) after the last.
    void addBlock() {
        if (blockCount_ == kMaxBlocks) throw PvectorError("ALLOCATION FAILED");
        const std::size_t table = blockCount_ == 0 ? kTableSize : 0;
        const std::size_t size = table + sizeof(T) * blockSlots(blockCount_);
        auto* block = static_cast<unsigned char*>(Heap::allocate(size));
        if (!block) throw PvectorError("ALLOCATION FAILED");
        std::memset(block, 0xAB, size);
        if (blockCount_ == 0) blocks_ = reinterpret_cast<T**>(block);
        free_ = reinterpret_cast<T*>(block + table);
        end_ = free_ + blockSlots(blockCount_);
        blocks_[blockCount_++] = free_;
    }

    /// The array of element pointers, from the elements appended so far.
    void buildIndex() {
        growIndex(count_ + 1);
        for (int i = 0; i < count_; ++i)
            index_[i] = slot(i);
    }

    /// Room for `needed` pointers in the index, at least twice the room it had.
    void growIndex(int needed) {
        if (capacity_ > INT_MAX / 2) throw PvectorError("ALLOCATION FAILED");
        const int capacity = std::max(needed, capacity_ < 4 ? 8 : capacity_ * 2);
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
        blockCount_ = std::exchange(other.blockCount_, 0);
        free_ = std::exchange(other.free_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
    }

    int count_ = 0;
    T** index_ = nullptr;  ///< element pointers in element order; null while only appended
    T** blocks_ = nullptr; ///< each block's first slot, oldest first; the first block
    int capacity_ = 0;     ///< pointers the index has room for
    int blockCount_ = 0;
    T* free_ = nullptr; ///< the next free slot of the last block
    T* end_ = nullptr;  ///< the end of the last block
};

#endif // VELKORA_PVECTOR_H
