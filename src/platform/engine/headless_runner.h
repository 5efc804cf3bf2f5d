// HeadlessRunner: steps an engine frame by frame at its fixed step, for
// tests and the headless game binary, with an optional script that runs at
// the start of every frame (in the input step) to stand in for a player.
//
//     ks::Engine engine;
//     ks::HeadlessRunner runner(engine);
//     runner.SetInputScript([&](std::uint64_t frame) { joystick.Set(frame < 30 ? right : zero); });
//     runner.Run(60);
//     bool caught = runner.RunUntil([&] { return thief.IsCaught(); }, 600);
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/engine.h"

namespace ks
{

class HeadlessRunner
{
public:
    // Called with the number of the frame about to run (1 for the first).
    using InputScript = std::function<void(std::uint64_t frame)>;

    // The runner must go before its engine.
    explicit HeadlessRunner(Engine& engine);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    void SetInputScript(InputScript script) { inputScript = std::move(script); }

    void Run(int frames);
    // Steps until done() holds after a frame, at most maxFrames frames;
    // returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    Engine& engine;
    FrameHookId hook;
    InputScript inputScript;
};

}  // namespace ks
