// Input recordings: the text format read back exactly, every broken or cut
// file refused with one line, the recorder's frames and bug reports, and
// whole runs recorded with --record and checked with --replay.
#include "app/session/input_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/session/run.h"
#include "platform/debug_log.h"
#include "platform/rendering/screen.h"

namespace app
{
namespace
{

using Event = ks::InputSystem::Event;
using Kind = ks::InputSystem::EventKind;

// Makes an empty folder for one test and removes what an earlier run may have left under the same
// name. The process id keeps test runs going on at once apart, and name keeps the tests of one
// process apart. The caller deletes the folder.
std::filesystem::path TestFolder(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("kickstand_recording_test_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    // Binary mode keeps "\n" and "\r\n" as given. The stream is a temporary, so the file is
    // written out and closed before the next statement can load it.
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two frames with every kind of event, a fixed and a measured frame time,
// and progress with a text that needs quoting.
InputRecording Sample()
{
    InputRecording r;
    r.version = std::string(GameVersion());
    r.demo = "props";
    // The quotes and the line break in the text would end the value or the line early if they were
    // written as they are.
    r.start = {{"Level", 3}, {"Coins", 120}, {"CurrentSkin", std::string("red \"fast\"\nbike")}};
    RecordedFrame first;
    first.screen = {540, 960};
    // The leading zero has to appear in the text: the broken-file cases below look for
    // "0123456789abcdef". deltaTime stays unset here, which is the fixed step.
    first.hash = 0x0123456789abcdefull;
    // 270.25 has an exact binary form, but 0.1f, 1e-7f and the thirds don't, so they read back the
    // same only if enough digits are written. Pointer events carry Key::W in their unused key
    // field, as those from the input system do in the recorder test below.
    first.events = {{Kind::Down, {270.25f, 480.0f}, ks::Key::W},
                    {Kind::Up, {271.0f, 0.1f}, ks::Key::W},
                    {Kind::Down, {-3.5f, 1e-7f}, ks::Key::W},
                    {Kind::Move, {1.0f / 3.0f, 2.0f / 3.0f}, ks::Key::W}};
    RecordedFrame second;
    second.deltaTime = 0.0171234f;
    second.screen = {1080, 2340};
    // The largest 64-bit value, which a signed or narrower conversion would not bring back.
    second.hash = 0xffffffffffffffffull;
    second.events = {{Kind::KeyDown, {}, ks::Key::Escape},
                     {Kind::KeyUp, {}, ks::Key::Fullscreen},
                     {Kind::Stick, {0.6f, -0.8f}, ks::Key::W},
                     {Kind::ReleaseAll, {}, ks::Key::W}};
    // The last frame has no events, and its hash 7 is written padded to 16 digits,
    // "0000000000000007".
    r.frames = {first, second, RecordedFrame{std::nullopt, {540, 960}, {}, 7}};
    r.final = {{"Level", 4}, {"Coins", 0}};
    return r;
}

// Compares field by field so that a failure names the frame it lies in. Numbers must match
// exactly, with no tolerance.
void ExpectSame(const InputRecording& a, const InputRecording& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.demo, b.demo);
    EXPECT_EQ(a.firstFrame, b.firstFrame);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.final, b.final);
    // Keeps the loop in range. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i)
    {
        EXPECT_EQ(a.frames[i].deltaTime, b.frames[i].deltaTime) << "frame " << i;
        EXPECT_EQ(a.frames[i].screen, b.frames[i].screen) << "frame " << i;
        EXPECT_EQ(a.frames[i].hash, b.frames[i].hash) << "frame " << i;
        EXPECT_EQ(a.frames[i].events, b.frames[i].events) << "frame " << i;
    }
}

TEST(InputRecordingTest, TheTextReadsBackToTheSameRecordingBitForBit)
{
    const InputRecording written = Sample();
    const std::string text = FormatRecording(written);
    InputRecording read;
    std::string error;
    ASSERT_TRUE(ParseRecording(text, read, error)) << error << "\n" << text;
    ExpectSame(read, written);
    // Written by another system, with its line ends.
    std::string crlf;
    // The second parse goes into the same read, so the parser has to replace what is there: if it
    // added to it, there would be six frames instead of three.
    for (const char c : text)
    {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_TRUE(ParseRecording(crlf, read, error)) << error;
    ExpectSame(read, written);
}

TEST(InputRecordingTest, EveryCutOfAFileIsRefusedWithOneLine)
{
    const std::string text = FormatRecording(Sample());
    // Every cut but those that only lose the last line break.
    for (std::size_t length = 0; length + 1 < text.size(); ++length)
    {
        InputRecording read;
        std::string error;
        ASSERT_FALSE(ParseRecording(text.substr(0, length), read, error))
            << "cut at " << length << " read as whole";
        EXPECT_TRUE(error.starts_with("line ")) << "cut at " << length << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    InputRecording read;
    std::string error;
    // Cutting right before "final" leaves eight whole lines: five of header and three frames. The
    // error names the last line that is there, not the missing ninth.
    EXPECT_FALSE(ParseRecording(text.substr(0, text.find("final")), read, error));
    EXPECT_EQ(error, "line 8: ends before its \"final\" line: the file is truncated");
}

TEST(InputRecordingTest, BrokenFilesNameTheLineAndTheFault)
{
    const std::string good = FormatRecording(Sample());
    // Puts one fault into the good text by replacing the first match of from. If from isn't found,
    // replace throws std::out_of_range, and the expectation before it has then already named the
    // text that was looked for.
    const auto with = [&](const std::string& from, const std::string& to)
    {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string version(GameVersion());
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1: is not a kickstand input recording (its first line is not \"kickstand "
             "input recording 1\")"},
        {"\x89PNG\r\n", "line 1: is not a kickstand input recording (its first line is not "
                        "\"kickstand input recording 1\")"},
        {with("version " + version, "version 0.0.1-other"),
         "was recorded by kickstand 0.0.1-other; this is kickstand " + version +
             ", which cannot replay it"},
        {with("demo props", "demo"), "line 3: needs a \"demo\" line"},
        {with("first-frame 1", "first-frame 0"),
         "line 4: first-frame needs a frame number of 1 or more"},
        {with("start {", "start ["), "line 5: progress that is not the store's values: "},
        {with(" 540 960 0123", " 540 0 0123"),
         "line 6: a frame needs a screen width and height in pixels"},
        {with(" 540 960 0123456789abcdef", " 540 960 xyz"),
         "line 6: a frame needs its state hash (hexadecimal)"},
        {with("frame 0.0171234", "frame -1"),
         "line 7: a frame time needs \"fixed\" or seconds of 0 or more, not \"-1\""},
        {with("frame 0.0171234", "frame nan"),
         "line 7: a frame time needs \"fixed\" or seconds of 0 or more, not \"nan\""},
        {with("down 270.25 480", "down 270.25 inf"), "line 6: \"down\" needs two numbers"},
        {with("down 270.25 480", "tap 270.25 480"), "line 6: unknown input event \"tap\""},
        {with("key-down Escape", "key-down Enter"), "line 7: unknown key \"Enter\""},
        {with("frame fixed 540 960 0000000000000007", "fram fixed"),
         "line 8: needs a \"frame\" or \"final\" line"},
        {with("end 3", "end 4"), "line 10: \"end\" names 4 frames but the file has 3"},
        {good + "frame fixed 1 1 0\n", "line 11: has more after its \"end\" line"},
    };
    for (const auto& [text, message] : cases)
    {
        InputRecording read;
        std::string error;
        EXPECT_FALSE(ParseRecording(text, read, error)) << message;
        // Only the beginning is compared, since the case of the broken start progress leaves out
        // the detail that follows its colon.
        EXPECT_TRUE(error.starts_with(message)) << error << "\n  wanted: " << message;
    }
}

TEST(InputRecordingTest, FilesThatCannotBeRecordingsAreRefusedWithoutBeingRead)
{
    const std::filesystem::path dir = TestFolder("files");
    const std::filesystem::path fifo = dir / "pipe.replay";
    // Opening a pipe for reading waits until something opens it for writing, and nothing does
    // here. The kind of file therefore has to be checked before it is opened, or the test would
    // hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir / "missing.replay", ": no such file"},
        {dir, ": not a regular file"},
        {fifo, ": not a regular file"},
    };
    for (const auto& [file, message] : cases)
    {
        InputRecording read;
        std::string error;
        EXPECT_FALSE(LoadRecording(file, read, error));
        EXPECT_EQ(error, file.string() + message);
    }
    std::filesystem::remove_all(dir);
}

TEST(InputRecorderTest, KeepsWhatEachSampleConsumedInOrderAndTheLastSecondsWhenAsked)
{
    ks::Screen::SetSize({540, 960});
    ks::InputSystem input;
    ks::PreferenceStore store;
    store.WriteInt("Coins", 5);
    // The recorder takes the start progress when it is made, so the 9 coins stored next show up
    // only in final.
    InputRecorder whole(input, store, "");
    store.WriteInt("Coins", 9);
    // Three events come before a single Sample(). All of them belong to that one frame and keep
    // their order; the second press must not be merged with the first.
    input.PointerDown({1, 2});
    input.PointerUp({3, 4});
    input.PointerDown({5, 6});
    input.Sample();
    whole.EndFrame(std::nullopt);
    // Nothing was queued since the last sample, so this frame has to come out empty; events left
    // over from the first frame would be recorded twice.
    input.Sample();
    whole.EndFrame(0.02f);
    const InputRecording r = whole.Recording();
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(r.start, (ks::PreferenceValues{{"Coins", 5}}));
    EXPECT_EQ(r.final, (ks::PreferenceValues{{"Coins", 9}}));
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].events,
              (std::vector<Event>{{Kind::Down, {1, 2}, ks::Key::W},
                                  {Kind::Up, {3, 4}, ks::Key::W},
                                  {Kind::Down, {5, 6}, ks::Key::W}}));
    EXPECT_TRUE(r.frames[1].events.empty());
    EXPECT_EQ(r.frames[1].deltaTime, 0.02f);
    EXPECT_EQ(r.frames[0].screen, glm::ivec2(540, 960));
    EXPECT_NE(r.frames[0].hash, r.frames[1].hash) << "the hash takes in the frame number";
}

TEST(InputRecorderTest, ABugReportKeepsTheLastMinuteAndOnlyTheNewestReportsStay)
{
    const std::filesystem::path dir = TestFolder("reports");
    ks::InputSystem input;
    ks::PreferenceStore store;
    InputRecorder minute(input, store, "", BUG_REPORT_SECONDS);
    // Ninety seconds: half a minute at the fixed step, then a minute of slow
    // frames, the newest of them with a press.
    for (int i = 0; i < 1800; ++i)
    {
        minute.EndFrame(std::nullopt);
    }
    // 1200 frames of 0.05 seconds make 60 seconds. The limit thus goes by time and not by a count
    // of frames: a minute of fixed steps would be 3600 frames, more than the 3000 recorded here.
    // Each press carries its loop index as x, so a kept frame can be told from the others.
    for (int i = 0; i < 1200; ++i)
    {
        input.PointerDown({static_cast<float>(i), 0.0f});
        input.Sample();
        minute.EndFrame(0.05f);
    }
    const InputRecording kept = minute.Recording();
    EXPECT_EQ(kept.frames.size(), 1200u);
    // Frames count from 1, so after 1800 dropped ones the first kept is 1801.
    EXPECT_EQ(kept.firstFrame, 1801u);
    ASSERT_FALSE(kept.frames.back().events.empty());
    EXPECT_EQ(kept.frames.back().events.front().value.x, 1199.0f);

    std::vector<std::filesystem::path> written;
    // Two reports more than are kept, so the two oldest have to go.
    for (int i = 0; i < BUG_REPORTS_KEPT + 2; ++i)
    {
        std::string error;
        const auto report = SaveBugReport(minute, dir, error);
        ASSERT_TRUE(report) << error;
        written.push_back(*report);
    }
    std::vector<std::filesystem::path> there;
    for (const auto& entry : std::filesystem::directory_iterator(dir / BUG_REPORT_FOLDER))
    {
        there.push_back(entry.path());
    }
    // A directory is listed in no fixed order. Comparing the sorted paths with the order of
    // writing also requires that report names are distinct and sort by age, even for reports saved
    // right after one another.
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, std::vector<std::filesystem::path>(written.end() - BUG_REPORTS_KEPT,
                                                        written.end()));
    InputRecording read;
    std::string error;
    ASSERT_TRUE(LoadRecording(written.back(), read, error)) << error;
    EXPECT_EQ(read.firstFrame, 1801u);

