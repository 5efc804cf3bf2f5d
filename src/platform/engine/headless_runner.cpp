/*
 * Advances an engine by calling Step in a loop and feeds the script through an Input hook.
 */
#include "platform/engine/headless_runner.h"

namespace ks
{

HeadlessRunner::HeadlessRunner(Engine& e) : engine(e)
{
    // The hook captures this, so the destructor has to remove it.
    hook = engine.AddFrameHook(FramePhase::Input,
                               [this](float)
                               {
                                   if (inputScript)
                                   {
                                       inputScript(engine.GetTime().frameCount);
                                   }
                               });
}

HeadlessRunner::~HeadlessRunner()
{
    engine.RemoveFrameHook(hook);
}

void HeadlessRunner::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        engine.Step();
    }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    // done is asked only after a step: a condition that already holds still costs one frame.
    for (int i = 0; i < maxFrames; ++i)
    {
        engine.Step();
        if (done())
        {
            return true;
        }
    }
    return false;
}

}  // namespace ks
