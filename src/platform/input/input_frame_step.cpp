#include "platform/input/input_frame_step.h"

namespace ks
{

InputFrameStep::InputFrameStep(Engine& e, InputSystem& i, ScriptedInput* s)
    : engine(&e), input(i), script(s), self(std::make_shared<InputFrameStep*>(this))
{
    hook = engine->AddFrameHook(FramePhase::Input,
                                [weak = std::weak_ptr<InputFrameStep*>(self)](float)
                                {
                                    if (const auto step = weak.lock(); step && *step != nullptr)
                                    {
                                        (*step)->Run();
                                    }
                                });
}

InputFrameStep::~InputFrameStep()
{
    *self = nullptr;
    // An engine that has already gone took its hooks with it; one that is not
    // current is left holding a hook that does nothing now.
    if (Engine::Current() == engine)
    {
        engine->RemoveFrameHook(hook);
    }
}

void InputFrameStep::Run()
{
    if (script != nullptr)
    {
        script->Feed(Time::FrameCount());
    }
    input.Sample();
    interface.ProcessInput(input);
}

}  // namespace ks
