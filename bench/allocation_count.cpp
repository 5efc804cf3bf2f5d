// The process-wide replacement of operator new and delete behind
// AllocationCount. Only the plain and the over-aligned allocation functions
// are replaced: the standard library's array and nothrow forms call these, so
// every allocation is counted exactly once.
#include "allocation_count.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <execinfo.h>
#include <limits>
#include <new>
#include <utility>

namespace
{

// Atomic, since a benchmark may run its loop on several threads.
std::atomic<std::int64_t> allocations{0};

// The stack record: a fixed array, so that recording never allocates.
constexpr std::size_t MAX_RECORDED = 4096;
std::atomic<bool> recording{false};
ks::bench::AllocationStack recorded[MAX_RECORDED];
std::size_t recordedCount = 0;
thread_local bool insideRecord = false;

void Record()
{
    if (!recording.load(std::memory_order_relaxed) || insideRecord ||
        recordedCount >= MAX_RECORDED)
    {
        return;
    }
    insideRecord = true;
    ks::bench::AllocationStack& stack = recorded[recordedCount++];
    stack.depth = ::backtrace(stack.frames, ks::bench::STACK_DEPTH);
    insideRecord = false;
}

void* TryAllocate(std::size_t size, std::size_t alignment)
{
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    {
        return std::malloc(size);
    }
    // aligned_alloc wants a size that is a whole number of alignments.
    if (size > std::numeric_limits<std::size_t>::max() - (alignment - 1))
    {
        return nullptr;
    }
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// What the language asks of a replacement: a zero-sized request still gets
// a distinct block, and on failure the installed new handler may free memory
// for another try; without one, the failure is std::bad_alloc.
void* Allocate(std::size_t size, std::size_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    const std::size_t wanted = size == 0 ? 1 : size;
    for (;;)
    {
        if (void* memory = TryAllocate(wanted, alignment))
        {
            return memory;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
        {
            throw std::bad_alloc();
        }
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    return Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// GCC pairs new with delete by name and cannot see that these replace the
// global set together. Both malloc and aligned_alloc blocks go back by free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace ks::bench
{

std::int64_t AllocationsSoFar()
{
    return allocations.load(std::memory_order_relaxed);
}

void RecordAllocationStacks(bool on)
{
    if (on)
    {
        // The first backtrace loads the unwinder, which allocates.
        void* warmUp[1];
        ::backtrace(warmUp, 1);
    }
    recording.store(on, std::memory_order_relaxed);
}

std::vector<AllocationStack> TakeRecordedStacks()
{
    std::vector<AllocationStack> taken(recorded, recorded + recordedCount);
    recordedCount = 0;
    return taken;
}

std::string DescribeStack(const AllocationStack& stack)
{
    std::string text;
    char** names = ::backtrace_symbols(stack.frames, stack.depth);
    for (int i = 0; i < stack.depth; ++i)
    {
        text += "  ";
        text += names != nullptr ? names[i] : "?";
        text += "\n";
    }
    std::free(names);
    return text;
}

AllocationCount::AllocationCount(benchmark::State& measured, std::string counterName)
    : state(measured), name(std::move(counterName)), start(AllocationsSoFar())
{
}

AllocationCount::~AllocationCount()
{
    const std::int64_t made = AllocationsSoFar() - start;
    const auto iterations = std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters[name] = static_cast<double>(made) / static_cast<double>(iterations);
}

}  // namespace ks::bench
