// The shipped game's frame, as a user runs it: the levels played headless by
// the game's bot from a fresh progress store, exactly as
// `kickstand --headless --autoplay` does (null renderer, null audio), and
// measured frame by frame. The run is deterministic, so every repetition
// plays the same frames.
//
// PlayShippedLevels/0 is headless (no draw list); /1 builds every frame's
// draw list for a null backend that keeps it, as a rendered run would. Per
// stage it reports, over the stage's steady frames (those at least a second
// into the stage and half a second before it ends):
//   <stage>_us_median, <stage>_us_p99  the frame's CPU time, the bot's included;
//   <stage>_game_us_median             the same without the bot's own time;
//   <stage>_allocs_per_frame           heap allocations per steady frame;
//   <stage>_allocating_frames          how many steady frames allocated at all;
// and for the whole run x_real_time, game seconds per second of process CPU.
//
// KS_FRAME_TRACE=<file> makes PlayEveryLevel write a line per frame: the
// level, the frame and a hash of what the scenes show (every object active in
// the hierarchy, in scene order: its name, world pose and enabled
// components). Two builds that play the same frames write the same file, so
// a change meant to keep every frame as it was is checked with `cmp`.
//
// ThiefStageScaling/<policemen>/<idle objects> measures the thief stage of
// level one with the bot standing still, extra policemen (from the shipped
// template, patrolling far from the thief) and extra idle objects (a box
// drawn by a mesh renderer, nothing else) added to it: the frame's median
// CPU time, and per added thing what it costs beyond the shipped stage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <chrono>
#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "allocation_count.h"
#include "app/bot/game_bot.h"
#include "app/bot/level_record.h"
#include "game/game_root.h"
#include "game/level_builder.h"
#include "game/level_checks.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/development_run.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/template.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/storage/preference_store.h"

namespace
{

using States = GameRoot::States;
using Clock = std::chrono::steady_clock;

constexpr int FRAMES_PER_SECOND = 60;

// What the app sets up before it plays, with a fresh memory-only progress
// store and analytics written into a throwaway folder; set back at the end.
class ShippedGame
{
public:
    // From a fresh store, or from the progress a player starting `level` has.
    explicit ShippedGame(int level = 0, LevelChecks::Progress progress = {})
        : folder(std::filesystem::temp_directory_path() /
                 ("kickstand-frame-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        ks::PreferenceStore::SetCurrent(&store);
        if (level > 0)
        {
            store.WriteInt("Level", level);
            store.WriteInt("CharacterLevel", progress.characterLevel);
            store.WriteInt("Exp", progress.exp);
        }
        ks::ReportAnalytics::SetDataDirectory(folder);
        ks::ReportAnalytics::Initialize();
        ks::SetDevelopmentRun(false);
        LevelBuilder::ClearCurrentLevel();
        ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);
        ks::Screen::SetSize({540, 960});
    }

    ~ShippedGame()
    {
        ks::Resources::SetRoot({});
        ks::ReportAnalytics::SetDataDirectory({});
        ks::EventAnalytics::Shutdown();
        LevelBuilder::ClearCurrentLevel();
        ks::PreferenceStore::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

private:
    std::filesystem::path folder;
    ks::PreferenceStore store;
};

// The run's engine, input, mixer, renderer and bot, made as the app makes
// them; the bot's own time in each frame is measured by a hook on each side
// of it in the step it acts in.
class Session
{
public:
    explicit Session(ks::NullRenderBackend::Frames frames)
        : audio(engine, sound), inputStep(engine, input, &script), backend(frames),
          renderer(engine, backend)
    {
        ks::SceneFiles::Install(engine.Scenes());
        engine.Scenes().LoadSceneAsync("Loading");
        engine.AddFrameHook(ks::FramePhase::EndOfFrame, [this](float) { botStart = Clock::now(); });
        bot = std::make_unique<app::GameBot>(engine, input);
        engine.AddFrameHook(ks::FramePhase::EndOfFrame,
                            [this](float) { botTime = Clock::now() - botStart; });
    }

    States Stage() const
    {
        const GameRoot* root = ks::FindFirstOfType<GameRoot>();
        return root != nullptr ? root->CurrentState() : States::Default;
    }

