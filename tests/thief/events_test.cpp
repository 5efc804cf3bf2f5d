/*
 * Pins down the order and timing rules of the event list and that the event hub is a single
 * object. Handlers run in the order they were added, and a change made during a raise takes effect
 * with the next one.
 */
#include "thief/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Args
{
    int value = 0;
};

TEST(EventListTest, ARaiseCallsTheListAsItStoodWhenItBegan)
{
    Thief::EventList<Args> list;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; the real id is filled
    // in before the raise.
    Thief::EventList<Args>::HandlerId second = 0;
    list.Add(
        [&](ks::Trackable*, const Args& a)
        {
            calls.push_back("first " + std::to_string(a.value));
            list.Remove(second);
            list.Add([&](ks::Trackable*, const Args&) { calls.emplace_back("late"); });
        });
    second = list.Add([&](ks::Trackable*, const Args&) { calls.emplace_back("second"); });

    list.Invoke(nullptr, {1});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}))
        << "removed and added during the raise: only later raises change";

    calls.clear();
    list.Invoke(nullptr, {2});
    // The second raise removes an id that is already gone and adds another "late", yet one "late"
    // is called: the new one waits for a third raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
}

TEST(EventListTest, RemovingLeavesTheOthersInOrder)
{
    Thief::EventList<Args> list;
    EXPECT_FALSE(list.HasListeners());
    std::vector<int> calls;
    const auto a = list.Add([&](ks::Trackable*, const Args&) { calls.push_back(1); });
    list.Add([&](ks::Trackable*, const Args&) { calls.push_back(2); });
    list.Add([&](ks::Trackable*, const Args&) { calls.push_back(3); });
    list.Remove(a);
    // An id that is no longer in the list must not take another handler with it, so 2 and 3 still
    // run.
    list.Remove(a);    // twice: ignored
    list.Remove(999);  // never given: ignored
    list.Invoke(nullptr, {});
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    EXPECT_TRUE(list.HasListeners());
}

TEST(EventsTest, OneHubForTheProcess)
{
    EXPECT_EQ(&Thief::Events::Instance(), &Thief::Events::Instance());
}

}  // namespace
