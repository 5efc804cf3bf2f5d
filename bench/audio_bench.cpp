// The mixer's frame and the synthesiser's rendering.
//
//   MixerFrame: a frame of the audio system with the voices busy as in a
//   ride (loops moved and re-pitched every frame, a one-shot started every
//   frame taking the quietest voice once all are busy): time per frame and
//   heap allocations in the steady state (expected: none).
//   RenderShippedSounds: rendering every sound the game ships, as loading
//   does: time per second of sound made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/engine/json_file.h"
#include "platform/engine/resources.h"

namespace
{

void MixerFrame(benchmark::State& state)
{
    ks::Engine engine;
    ks::NullAudioBackend backend;
    ks::AudioSystem audio(engine, backend);
    const auto loop = ks::SoundFiles::Make(
        "loop", {.length = 1.0f, .looping = true, .layers = {{.frequency = 80.0f}}});
    const auto step = ks::SoundFiles::Make("step", {.length = 0.5f, .layers = {{}}});
    std::vector<ks::Voice> loops;
    for (int i = 0; i < 4; ++i)
    {
        loops.push_back(ks::PlaySound(*loop, {.position = {static_cast<float>(i), 0, 0}}));
    }
    float t = 0.0f;
    const auto frame = [&]
    {
        t += 1.0f / 60.0f;
        for (ks::Voice& voice : loops)
        {
            voice.SetPosition({std::sin(t), 0.0f, t});
            voice.SetPitch(1.0f + 0.5f * std::sin(t));
        }
        ks::PlaySound(*step, {.position = {0, 0, t}, .gain = 0.5f + 0.5f * std::cos(t)});
        audio.Advance(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i)
    {
        frame();  // every voice busy, every buffer uploaded
    }
    {
        ks::bench::AllocationCount count(state, "allocs_per_frame");
        for (auto _ : state)
        {
            frame();
        }
    }
    state.counters["voices"] = audio.PlayingVoices();
}
BENCHMARK(MixerFrame);

void RenderShippedSounds(benchmark::State& state)
{
    std::vector<ks::SoundDesc> sounds;
    double seconds = 0.0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(KICKSTAND_ASSETS_DIR) / "sounds"))
    {
        std::string error;
        const std::optional<ks::Json> json =
            ks::ReadJsonFile(entry.path(), entry.path().filename().string(), error);
        ks::ReadScope scope(entry.path().filename().string());
        sounds.push_back(ks::ReadSoundDesc(*json, scope));
        seconds += sounds.back().length;
    }
    for (auto _ : state)
    {
        for (const ks::SoundDesc& desc : sounds)
        {
            benchmark::DoNotOptimize(ks::Synthesise(desc, ks::SOUND_SAMPLE_RATE).data());
        }
    }
    state.counters["sounds"] = static_cast<double>(sounds.size());
    // Seconds of rendering for each second of sound ("2m": 2 ms).
    state.counters["s_per_sound_second"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RenderShippedSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
