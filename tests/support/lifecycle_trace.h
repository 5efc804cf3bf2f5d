// A component that writes each lifecycle hook it receives into a shared
// trace as "Name.Hook", and can run a test's action inside any hook. Tests
// compare the whole trace, so an extra, missing or reordered call fails.
//
//     std::vector<std::string> trace;
//     auto& probe = object.AddComponent<ks::testing::TraceProbe>(trace);
//     probe.onUpdate = [&] { ks::Destroy(other); };
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ks::testing
{

class TraceProbe : public Component
{
public:
    explicit TraceProbe(std::vector<std::string>& into, std::string label = {})
        : trace(&into), tag(std::move(label))
    {
    }

    std::function<void()> onAwake;
    std::function<void()> onEnable;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    std::function<void()> onDisable;
    std::function<void()> onDestroy;

private:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

    void Record(const char* hook, const std::function<void()>& action)
    {
        trace->push_back((tag.empty() ? Name() : tag) + "." + hook);
        if (action)
        {
            action();
        }
    }

    std::vector<std::string>* trace;
    std::string tag;
};

}  // namespace ks::testing
