#include "platform/engine/scene_load.h"

#include <algorithm>

namespace ks
{
namespace
{

const std::string EMPTY;

}  // namespace

const std::string& SceneLoad::Error() const
{
    return state ? state->error : EMPTY;
}

const std::string& SceneLoad::Request() const
{
    return state ? state->request : EMPTY;
}

void SceneLoad::OnCompleted(std::function<void(const SceneLoad&)> done)
{
    if (!state)
    {
        return;
    }
    if (state->done)
    {
        done(*this);
        return;
    }
    state->callbacks.push_back(std::move(done));
}

SceneLoad::Awaiter SceneLoad::operator co_await() const
{
    return Awaiter(state);
}

Task<> SceneLoad::WaitFor(SceneLoad load)
{
    co_await load;
}

void SceneLoad::Finish(Scene* scene, std::string error)
{
    // Keep the state alive across the resumptions, which may drop the last
    // handle to it.
    std::shared_ptr<State> keep = state;
    keep->done = true;
    keep->scene = Ref<Scene>(scene);
    keep->error = std::move(error);
    auto callbacks = std::move(keep->callbacks);
    keep->callbacks.clear();
    for (auto& callback : callbacks)
    {
        callback(*this);
    }
    // A resumed coroutine may destroy other waiting awaiters, which take
    // themselves off the list; so take one at a time.
    while (!keep->waiting.empty())
    {
        Awaiter* next = keep->waiting.front();
        keep->waiting.erase(keep->waiting.begin());
        next->registered = false;
        next->handle.resume();
    }
}

SceneLoad::Awaiter::~Awaiter()
{
    if (registered)
    {
        std::erase(state->waiting, this);
    }
}

void SceneLoad::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    handle = waiting;
    registered = true;
    state->waiting.push_back(this);
}

}  // namespace ks
