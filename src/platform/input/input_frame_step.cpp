#include "platform/input/input_frame_step.h"

namespace ks
{

InputFrameStep::InputFrameStep(Engine& e, InputSystem& i, ScriptedInput* s)
    : engine(e), input(i), script(s)
{
    hook = engine.AddFrameHook(FramePhase::Input,
                               [this](float)
                               {
                                   if (script != nullptr)
                                   {
                                       script->Feed(Time::FrameCount());
                                   }
                                   input.Sample();
                                   interface.ProcessInput(input);
                               });
}

InputFrameStep::~InputFrameStep()
{
    engine.RemoveFrameHook(hook);
}

}  // namespace ks