    ks::Engine engine;
    ks::NullAudioBackend sound;
    ks::AudioSystem audio;
    ks::InputSystem input;
    ks::ScriptedInput script{input};
    ks::InputFrameStep inputStep;
    ks::NullRenderBackend backend;
    ks::SceneRenderer renderer;
    std::unique_ptr<app::GameBot> bot;
    Clock::time_point botStart;
    Clock::duration botTime{};
};

double Micros(Clock::duration d);

struct FrameSample
{
    States stage = States::Default;
    double micros = 0.0;
    double botMicros = 0.0;
    std::int64_t allocations = 0;
    std::vector<ks::bench::AllocationStack> stacks;
};

// KS_ALLOCATION_STACKS=1 keeps the call stack of every allocation in a steady
// frame and prints the most frequent ones at the end, to find what allocates.
bool RecordingStacks()
{
    const char* value = std::getenv("KS_ALLOCATION_STACKS");
    return value != nullptr && std::strcmp(value, "0") != 0;
}

// One frame stepped, timed and counted.
void StepMeasured(Session& session, FrameSample& sample, bool recordStacks)
{
    if (recordStacks)
    {
        ks::bench::RecordAllocationStacks(true);
    }
    const std::int64_t allocationsBefore = ks::bench::AllocationsSoFar();
    const Clock::time_point start = Clock::now();
    session.engine.Step();
    const Clock::time_point end = Clock::now();
    sample.allocations = ks::bench::AllocationsSoFar() - allocationsBefore;
    if (recordStacks)
    {
        ks::bench::RecordAllocationStacks(false);
        sample.stacks = ks::bench::TakeRecordedStacks();
    }
    sample.micros = Micros(end - start);
    sample.botMicros = Micros(session.botTime);
    sample.stage = session.Stage();
}

double Micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

// FNV-1a over the bit patterns of what the loaded scenes show.
class SceneHash
{
public:
    void Add(std::uint32_t bits)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            value = (value ^ ((bits >> shift) & 0xFFu)) * 1099511628211ull;
        }
    }
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    void Add(const std::string& text)
    {
        for (const char c : text)
        {
            Add(static_cast<std::uint32_t>(static_cast<unsigned char>(c)));
        }
        Add(0u);
    }
    void AddObject(const ks::SceneObject& object)
    {
        if (!object.ActiveInHierarchy())
        {
            return;
        }
        Add(object.Name());
        const ks::Transform& transform = object.GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        for (const float v : {position.x, position.y, position.z, rotation.x, rotation.y,
                              rotation.z, rotation.w})
        {
            Add(v);
        }
        std::uint32_t enabled = 0;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        {
            enabled += object.GetComponentAt(i).Enabled() ? 1u : 0u;
        }
        Add(enabled);
        for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        {
            AddObject(transform.GetChild(i).GetObject());
        }
    }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 14695981039346656037ull;
};

std::uint64_t HashScenes(ks::Engine& engine)
{
    SceneHash hash;
    const ks::SceneManager& scenes = engine.Scenes();
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i)
    {
        for (const ks::SceneObject* root : scenes.GetSceneAt(i).GetRootObjects())
        {
            hash.AddObject(*root);
        }
    }
    return hash.Value();
}

// Steady: the same stage a second before and half a second after.
bool IsSteady(const std::vector<FrameSample>& frames, std::size_t i)
{
    const std::size_t before = FRAMES_PER_SECOND;
    const std::size_t after = FRAMES_PER_SECOND / 2;
    if (i < before || i + after >= frames.size())
    {
        return false;
    }
    for (std::size_t k = i - before; k <= i + after; ++k)
    {
        if (frames[k].stage != frames[i].stage)
        {
            return false;
        }
    }
    return true;
}

// The call stacks of the steady frames' allocations, most frequent first.
void PrintSteadyStacks(const std::vector<FrameSample>& frames, const std::string& title)
{
    std::map<std::vector<void*>, int> counts;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (!IsSteady(frames, i))
        {
            continue;
        }
        for (const ks::bench::AllocationStack& stack : frames[i].stacks)
        {
            ++counts[std::vector<void*>(stack.frames, stack.frames + stack.depth)];
        }
    }
    std::vector<std::pair<int, std::vector<void*>>> sorted;
    for (const auto& [stack, count] : counts)
    {
        sorted.emplace_back(count, stack);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "== %s: %zu distinct steady-frame allocation stacks\n", title.c_str(),
                 sorted.size());
    for (const auto& [count, addresses] : sorted)
    {
        ks::bench::AllocationStack stack;
        stack.depth =
            static_cast<int>(std::min<std::size_t>(addresses.size(), ks::bench::STACK_DEPTH));
        std::copy_n(addresses.begin(), stack.depth, stack.frames);
        std::fprintf(stderr, "%d allocations from\n%s", count, ks::bench::DescribeStack(stack).c_str());
    }
}

