// Counts the heap allocations a benchmark's timed loop makes, so that each
// benchmark can show that its steady state allocates nothing.
//
// Linking allocation_count.cpp into a benchmark replaces the global operator
// new and delete of that whole process with ones that count every allocation
// (every form of new, array and nothrow ones included, comes through them).
// An AllocationCount reports, when it goes out of scope, how many allocations
// were made during its lifetime, divided by the iterations the benchmark ran,
// as a user counter of the benchmark. Put it in a block around the timed loop
// alone, so that what the benchmark library allocates after the loop (the map
// entries of other counters, for one) is not counted:
//
//   {
//       ks::bench::AllocationCount count(state, "allocs_per_frame");
//       for (auto _ : state)
//       {
//           tweens.Advance(1.0f / 60.0f);
//       }
//   }
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ks::bench
{

// Every allocation the process has made so far.
std::int64_t AllocationsSoFar();

// Finding what allocates: while recording is on, every allocation keeps its
// call stack (return addresses, at most STACK_DEPTH, the first MAX_RECORDED
// of them; recording itself allocates nothing). TakeRecordedStacks hands
// them over and empties the record; call it with recording off.
constexpr int STACK_DEPTH = 20;
struct AllocationStack
{
    void* frames[STACK_DEPTH];
    int depth = 0;
};
void RecordAllocationStacks(bool on);
std::vector<AllocationStack> TakeRecordedStacks();
// One line per frame: the binary and offset (`frame_bench(+0x1234)`), which
// `addr2line -Cfe frame_bench 0x1234` names.
std::string DescribeStack(const AllocationStack& stack);

class AllocationCount
{
public:
    // counterName is the user counter the figure is reported as.
    explicit AllocationCount(benchmark::State& state, std::string counterName = "allocs");
    ~AllocationCount();

    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

private:
    benchmark::State& state;
    std::string name;
    std::int64_t start;
};

}  // namespace ks::bench
