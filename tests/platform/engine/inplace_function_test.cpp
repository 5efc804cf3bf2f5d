/*
 * Exercises a holder for one callable that keeps small callables inside itself and puts large ones
 * into a pooled block. The typed tests run the same moves and assignments over both kinds of
 * storage, while a Tally outside the holder counts live copies and calls. The plain tests cover
 * empty holders, the sorts of callable that convert, state kept between calls, and the reuse of
 * pooled blocks.
 */
#include "platform/engine/inplace_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{

// Counts the live copies of a callable, so a holder that loses, doubles or
// leaks what it holds shows it.
struct Tally
{
    // Goes up in each Counted constructor and down in the destructor, so a moved-from copy counts
    // until it is destroyed.
    int live = 0;
    int calls = 0;
};

template <std::size_t Bytes>
struct Counted
{
    explicit Counted(Tally& t) : tally(&t) { ++tally->live; }
    Counted(const Counted& other) : tally(other.tally), payload(other.payload) { ++tally->live; }
    // The source keeps its tally pointer, because its destructor still runs and has to count down
    // through it.
    Counted(Counted&& other) noexcept : tally(other.tally), payload(other.payload)
    {
        ++tally->live;
    }
    ~Counted() { --tally->live; }
    int operator()(int x)
    {
        ++tally->calls;
        // The result depends on the payload size: f(1) gives 9 for Small and 201 for Large.
        return x + static_cast<int>(payload.size());
    }

    Tally* tally;
    std::array<char, Bytes> payload{};
};

using Small = Counted<8>;    // fits inside
using Large = Counted<200>;  // goes to the block pool
using Function = ks::InplaceFunction<int(int)>;
// Holds the two sizes on opposite sides of the limit; if the inner capacity changed enough, the
// typed tests would no longer cover both kinds of storage, and compiling fails instead.
static_assert(Function::FITS_INSIDE<Small>);
static_assert(!Function::FITS_INSIDE<Large>);

template <class Callable>
class InplaceFunctionKinds : public ::testing::Test
{
};
using Kinds = ::testing::Types<Small, Large>;
TYPED_TEST_SUITE(InplaceFunctionKinds, Kinds);

TYPED_TEST(InplaceFunctionKinds, HoldsOneCallableThroughMovesAndDropsItOnce)
{
    // Declared outside the inner block, since the callables write to it as they are destroyed and
    // it must outlive the holders.
    Tally tally;
    {
        Function f = TypeParam(tally);
        EXPECT_EQ(tally.live, 1);
        EXPECT_EQ(f(1), 1 + static_cast<int>(sizeof(TypeParam::payload)));

        Function moved = std::move(f);
        EXPECT_FALSE(f);
        ASSERT_TRUE(moved);
        EXPECT_EQ(tally.live, 1);
        moved(2);

        Function assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        assigned(3);
        EXPECT_EQ(tally.live, 1);
        // Three calls through three holders, f, moved and assigned, reached the one callable.
        EXPECT_EQ(tally.calls, 3);

        // An assignment that dropped its old callable before taking the new one would lose it
        // here.
        Function& same = assigned;
        assigned = std::move(same);  // moving into itself keeps it
        EXPECT_TRUE(assigned);
        EXPECT_EQ(tally.live, 1);
    }
    EXPECT_EQ(tally.live, 0);
}

TYPED_TEST(InplaceFunctionKinds, AssigningAnotherOrNullDropsTheOldOne)
{
    Tally first;
    Tally second;
    Function f = TypeParam(first);
    // The temporary dies at the end of the statement, so the count of 1 below is the held copy
    // alone.
    f = TypeParam(second);
    EXPECT_EQ(first.live, 0);
    EXPECT_EQ(second.live, 1);
    f(0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls, 0);
    f = nullptr;
    EXPECT_FALSE(f);
    EXPECT_EQ(second.live, 0);
}

TEST(InplaceFunctionTest, EmptyFromNothingNullOrAnEmptyStdFunction)
{
    // A null pointer and an empty std::function are objects that could be stored like others; the
    // holder has to look into them, or it would pass for full.
    int (*none)(int) = nullptr;
    const Function cases[] = {Function(), Function(nullptr), Function(none),
                              Function(std::function<int(int)>())};
    for (const Function& f : cases)
    {
        EXPECT_FALSE(f);
        EXPECT_TRUE(f == nullptr);
        EXPECT_THROW(f(1), std::bad_function_call);
    }
}

TEST(InplaceFunctionTest, TakesWhatStdFunctionTakesAndWhatOnlyMoves)
{
    Function fromStd = std::function<int(int)>([](int x) { return x * 2; });
    EXPECT_EQ(fromStd(4), 8);
    Function fromPointer = +[](int x) { return x - 1; };
    EXPECT_EQ(fromPointer(4), 3);

    auto owned = std::make_unique<int>(7);
    // Capturing a unique_ptr makes the lambda impossible to copy, which std::function would
    // refuse.
    Function moveOnly = [held = std::move(owned)](int x) { return x + *held; };
    EXPECT_EQ(moveOnly(1), 8);

    // A result a void function does not want is dropped; arguments arrive
    // as given (a const reference stays one).
    std::string seen;
    ks::InplaceFunction<void(const std::string&)> sink = [&](const std::string& s)
    {
        seen = s;
        return s.size();
    };
    sink("pedal");
    EXPECT_EQ(seen, "pedal");
}

TEST(InplaceFunctionTest, AMutableCallableKeepsItsStateAcrossCalls)
{
    // The holder is const, yet the captured n still changes from call to call.
    const ks::InplaceFunction<int()> counter = [n = 0]() mutable { return ++n; };
    counter();
    counter();
    EXPECT_EQ(counter(), 3);
}

TEST(InplaceFunctionTest, APooledCallableGivesItsBlockBack)
{
    Tally tally;
    // Earlier tests may already have grown the pool, so only the difference counts.
    const std::size_t before = ks::BlockPoolGrowths();
    for (int i = 0; i < 10000; ++i)
    {
        // Goes out of scope on each pass, handing its block back before the next pass asks for
        // one.
        Function f = Large(tally);
        f(i);
    }
    // Ten thousand made and dropped one after another share one block; at
    // most the pool's first slab of that size was taken.
    EXPECT_LE(ks::BlockPoolGrowths(), before + 1);
    EXPECT_EQ(tally.live, 0);
}

}  // namespace
