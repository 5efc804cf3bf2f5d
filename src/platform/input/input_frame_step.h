// InputFrameStep: the frame's input step wired into an engine. Each frame,
// first thing: the script's events for that frame (if there is a script),
// then InputSystem::Sample, then the interface's presses, clicks and
// joysticks. It stops when it goes, and may go before or after its engine.
//
//     ks::Engine engine;
//     ks::InputSystem input;
//     ks::InputFrameStep step(engine, input);
//     engine.Step();
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/interface/interface_system.h"

namespace ks
{

class InputFrameStep
{
public:
    InputFrameStep(Engine& engine, InputSystem& input, ScriptedInput* script = nullptr);
    ~InputFrameStep();
    InputFrameStep(const InputFrameStep&) = delete;
    InputFrameStep& operator=(const InputFrameStep&) = delete;

    InterfaceSystem& Interface() { return interface; }

private:
    void Run();

    Engine* engine;
    InputSystem& input;
    ScriptedInput* script;
    InterfaceSystem interface;
    FrameHookId hook;
    // What the engine's hook reaches this step through; cleared when the step goes.
    std::shared_ptr<InputFrameStep*> self;
};

}  // namespace ks
