#include "app/session/run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/bot/game_bot.h"
#include "app/bot/level_record.h"
#include "app/bot/level_survey.h"
#include "app/demos/actors_demo.h"
#include "app/demos/props_demo.h"
#include "app/demos/rewards_demo.h"
#include "app/demos/test_scene.h"
#include "app/session/audio_output.h"
#include "app/session/input_recording.h"
#include "app/session/level_sheet.h"
#include "app/session/render_window.h"
#include "app/session/session.h"
#include "game/game_data_check.h"
#include "game/game_root.h"
#include "game/level_builder.h"
#include "game/level_checks.h"
#include "game/player_data.h"
#include "game/skin_catalogue_check.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/backends/gl/gl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/engine/development_run.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/validate.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/kept_files.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/run_lock.h"

namespace app
{

namespace
{

// Screenshots without --frames: enough frames for everything that settles in
// its first frames (starts, the first layout) to have done so.
constexpr int DEFAULT_SCREENSHOT_FRAMES = 3;

// The log file of one run, the last RUN_LOGS_KEPT kept (run.log is the
// latest); every line of the debug log goes to it while it lives, and only
// warnings and errors to the terminal too. An empty directory: no file.
class RunLogFile
{
public:
    static constexpr int RUN_LOGS_KEPT = 5;

