// Block pool: memory for the small things a game makes and drops while it
// plays (coroutine frames of async sequences and routines, their wait
// records, tween drivers), kept on free lists by size so that once the pool
// has grown to what the game needs, making and dropping them allocates
// nothing from the heap.
//
//     void* frame = ks::AllocateBlock(200);   // from the 208-byte list
//     ks::FreeBlock(frame, 200);              // back on it, same size given
//
//     class Fade : public ks::PooledObject { ... };              // new/delete pooled
//     auto state = ks::MakePooledShared<State>();                // make_shared, pooled
//     ks::PooledVector<Entry> entries;                           // a vector, pooled
//
// Blocks are rounded up to BLOCK_GRANULE bytes; those above MAX_POOLED_BLOCK
// come from operator new, as does each growth of a list (a slab of blocks at
// a time). A free block goes back on the list of the thread that frees it;
// slabs are never returned, so a block stays valid memory on any thread.
// Alignment is that of operator new (__STDCPP_DEFAULT_NEW_ALIGNMENT__). In an
// address-sanitizer build a free block is poisoned, so a use after free is
// still reported.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ks
{

inline constexpr std::size_t BLOCK_GRANULE = 16;
inline constexpr std::size_t MAX_POOLED_BLOCK = 2048;

void* AllocateBlock(std::size_t size);
// size is the one given to AllocateBlock.
void FreeBlock(void* block, std::size_t size) noexcept;

// Slabs taken from the heap so far, over all sizes and threads (a test and
// a benchmark see the pool grow, or not).
std::size_t BlockPoolGrowths();

// A base whose objects come from the pool: new and delete of a derived class
// go through it (a virtual destructor hands delete the derived size).
class PooledObject
{
public:
    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeBlock(block, size); }
};

// The pool as a standard allocator, for std::allocate_shared and containers.
template <class T>
struct BlockAllocator
{
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the pool aligns as new does");

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeBlock(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// A vector whose room comes from the pool: one that a game object fills and
// drops while it plays (a sequence's tweens, a wait's callbacks) allocates
// nothing from the heap once the pool has grown. Past MAX_POOLED_BLOCK bytes
// its room comes from operator new.
template <class T>
using PooledVector = std::vector<T, BlockAllocator<T>>;

// std::make_shared with the object and its count in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> MakePooledShared(Args&&... args)
{
    return std::allocate_shared<T>(BlockAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace ks
