/*
 * Serves small blocks from free lists, one per size class and thread, and passes larger requests
 * to operator new. AllocateBlock pops the head of its class's list, calling Grow to cut up a new
 * slab when the list is empty, and FreeBlock pushes the block back. The lists are thread-local and
 * need no lock; the slab record and the growth counter are shared between threads.
 */
#include "platform/engine/block_pool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KS_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define KS_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define KS_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KS_POISON(block, size) ((void)(block), (void)(size))
#define KS_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace ks
{
namespace
{

constexpr std::size_t CLASS_COUNT = MAX_POOLED_BLOCK / BLOCK_GRANULE;
// A slab holds this many blocks, or one page of small ones.
constexpr std::size_t BLOCKS_PER_SLAB = 32;
constexpr std::size_t MIN_SLAB_BYTES = 4096;

// Written into the free block's own first bytes, so the lists need no memory beside their heads.
struct FreeBlockLink
{
    FreeBlockLink* next;
};

// Every slab ever taken, kept reachable for the process's life (blocks may
// sit on any thread's list, and a leak checker sees them held).
struct Slabs
{
    std::mutex guard;
    std::vector<void*> taken;
};

Slabs& AllSlabs()
{
    static Slabs* slabs = new Slabs();  // never destroyed: blocks outlive static destruction
    return *slabs;
}

std::atomic<std::size_t> growths{0};

thread_local std::array<FreeBlockLink*, CLASS_COUNT> freeLists{};

// Sizes 1 to 16 give class 0, and 200 gives 199 / 16 = 12, the 208-byte class. Zero is handled
// apart because size - 1 would wrap around.
std::size_t ClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / BLOCK_GRANULE;
}

void Grow(std::size_t sizeClass)
{
    const std::size_t blockSize = (sizeClass + 1) * BLOCK_GRANULE;
    std::size_t count = BLOCKS_PER_SLAB;
    // 32 blocks of 16 bytes make only 512, so that slab gets 4096 / 16 = 256 blocks; 208-byte
    // blocks make 6656 and stay at 32.
    if (count * blockSize < MIN_SLAB_BYTES)
    {
        count = MIN_SLAB_BYTES / blockSize;
    }
    auto* slab = static_cast<unsigned char*>(::operator new(count * blockSize));
    {
        Slabs& slabs = AllSlabs();
        const std::lock_guard<std::mutex> lock(slabs.guard);
        slabs.taken.push_back(slab);
    }
    growths.fetch_add(1, std::memory_order_relaxed);
    FreeBlockLink*& list = freeLists[sizeClass];
    for (std::size_t i = count; i-- > 0;)
    {
        auto* link = reinterpret_cast<FreeBlockLink*>(slab + i * blockSize);
        link->next = list;
        list = link;
        KS_POISON(link, blockSize);
    }
}

}  // namespace

void* AllocateBlock(std::size_t size)
{
    if (size > MAX_POOLED_BLOCK)
    {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    FreeBlockLink*& list = freeLists[sizeClass];
    if (list == nullptr)
    {
        Grow(sizeClass);
    }
    FreeBlockLink* block = list;
    // Must come before block->next is read, as the link lies in poisoned memory.
    KS_UNPOISON(block, (sizeClass + 1) * BLOCK_GRANULE);
    list = block->next;
    return block;
}

void FreeBlock(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    if (size > MAX_POOLED_BLOCK)
    {
        ::operator delete(block, size);
        return;
    }
    // size alone picks the list: too large a value would file a short block under a bigger class,
    // and its next user could write past its end.
    const std::size_t sizeClass = ClassOf(size);
    auto* link = static_cast<FreeBlockLink*>(block);
    FreeBlockLink*& list = freeLists[sizeClass];
    link->next = list;
    list = link;
    KS_POISON(link, (sizeClass + 1) * BLOCK_GRANULE);
}

std::size_t BlockPoolGrowths()
{
    return growths.load(std::memory_order_relaxed);
}

}  // namespace ks
