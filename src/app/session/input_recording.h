// Input recordings: a run's input, frame by frame, with what is needed to
// play it again exactly (the game's version, the demo if any, the progress
// at the start) and what the replay must arrive at (the state hash after
// every frame, the progress at the end). `--record FILE` writes one, a
// windowed run that writes an error line keeps its last minute as a bug
// report, and `--replay FILE` plays one headless and checks it. The text
// format is described in docs/reliability.md.
//
//     app::InputRecorder recorder(input, store, "");   // before the first frame
//     engine.Step();  store.EndFrame();
//     recorder.EndFrame(std::nullopt);                 // a fixed step
//     recorder.Save("run.replay", error);
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/game_state_hash.h"
#include "platform/input/input_system.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"

namespace app
{

struct RecordedFrame
{
    // The frame time handed to the engine; none: the fixed step.
    std::optional<float> deltaTime;
    glm::ivec2 screen{0};
    // What the frame's input step consumed, in order.
    std::vector<ks::InputSystem::Event> events;
    // The game state hash after the frame, over every frame of the run so far.
    std::uint64_t hash = 0;
};

struct InputRecording
{
    std::string version;
    std::string demo;  // empty: the game
    // The run's frame the first kept frame is (1 unless the start was cut
    // off, as in a bug report's last minute).
    std::uint64_t firstFrame = 1;
    ks::PreferenceValues start;
    std::vector<RecordedFrame> frames;
    ks::PreferenceValues final;
};

// The game's version as a recording names it.
std::string_view GameVersion();

std::string FormatRecording(const InputRecording& recording);
// False with one line in error (the line of the text and what is wrong)
// when the text is not a whole recording.
bool ParseRecording(std::string_view text, InputRecording& recording, std::string& error);
// Reads and parses a file; the error names the file.
bool LoadRecording(const std::filesystem::path& file, InputRecording& recording,
                   std::string& error);

// Records a run from before its first frame on: watches the input system's
// samples, and is told the end of every frame.
class InputRecorder
{
public:
    // keepSeconds: only the last this many seconds of frames are kept (a bug
    // report's minute); none: the whole run.
    InputRecorder(ks::InputSystem& input, const ks::PreferenceStore& store, std::string demo,
                  std::optional<double> keepSeconds = std::nullopt);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // After the frame's step and the store's EndFrame, with the frame time
    // the engine was given (none: the fixed step).
    void EndFrame(std::optional<float> deltaTime);

    // The frames kept, with the progress now as the final one.
    InputRecording Recording() const;
    // Writes Recording() to file (replaced whole); false with a reason.
    bool Save(const std::filesystem::path& file, std::string& error) const;

private:
    ks::InputSystem& input;
    const ks::PreferenceStore& store;
    std::string demo;
    std::optional<double> keepSeconds;
    ks::PreferenceValues start;
    std::vector<ks::InputSystem::Event> pending;
    std::deque<RecordedFrame> frames;
    double keptSeconds = 0.0;
    std::uint64_t frameCount = 0;
    std::uint64_t firstFrame = 1;
    GameStateHash hash;
};

// Empty when the two are the same; otherwise the first key that differs, as
// "Coins is 40, recorded 55".
std::string ProgressDifference(const ks::PreferenceValues& now,
                               const ks::PreferenceValues& recorded);

// Bug reports: the folder in the data directory, and how many are kept.
inline constexpr const char* BUG_REPORT_FOLDER = "bug-reports";
inline constexpr int BUG_REPORTS_KEPT = 5;
inline constexpr double BUG_REPORT_SECONDS = 60.0;

// Saves the recorder's frames as the next bug report in dataDir, removing
// the oldest beyond BUG_REPORTS_KEPT; the path written, or none with error.
std::optional<std::filesystem::path> SaveBugReport(const InputRecorder& recorder,
                                                   const std::filesystem::path& dataDir,
                                                   std::string& error);

}  // namespace app
