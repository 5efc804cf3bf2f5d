// SceneLoad: the handle of one asynchronous scene load. It is done in the
// end-of-frame step of the frame after the one the load was asked for; a
// coroutine may co_await it and resumes then, with the loaded scene (or null
// when the load failed; the failure is in Error() and in the error log).
//
//     ks::SceneLoad load = engine.Scenes().LoadSceneAsync("Main", ks::LoadMode::Additive);
//     ks::Scene* main = co_await load;
//     if (main == nullptr) { co_return; }
//
// Copies share one load. A coroutine destroyed while it waits is simply
// forgotten by the load.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"

namespace ks
{

class SceneLoad
{
public:
    SceneLoad() = default;

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const { return state && state->done; }
    bool Succeeded() const { return IsDone() && state->error.empty(); }
    // The failure message; empty while running and after a success.
    const std::string& Error() const;
    // The scene it loaded; null while running, after a failure, and once
    // the scene has been unloaded.
    Scene* GetScene() const { return state ? state->scene.Get() : nullptr; }
    // The name or path the load was asked for.
    const std::string& Request() const;

    // Calls done when the load finishes (at once when it already has).
    void OnCompleted(std::function<void(const SceneLoad&)> done);

    class Awaiter;
    Awaiter operator co_await() const;
    // The load as a task, for WhenAll / WhenAny. It ends when the load does,
    // successful or not (test Succeeded(); the failure is logged already).
    //
    //     co_await ks::WhenAll(main.Wait(), level.Wait());
    Task<> Wait() const { return WaitFor(*this); }

private:
    friend class SceneManager;

    struct State
    {
        std::string request;
        bool done = false;
        std::string error;
        Ref<Scene> scene;
        std::vector<Awaiter*> waiting;
        std::vector<std::function<void(const SceneLoad&)>> callbacks;
    };

    explicit SceneLoad(std::shared_ptr<State> s) : state(std::move(s)) {}
    // Takes its own copy: a member coroutine would keep only `this`.
    static Task<> WaitFor(SceneLoad load);
    void Finish(Scene* scene, std::string error);

    std::shared_ptr<State> state;
};

class SceneLoad::Awaiter
{
public:
    explicit Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter();

    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(std::coroutine_handle<> waiting);
    Scene* await_resume() const { return state ? state->scene.Get() : nullptr; }

private:
    friend class SceneLoad;

    std::shared_ptr<State> state;
    std::coroutine_handle<> handle;
    bool registered = false;
};

}  // namespace ks
