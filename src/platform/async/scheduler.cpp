#include "platform/async/scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/async/task.h"

namespace ks
{
namespace
{
thread_local AsyncScheduler* currentScheduler = nullptr;

// A fixed step of 1/60 s summed frame by frame drifts by far less than this;
// without it a 100 ms delay at 60 frames a second could end a frame late.
constexpr double DUE_SLACK_SECONDS = 1e-6;
}  // namespace

AsyncScheduler::CurrentScope::CurrentScope(AsyncScheduler* scheduler) : previous(currentScheduler)
{
    currentScheduler = scheduler;
}

AsyncScheduler::CurrentScope::~CurrentScope()
{
    currentScheduler = previous;
}

AsyncScheduler::AsyncScheduler()
{
    // Room for a game's usual waits, so its first sequences grow nothing.
    entries.reserve(64);
}

AsyncScheduler::~AsyncScheduler()
{
    Shutdown();
    if (currentScheduler == this)
    {
        currentScheduler = nullptr;
    }
}

AsyncScheduler* AsyncScheduler::Current()
{
    return currentScheduler;
}

void AsyncScheduler::StartFrame(double gameTimeSeconds)
{
    ++frame;
    frameTime = gameTimeSeconds;
}

void AsyncScheduler::BeginFrame(double gameTimeSeconds)
{
    StartFrame(std::isnan(gameTimeSeconds) ? frameTime : gameTimeSeconds);
    frameBegun = true;
}

void AsyncScheduler::Resume(double gameTimeSeconds)
{
    assert(!resuming && "AsyncScheduler::Resume called from a continuation");
    // A broken clock must not end every delay at once: NaN holds the time.
    if (std::isnan(gameTimeSeconds))
    {
        gameTimeSeconds = frameTime;
    }
    if (!frameBegun)
    {
        StartFrame(gameTimeSeconds);
    }
    frameBegun = false;
    frameTime = gameTimeSeconds;

    struct ResumingFlag
    {
        bool& flag;
        explicit ResumingFlag(bool& resumingFlag) : flag(resumingFlag) { flag = true; }
        ~ResumingFlag() { flag = false; }
    } resumingFlag(resuming);

    // Continuations append to entries (possibly reallocating it), so the walk
    // goes by index, stops at the waits that were there when it began, and
    // holds the wait it resumes by its own reference.
    const std::size_t end = entries.size();
    for (std::size_t i = 0; i < end; ++i)
    {
        const Entry& entry = entries[i];
        if (entry.startFrame >= frame || (!entry.isCondition && gameTimeSeconds < entry.dueTime))
        {
            continue;
        }
        std::shared_ptr<detail::ScheduledWait> wait = entry.wait;
        if (!wait->live)
        {
            continue;
        }
        if (wait->condition)
        {
            bool holds = false;
            try
            {
                holds = wait->condition();
            }
            catch (...)
            {
                wait->failure = std::current_exception();
                holds = wait->resumeWhen;
            }
            // The condition itself may have ended this wait (cancelled it).
            if (holds != wait->resumeWhen || !wait->live)
            {
                continue;
            }
        }
        wait->live = false;
        hasEnded = true;
        wait->handle.resume();
    }
    if (hasEnded)
    {
        std::erase_if(entries, [](const Entry& pending) { return !pending.wait->live; });
        hasEnded = false;
    }
}

void AsyncScheduler::Shutdown()
{
    assert(!resuming && "AsyncScheduler::Shutdown called from a continuation");
    // Freeing frames can end completion sources held in them, whose other
    // waiters then run and may start new waits here: go again until none is left.
    while (!entries.empty())
    {
        std::vector<Entry> pending = std::exchange(entries, {});
        hasEnded = false;
        std::vector<std::coroutine_handle<>> roots;
        for (const Entry& entry : pending)
        {
            detail::ScheduledWait& wait = *entry.wait;
            wait.scheduler = nullptr;
            if (!wait.live)
            {
                continue;
            }
            wait.live = false;
            if (std::coroutine_handle<> root = detail::Strand(wait.promise))
            {
                roots.push_back(root);
            }
        }
        // Every chain is marked first, then freed: freeing one root never
        // frees another (a root owns itself), and stranded frames never resume.
        for (std::coroutine_handle<> root : roots)
        {
            root.destroy();
        }
    }
}

std::size_t AsyncScheduler::PendingCount() const
{
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const Entry& entry) { return entry.wait->live; }));
}

void AsyncScheduler::Add(std::shared_ptr<detail::ScheduledWait> wait, double seconds)
{
    wait->scheduler = this;
    const bool isCondition = static_cast<bool>(wait->condition);
    entries.push_back(
        Entry{frameTime + seconds - DUE_SLACK_SECONDS, frame, isCondition, std::move(wait)});
}

namespace detail
{
void SchedulerAccess::Add(AsyncScheduler& scheduler, std::shared_ptr<ScheduledWait> wait,
                          double seconds)
{
    scheduler.Add(std::move(wait), seconds);
}

void ScheduledWait::End() noexcept
{
    if (!live)
    {
        return;
    }
    live = false;
    if (scheduler != nullptr)
    {
        SchedulerAccess::NoteEnded(*scheduler);
    }
}
}  // namespace detail

}  // namespace ks