    explicit RunLogFile(const std::filesystem::path& directory)
    {
        if (directory.empty())
        {
            return;
        }
        const std::filesystem::path path = ks::StartKeptFile(directory, "run", ".log", RUN_LOGS_KEPT);
        file = std::fopen(path.c_str(), "w");
        if (file == nullptr)
        {
            std::fprintf(stderr, "kickstand: cannot write the run log %s; logging to the terminal\n",
                         path.c_str());
            return;
        }
        ks::Debug::SetLogFile(file);
    }
    ~RunLogFile()
    {
        if (file != nullptr)
        {
            ks::Debug::SetLogFile(nullptr);
            std::fclose(file);
        }
    }
    RunLogFile(const RunLogFile&) = delete;
    RunLogFile& operator=(const RunLogFile&) = delete;

private:
    std::FILE* file = nullptr;
};

// A run whose level cannot start shows nothing but a blank screen: it says
// why and ends, and the exit code tells scripts it failed.
bool EndsForStartFault(const Session& session)
{
    const std::string fault = session.StartFault();
    if (fault.empty())
    {
        return false;
    }
    std::fprintf(stderr, "kickstand: the level cannot start: %s\n", fault.c_str());
    return true;
}

// The run's input, for --record or (keepSeconds) a windowed run's bug report;
// made before the first frame, after the session.
std::unique_ptr<InputRecorder> MakeRecorder(const Options& options, Session& session,
                                            std::optional<double> keepSeconds = std::nullopt)
{
    if (options.record.empty() && !keepSeconds)
    {
        return nullptr;
    }
    return std::make_unique<InputRecorder>(session.input, ks::PreferenceStore::Current(),
                                           options.demo,
                                           options.record.empty() ? keepSeconds : std::nullopt);
}

// The end of every frame, after its step: the store's hand-over, and the
// frame for the recording.
void EndFrame(ks::PreferenceStore& store, InputRecorder* recorder,
              std::optional<float> deltaTime = std::nullopt)
{
    store.EndFrame();
    if (recorder != nullptr)
    {
        recorder->EndFrame(deltaTime);
    }
}

// Writes the --record file, if any; false once it said why it could not.
bool SaveRecording(const Options& options, const InputRecorder* recorder)
{
    std::string error;
    if (options.record.empty() || recorder->Save(options.record, error))
    {
        return true;
    }
    std::fprintf(stderr, "kickstand: %s\n", error.c_str());
    return false;
}

// One attempt of a level may take this long in game seconds before the bot
// is taken to be stuck; the longest level is played in well under two
// minutes.
constexpr double ATTEMPT_LIMIT_SECONDS = 600.0;
// Without an attempt under way (a level that would not load) this long.
constexpr double IDLE_LIMIT_SECONDS = 30.0;

// The bot plays options.levels level attempts, printing each as it ends and
// the tally last. A level it cannot finish ends the run there, counted lost.
int PlayLevels(const Options& options, ks::PreferenceStore& store)
{
    // The game's own log would bury the level lines; its errors still go
    // to the error stream, as they come.
    ks::LogCapture gameLog;
    ks::NullRenderBackend backend(ks::NullRenderBackend::Frames::NotBuilt);
    ks::NullAudioBackend sound;
    Session session(options, backend, sound, -1);
    const std::unique_ptr<InputRecorder> recorder = MakeRecorder(options, session);
    LevelRecord record;
    std::size_t printed = 0;
    double idleSince = 0.0;
    int won = 0;
    while (printed < static_cast<std::size_t>(options.levels))
    {
        session.engine.Step();
        EndFrame(store, recorder.get());
        if (EndsForStartFault(session))
        {
            return 1;
        }
        record.Watch();
        PassOnErrors(gameLog);
        for (; printed < record.Finished().size(); ++printed)
        {
            const LevelRecord::Attempt& attempt = record.Finished()[printed];
            won += attempt.Won() ? 1 : 0;
            std::printf("%s\n", LevelRecord::Line(attempt).c_str());
            std::fflush(stdout);
        }
        const double now = ks::Time::GameTime();
        if (record.Current())
        {
            idleSince = now;
        }
        const bool stuck = record.CurrentSeconds() > ATTEMPT_LIMIT_SECONDS;
        if (stuck || now - idleSince > IDLE_LIMIT_SECONDS)
        {
            const int level =
                record.Current() ? record.Current()->level : PlayerData::Instance().CurrentLevel();
            std::printf("level %d: not finished in %.0f s of play\n", level,
                        stuck ? ATTEMPT_LIMIT_SECONDS : IDLE_LIMIT_SECONDS);
            break;
        }
    }
    // A win is stored when its result screen comes up, a moment after the
    // level ends: play on until then, so the last win is kept too.
    const double until = ks::Time::GameTime() + GameRoot::WIN_DELAY_MILLISECONDS / 1000.0 + 0.1;
    while (ks::Time::GameTime() < until)
    {
        session.engine.Step();
        EndFrame(store, recorder.get());
    }
    std::printf("%s\n", LevelRecord::Summary(won, options.levels).c_str());
    if (!SaveRecording(options, recorder.get()))
    {
        return 1;
    }
    return won == options.levels ? 0 : 1;
}

int RunHeadless(const Options& options, ks::PreferenceStore& store)
{
    if (options.levels >= 0)
    {
        return PlayLevels(options, store);
    }
    ks::NullRenderBackend backend(ks::NullRenderBackend::Frames::NotBuilt);
    std::string error;
    const std::unique_ptr<ks::AudioBackend> sound = OpenAudioOutput(options, false, error);
    if (!sound)
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 1;
    }
    const int frames = options.frames >= 0 ? options.frames : 1;
    Session session(options, backend, *sound, frames);
    const std::unique_ptr<InputRecorder> recorder = MakeRecorder(options, session);
    for (int i = 0; i < frames && !ks::Application::TakeQuitRequest(); ++i)
    {
        session.engine.Step();
        EndFrame(store, recorder.get());
        if (EndsForStartFault(session))
        {
            return 1;
        }
    }
    return SaveRecording(options, recorder.get()) ? 0 : 1;
}

int RunRendered(const Options& options, ks::PreferenceStore& store)
{
    const bool offscreen = !options.screenshot.empty();
    const std::optional<RenderWindow> drawn =
        OpenRenderWindow({.offscreen = offscreen, .vsync = !offscreen});
    if (!drawn)
    {
        return 1;
    }
    ks::SdlWindow& window = *drawn->window;
    ks::gl::GlRenderer& gl = *drawn->gl;
    std::string error;
    const std::unique_ptr<ks::AudioBackend> sound = OpenAudioOutput(options, !offscreen, error);
    if (!sound)
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 1;
    }
    const int frames =
        options.frames >= 0 ? options.frames : (offscreen ? DEFAULT_SCREENSHOT_FRAMES : -1);
    // A windowed run keeps its last minute of input, for a bug report when
    // it writes an error line.
    const std::uint64_t errorsBefore = ks::Debug::ErrorLinesWritten();
    bool reported = offscreen || store.FilePath().empty();
    // A screenshot needs only its last frame drawn: the frames before it are
    // played as a headless run plays them, which keeps a shot of a late
    // moment (a chase a minute in) quick to take.
    ks::NullRenderBackend unseen;
    Session session(options, offscreen ? static_cast<ks::RenderBackend&>(unseen) : gl, *sound,
                    frames);
    const std::unique_ptr<InputRecorder> recorder = MakeRecorder(
        options, session, offscreen ? std::nullopt : std::optional<double>(BUG_REPORT_SECONDS));
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame)
    {
        if (!window.PollEvents(session.input) || ks::Application::TakeQuitRequest())
        {
            break;
        }
        ks::Screen::SetSize(window.DrawableSize());
        std::optional<float> frameTime;
        if (offscreen)
        {
            if (frame + 1 == frames)
            {
                session.renderer.reset();
                session.renderer = std::make_unique<ks::SceneRenderer>(session.engine, gl);
            }
            session.engine.Step();
        }
        else
        {
            // Play follows the real clock; the engine clamps long frames.
            const auto now = std::chrono::steady_clock::now();
            frameTime = std::chrono::duration<float>(now - last).count();
            session.engine.Step(*frameTime);
            last = now;
        }
        EndFrame(store, recorder.get(), frameTime);
        if (!reported && ks::Debug::ErrorLinesWritten() != errorsBefore)
        {
            reported = true;
            const std::optional<std::filesystem::path> report =
                SaveBugReport(*recorder, store.FilePath().parent_path(), error);
            if (report)
            {
                std::fprintf(stderr, "kickstand: kept the last minute of input in %s\n",
                             report->string().c_str());
            }
            else
            {
                std::fprintf(stderr, "kickstand: %s\n", error.c_str());
            }
        }
        if (EndsForStartFault(session))
        {
            return 1;
        }
        window.Swap();
        if (session.input.KeyPressedThisFrame(ks::Key::Escape))
        {
            // The first opens the pause screen; the one after quits.
            ks::Application::Back();
        }
    }
    if (!SaveRecording(options, recorder.get()))
    {
        return 1;
    }
    if (!offscreen)
    {
        return 0;
    }
    const std::optional<ks::PixelImage> image = gl.ReadPixels();
    if (!image || !ks::gl::WritePng(options.screenshot, *image))
    {
        std::fprintf(stderr, "kickstand: could not write %s\n", options.screenshot.c_str());
        return 1;
    }
    std::printf("kickstand: wrote %s (%dx%d, %d draw calls)\n", options.screenshot.c_str(),
                image->width, image->height, gl.LastStats().drawCalls);
    return 0;
}