    // Without its start it is for reading, not for replaying.
    Options options;
    options.replay = written.back().string();
    ::testing::internal::CaptureStderr();
    // The report itself loads, as shown above. Run refuses it because its first frame is not 1:
    // the state the game had at frame 1801 is not in the file.
    EXPECT_EQ(app::Run(options), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kickstand: " + written.back().string() +
                  ": holds a run from its frame 1801 on, not its start, so it cannot be "
                  "replayed\n");
    std::filesystem::remove_all(dir);
}

// kickstand --headless --autoplay --levels 1 --record FILE, then
// kickstand --replay FILE: the bot's whole first level, played again from the
// file alone.
class RecordedRunTest : public ::testing::Test
{
protected:
    // Records once for all tests of the suite, since playing a whole level takes long. Tests read
    // the recorded file and write their changed copies beside it, so they don't depend on each
    // other's order.
    static void SetUpTestSuite()
    {
        dir = new std::filesystem::path(TestFolder("run"));
        Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 1;
        // A data folder inside the new test folder has no stored progress, so the run starts
        // afresh at level 1.
        options.dataDir = (*dir / "data").string();
        options.record = (*dir / "level1.replay").string();
        ks::LogCapture quiet;
        ::testing::internal::CaptureStdout();
        // The exit code is kept for the tests, each of which asserts it before it touches the
        // file.
        recordCode = app::Run(options);
        ::testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*dir);
        delete dir;
    }

    static std::filesystem::path Recorded() { return *dir / "level1.replay"; }

    // Replays file; the exit code, with what it wrote to both streams.
    static int Replay(const std::filesystem::path& file, std::string& out, std::string& err)
    {
        Options options;
        options.replay = file.string();
        ks::LogCapture quiet;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = app::Run(options);
        // Both captures have to be ended on each call, because GoogleTest allows only one capture
        // of a stream at a time and the next Replay starts new ones.
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }

    static std::filesystem::path* dir;
    static int recordCode;
};