void ReportStage(benchmark::State& state, const std::vector<FrameSample>& frames, States stage,
                 const std::string& name)
{
    std::vector<double> micros;
    std::vector<double> gameMicros;
    std::int64_t allocations = 0;
    int allocating = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (frames[i].stage != stage || !IsSteady(frames, i))
        {
            continue;
        }
        micros.push_back(frames[i].micros);
        gameMicros.push_back(frames[i].micros - frames[i].botMicros);
        allocations += frames[i].allocations;
        allocating += frames[i].allocations > 0 ? 1 : 0;
    }
    const double count = std::max<double>(1.0, static_cast<double>(micros.size()));
    state.counters[name + "_frames"] = static_cast<double>(micros.size());
    state.counters[name + "_us_median"] = Percentile(micros, 0.5);
    state.counters[name + "_us_p99"] = Percentile(micros, 0.99);
    state.counters[name + "_game_us_median"] = Percentile(gameMicros, 0.5);
    state.counters[name + "_allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters[name + "_allocating_frames"] = allocating;
}

// Three levels from a fresh start: each is a theft, a ride and a win.
constexpr int PLAYED_FRAMES = 7200;

void PlayShippedLevels(benchmark::State& state)
{
    const auto frames = state.range(0) != 0 ? ks::NullRenderBackend::Frames::Kept
                                            : ks::NullRenderBackend::Frames::NotBuilt;
    std::vector<FrameSample> samples;
    double cpuSeconds = 0.0;
    double gameSeconds = 0.0;
    const bool recordStacks = RecordingStacks();
    for (auto _ : state)
    {
        ks::LogCapture quiet;  // the game's own lines
        ShippedGame game;
        Session session(frames);
        samples.assign(PLAYED_FRAMES, {});
        const double cpuStart = ProcessCpuSeconds();
        for (FrameSample& sample : samples)
        {
            StepMeasured(session, sample, recordStacks);
            // The log is read and emptied every frame as the app's level
            // runs do, so it does not grow through the run.
            quiet.Clear();
        }
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        gameSeconds += ks::Time::GameTime();
    }
    ReportStage(state, samples, States::Thief, "thief");
    ReportStage(state, samples, States::Runner, "runner");
    state.counters["x_real_time"] = gameSeconds / std::max(cpuSeconds, 1e-9);
    if (recordStacks)
    {
        PrintSteadyStacks(samples, "PlayShippedLevels/" + std::to_string(state.range(0)));
    }
}
BENCHMARK(PlayShippedLevels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every level of the catalogue played once by the bot, each from the
// progress of a player who took the lowest-level bicycle of every level
// before it (as the level survey plays them). Reported over all levels'
// steady frames, per stage, as PlayShippedLevels does, plus the worst level's
// allocations per steady frame; a line per level goes to standard output.
constexpr int ATTEMPT_BUDGET_FRAMES = 180 * FRAMES_PER_SECOND;

void PlayEveryLevel(benchmark::State& state)
{
    const auto frames = state.range(0) != 0 ? ks::NullRenderBackend::Frames::Kept
                                            : ks::NullRenderBackend::Frames::NotBuilt;
    const bool recordStacks = RecordingStacks();
    std::vector<std::string> faults;
    const std::vector<LevelChecks::LevelFacts> levels =
        LevelChecks::ReadLevels(KICKSTAND_ASSETS_DIR, faults);
    const std::vector<LevelChecks::Progress> path = LevelChecks::LowestPath(levels);
    std::vector<FrameSample> all;
    const char* tracePath = std::getenv("KS_FRAME_TRACE");
    std::FILE* trace = tracePath != nullptr ? std::fopen(tracePath, "w") : nullptr;
    double worst[2] = {0.0, 0.0};
    int won = 0;
    for (auto _ : state)
    {
        all.clear();
        for (std::size_t i = 0; i < levels.size(); ++i)
        {
            ks::LogCapture quiet;
            ShippedGame game(levels[i].number, path[i]);
            Session session(frames);
            app::LevelRecord record;
            std::vector<FrameSample> samples;
            for (int f = 0; f < ATTEMPT_BUDGET_FRAMES && record.Finished().empty(); ++f)
            {
                StepMeasured(session, samples.emplace_back(), recordStacks);
                if (trace != nullptr)
                {
                    std::fprintf(trace, "%d %d %016llx\n", levels[i].number, f,
                                 static_cast<unsigned long long>(HashScenes(session.engine)));
                }
                record.Watch();
                quiet.Clear();
            }
            won += !record.Finished().empty() && record.Finished().front().Won() ? 1 : 0;
            std::int64_t allocations[2] = {0, 0};
            int steady[2] = {0, 0};
            for (std::size_t k = 0; k < samples.size(); ++k)
            {
                const int stage = samples[k].stage == States::Thief    ? 0
                                  : samples[k].stage == States::Runner ? 1
                                                                       : -1;
                if (stage >= 0 && IsSteady(samples, k))
                {
                    allocations[stage] += samples[k].allocations;
                    ++steady[stage];
                }
            }
            for (int stage = 0; stage < 2; ++stage)
            {
                const double perFrame = static_cast<double>(allocations[stage]) /
                                        std::max(1, steady[stage]);
                worst[stage] = std::max(worst[stage], perFrame);
            }
            std::printf("level %d: thief %d steady frames, %.3f allocations a frame; "
                        "runner %d steady frames, %.3f allocations a frame\n",
                        levels[i].number, steady[0],
                        static_cast<double>(allocations[0]) / std::max(1, steady[0]), steady[1],
                        static_cast<double>(allocations[1]) / std::max(1, steady[1]));
            // The steady test looks at neighbours, so a level's frames are
            // kept apart from the next level's by a frame of no stage.
            all.insert(all.end(), samples.begin(), samples.end());
            all.emplace_back();
        }
    }
    if (trace != nullptr)
    {
        std::fclose(trace);
    }
    ReportStage(state, all, States::Thief, "thief");
    ReportStage(state, all, States::Runner, "runner");
    state.counters["thief_worst_level_allocs_per_frame"] = worst[0];
    state.counters["runner_worst_level_allocs_per_frame"] = worst[1];
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["levels_won"] = won;
    if (recordStacks)
    {
        PrintSteadyStacks(all, "PlayEveryLevel/" + std::to_string(state.range(0)));
    }
}
BENCHMARK(PlayEveryLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// An idle object: a box that a mesh renderer draws, and nothing else.
void AddIdleObject(ks::Scene& scene, int index)
{
    ks::SceneObject& object = ks::SceneObject::Create(
        {.name = "Idle " + std::to_string(index),
         .scene = &scene,
         .localPosition = {static_cast<float>(index % 20) * 2.0f, 0.0f,
                           -40.0f - static_cast<float>(index / 20) * 2.0f}});
    object.AddComponent<ks::MeshFilter>().SetMesh(ks::BuiltinMesh(ks::PrimitiveShape::Box));
    object.AddComponent<ks::MeshRenderer>();
}

void ThiefStageScaling(benchmark::State& state)
{
    const int policemen = static_cast<int>(state.range(0));
    const int idle = static_cast<int>(state.range(1));
    ks::LogCapture quiet;
    ShippedGame game;
    Session session(ks::NullRenderBackend::Frames::NotBuilt);
    // Into the thief stage, a second in; then the bot lets go.
    int settled = 0;
    for (int frame = 0; frame < 3000 && settled < FRAMES_PER_SECOND; ++frame)
    {
        session.engine.Step();
        settled = session.Stage() == States::Thief ? settled + 1 : 0;
    }
    if (settled < FRAMES_PER_SECOND)
    {
        state.SkipWithError("the thief stage never came");
        return;
    }
    session.bot.reset();
    ks::Scene* scene = ks::Scenes().ActiveScene();
    std::string error;
    const ks::Template cop = ks::Template::Load("templates/thief/Policeman.template", error);
    if (!cop)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> before;
    for (int i = 0; i < 10 * FRAMES_PER_SECOND; ++i)
    {
        const Clock::time_point start = Clock::now();
        session.engine.Step();
        before.push_back(Micros(Clock::now() - start));
        quiet.Clear();
    }
    // Far behind the street, where no cone reaches the thief.
    for (int i = 0; i < policemen; ++i)
    {
        ks::Instantiate(cop, glm::vec3(static_cast<float>(i) * 3.0f, 0.0f, -80.0f),
                        glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < idle; ++i)
    {
        AddIdleObject(*scene, i);
    }
    for (int i = 0; i < FRAMES_PER_SECOND; ++i)
    {
        session.engine.Step();
        quiet.Clear();
    }
    std::vector<double> micros;
    {
        ks::bench::AllocationCount count(state, "allocs_per_frame");
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            session.engine.Step();
            micros.push_back(Micros(Clock::now() - start));
            quiet.Clear();
        }
    }
    const double medianBefore = Percentile(before, 0.5);
    const double medianAfter = Percentile(micros, 0.5);
    state.counters["frame_us_median"] = medianAfter;
    state.counters["shipped_frame_us_median"] = medianBefore;
    if (policemen + idle > 0)
    {
        state.counters["us_per_added"] = (medianAfter - medianBefore) / (policemen + idle);
    }
    state.counters["policemen"] = policemen;
    state.counters["idle_objects"] = idle;
}
BENCHMARK(ThiefStageScaling)
    ->ArgsProduct({{0, 2, 4, 8, 16}, {0}})
    ->ArgsProduct({{0}, {100, 200, 400}})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