// Plays an input recording headless, from its start progress in a store that
// keeps nothing, and checks every frame's state hash and the final progress
// against it.
int Replay(const Options& options)
{
    const std::string& file = options.replay;
    InputRecording recording;
    std::string error;
    if (!LoadRecording(file, recording, error))
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        return 1;
    }
    if (recording.firstFrame != 1)
    {
        std::fprintf(stderr,
                     "kickstand: %s: holds a run from its frame %llu on, not its start, so it "
                     "cannot be replayed\n",
                     file.c_str(), static_cast<unsigned long long>(recording.firstFrame));
        return 1;
    }
    ks::PreferenceStore store;
    for (const auto& [key, value] : recording.start)
    {
        if (const auto* number = std::get_if<std::int32_t>(&value))
        {
            store.WriteInt(key, *number);
        }
        else
        {
            store.WriteText(key, std::get<std::string>(value));
        }
    }
    ks::PreferenceStore::SetCurrent(&store);
    ks::Application::TakeQuitRequest();
    ks::SetDevelopmentRun(false);
    ks::Physics::SetDebugLines(false);
    // Reports are made as in the recorded run, and kept nowhere.
    ks::ReportAnalytics::SetDataDirectory({});
    ks::ReportAnalytics::Initialize();
    ks::NullRenderBackend backend(ks::NullRenderBackend::Frames::NotBuilt);
    const std::unique_ptr<ks::AudioBackend> sound = OpenAudioOutput(options, false, error);
    if (!sound)
    {
        std::fprintf(stderr, "kickstand: %s\n", error.c_str());
        ks::PreferenceStore::SetCurrent(nullptr);
        return 1;
    }
    const int frames = static_cast<int>(recording.frames.size());
    Options played;
    played.headless = true;
    played.demo = recording.demo;
    int code = 0;
    {
        Session session(played, backend, *sound, frames);
        GameStateHash hash;
        for (int i = 0; i < frames && code == 0; ++i)
        {
            const RecordedFrame& frame = recording.frames[static_cast<std::size_t>(i)];
            if (ks::Application::TakeQuitRequest())
            {
                std::fprintf(stderr, "kickstand: %s: the game quit after %d of its %d frames\n",
                             file.c_str(), i, frames);
                code = 1;
                break;
            }
            ks::Screen::SetSize(frame.screen);
            for (const ks::InputSystem::Event& event : frame.events)
            {
                session.input.Queue(event);
            }
            frame.deltaTime ? session.engine.Step(*frame.deltaTime) : session.engine.Step();
            store.EndFrame();
            if (EndsForStartFault(session))
            {
                code = 1;
                break;
            }
            hash.AddFrame(i + 1, SnapshotGame(store));
            if (hash.Value() != frame.hash)
            {
                std::fprintf(stderr,
                             "kickstand: %s: the replay parts from its recording at frame %d "
                             "(state hash %016llx, recorded %016llx)\n",
                             file.c_str(), i + 1, static_cast<unsigned long long>(hash.Value()),
                             static_cast<unsigned long long>(frame.hash));
                code = 1;
            }
            // As a windowed run does: the first opens the pause screen.
            if (session.input.KeyPressedThisFrame(ks::Key::Escape))
            {
                ks::Application::Back();
            }
        }
    }
    if (code == 0)
    {
        const std::string difference = ProgressDifference(store.Values(), recording.final);
        if (!difference.empty())
        {
            std::fprintf(stderr, "kickstand: %s: the final progress differs: %s\n", file.c_str(),
                         difference.c_str());
            code = 1;
        }
    }
    if (code == 0)
    {
        std::printf("kickstand: replayed %s: %d frames, every state hash and the final progress "
                    "as recorded\n",
                    file.c_str(), frames);
    }
    ks::PreferenceStore::SetCurrent(nullptr);
    return code;
}

}  // namespace