std::filesystem::path* RecordedRunTest::dir = nullptr;
// Not a success code, so the tests stop at their first assertion unless a run has set it to 0.
int RecordedRunTest::recordCode = -1;

TEST_F(RecordedRunTest, AWholeLevelReplaysWithTheSameHashesAndTheSameFinalProgress)
{
    ASSERT_EQ(recordCode, 0);
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(LoadRecording(Recorded(), recording, error)) << error;
    EXPECT_EQ(recording.start, ks::PreferenceValues{}) << "a fresh start";
    ASSERT_TRUE(recording.final.contains("Level"));
    EXPECT_EQ(recording.final.at("Level"), ks::PreferenceValue(2)) << "the level was won";
    // Guards against a recording so short that replaying it would prove little.
    EXPECT_GT(recording.frames.size(), 1000u);

    std::string out;
    std::string err;
    EXPECT_EQ(Replay(Recorded(), out, err), 0) << err;
    EXPECT_EQ(out, "kickstand: replayed " + Recorded().string() + ": " +
                       std::to_string(recording.frames.size()) +
                       " frames, every state hash and the final progress as recorded\n");
    EXPECT_EQ(err, "");
    // The player's progress is not the replay's: its folder is as the run left it.
    ks::PreferenceStore player(*dir / "data");
    EXPECT_EQ(player.Values(), recording.final);
}