std::vector<std::string> ValidateGame(const std::filesystem::path& assets)
{
    std::vector<std::string> faults = ks::ValidateAssets(assets);
    if (!std::filesystem::is_directory(assets))
    {
        return faults;
    }
    // Every file's own faults, what the game needs of them, the shop's
    // catalogues, then what the level catalogue's levels need.
    for (const auto& check : {CheckGameData, CheckSkinCatalogues})
    {
        const std::vector<std::string> more = check();
        faults.insert(faults.end(), more.begin(), more.end());
    }
    for (std::string& fault : LevelChecks::CheckLevels(assets))
    {
        if (std::find(faults.begin(), faults.end(), fault) == faults.end())
        {
            faults.push_back(std::move(fault));
        }
    }
    return faults;
}

int Validate(const std::string& assets)
{
    const std::vector<std::string> faults = ValidateGame(assets);
    for (const std::string& fault : faults)
    {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    std::printf("kickstand: %zu fault%s in %s\n", faults.size(), faults.size() == 1 ? "" : "s",
                assets.c_str());
    return faults.empty() ? 0 : 1;
}

int Run(const Options& options)
{
    if (options.validate)
    {
        return Validate(options.assetsDir.empty() ? KICKSTAND_ASSETS_DIR : options.assetsDir);
    }
    if (!options.replay.empty())
    {
        return Replay(options);
    }
    if (!options.levelSheet.empty())
    {
        return WriteLevelSheet(options.levelSheet);
    }
    if (options.survey)
    {
        std::fputs(SurveyTable(SurveyLevels()).c_str(), stdout);
        return 0;
    }
    // Progress lives in the preference store; leaving by any path below
    // flushes it (the store's destructor waits for the last write too).
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? ks::DefaultDataDirectory()
                                              : std::filesystem::path(options.dataDir);
    // One running game per data directory: a second one would save over
    // the first one's progress. It plays, but keeps its progress in memory.
    const ks::RunLock lock(dataDir);
    std::unique_ptr<ks::PreferenceStore> ownStore;
    if (lock.Held())
    {
        ownStore = std::make_unique<ks::PreferenceStore>(dataDir);
    }
    else
    {
        const std::string holder =
            lock.HolderProcess() > 0 ? " (process " + std::to_string(lock.HolderProcess()) + ")" : "";
        std::fprintf(stderr, "kickstand: another kickstand%s is using %s; this one plays without saving\n",
                     holder.c_str(), dataDir.c_str());
        ownStore = std::make_unique<ks::PreferenceStore>();
    }
    ks::PreferenceStore& store = *ownStore;
    ks::PreferenceStore::SetCurrent(&store);
    // The state machines' debug lines are for developers: outside --dev
    // runs they go to the run log in the data directory, not the terminal.
    const RunLogFile runLog(options.dev || !lock.Held() ? std::filesystem::path()
                                                         : dataDir / "logs");
    PrepareRun(options, dataDir);
    const int code = options.headless && options.screenshot.empty() ? RunHeadless(options, store)
                                                                    : RunRendered(options, store);
    store.Flush();
    ks::PreferenceStore::SetCurrent(nullptr);
    return code;
}

}  // namespace app