TEST_F(RecordedRunTest, AReplayThatPartsFromItsRecordingSaysWhere)
{
    ASSERT_EQ(recordCode, 0);
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(LoadRecording(Recorded(), recording, error)) << error;
    // The bot's first touch, a frame late: the game parts there or soon after.
    std::size_t touched = 0;
    // Looks for the first frame with events. The bound comes first so that a recording without any
    // ends the loop instead of reading past it.
    while (touched < recording.frames.size() && recording.frames[touched].events.empty())
    {
        ++touched;
    }
    // The swap below also needs the frame after the touched one.
    ASSERT_LT(touched + 1, recording.frames.size());
    InputRecording late = recording;
    // Only the events trade places. The hashes stay where they were recorded, so the replay's
    // state no longer fits them from about this frame on.
    std::swap(late.frames[touched].events, late.frames[touched + 1].events);
    InputRecording richer = recording;
    // Frames and hashes are unchanged here, so the replay runs to its end and only the comparison
    // of the final progress can fail.
    richer.final["Coins"] = 1000000;
    const std::pair<InputRecording, std::string> cases[] = {
        {late, ": the replay parts from its recording at frame "},
        {richer, ": the final progress differs: Coins is "},
    };
    for (const auto& [changed, message] : cases)
    {
        // Both cases use the same file name, and WriteText replaces the contents of the first.
        const std::filesystem::path file = *dir / "changed.replay";
        WriteText(file, FormatRecording(changed));
        std::string out;
        std::string err;
        EXPECT_EQ(Replay(file, out, err), 1);
        EXPECT_TRUE(err.starts_with("kickstand: " + file.string() + message)) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(RecordedRunTest, AReplayFromAnotherVersionOrABrokenFileStopsWithOneLine)
{
    ASSERT_EQ(recordCode, 0);
    const std::string text = ReadText(Recorded());
    const std::string version = "version " + std::string(GameVersion());
    std::string other = text;
    other.replace(other.find(version), version.size(), "version 9.9.9");
    // The cut at half the length falls wherever this run's text has its middle, so its line number
    // can't be known beforehand. That is why the start and the end of the message are checked
    // apart. The cut at the last "final" falls between two lines and gives the error for a missing
    // final line instead.
    const std::pair<std::string, std::string> cases[] = {
        {other, ": was recorded by kickstand 9.9.9; this is kickstand " +
                    std::string(GameVersion()) + ", which cannot replay it\n"},
        {text.substr(0, text.size() / 2), ": it is truncated)\n"},
        {text.substr(0, text.rfind("final")),
         ": ends before its \"final\" line: the file is truncated\n"},
    };
    for (const auto& [contents, message] : cases)
    {
        const std::filesystem::path file = *dir / "other.replay";
        WriteText(file, contents);
        std::string out;
        std::string err;
        EXPECT_EQ(Replay(file, out, err), 1);
        EXPECT_TRUE(err.starts_with("kickstand: " + file.string() + ": ")) << err;
        EXPECT_TRUE(err.ends_with(message)) << err << "\n  wanted: " << message;
        // Exactly one line break means one line of error and no second message after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out, "") << "nothing played";
    }
}

}  // namespace
}  // namespace app
