/*
 * Records a run's input as text and reads it back. InputRecorder gathers events from the input
 * system's samples, and EndFrame closes them into a RecordedFrame with the screen size and a
 * running state hash. Recording() packs the frames with the start and current progress,
 * FormatRecording writes that as lines, and Parser reads the same lines in the same order, so the
 * two must change together. Save, LoadRecording and SaveBugReport add the file handling, and
 * ProgressDifference words the first mismatch between two sets of progress.
 */
#include "app/session/input_recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/rendering/screen.h"

namespace app
{

namespace
{

// Compared with the whole first line, so any change to this text makes existing recordings
// unreadable.
constexpr std::string_view MAGIC = "kickstand input recording 1";
// Far beyond an hour of play (about 15 MB); a larger file is not a recording.
constexpr std::uintmax_t MAX_FILE_BYTES = 512u * 1024u * 1024u;
// Stands in for the length of a frame with no recorded time when the recorder adds up the seconds
// it keeps.
constexpr double FIXED_FRAME_SECONDS = 1.0 / 60.0;
// The largest width or height Frame accepts from a file.
constexpr int MAX_SCREEN_SIDE = 32768;

using Kind = ks::InputSystem::EventKind;

// A name's position is its ks::Key value: writing indexes by the key and reading casts the
// position back. The order must therefore follow the enum.
constexpr std::array<std::string_view, ks::KEY_COUNT> KEY_NAMES = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Escape", "Fullscreen", "Space", "C", "X",
};

// Ties an event kind to its word in the file and to how many words follow it, so the reader knows
// where the next event begins.
struct KindName
{
    Kind kind;
    std::string_view name;
    int values;  // 2: a position or stick, 1: a key, 0: nothing
};
// Writing and reading both look kinds up here, so a kind that can be recorded needs a row, and a
// renamed word no longer matches older files.
constexpr std::array<KindName, 7> KIND_NAMES = {{
    {Kind::Down, "down", 2},
    {Kind::Up, "up", 2},
    {Kind::Move, "move", 2},
    {Kind::KeyDown, "key-down", 1},
    {Kind::KeyUp, "key-up", 1},
    {Kind::Stick, "stick", 2},
    {Kind::ReleaseAll, "release-all", 0},
}};

// Without a format or precision, std::to_chars writes the shortest text that reads back as exactly
// the same float, so 0.1f becomes "0.1" and a replay gets the recorded value bit for bit. It also
// ignores the locale, so the decimal sign is a point everywhere.
void AppendFloat(std::string& out, float value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// A recording is read line by line, so progress has to fit on one line after "start" or "final".
std::string ProgressLine(const ks::PreferenceValues& values)
{
    // The store's own file format, on one line (JSON strings hold no raw
    // line breaks, so the breaks between tokens can go).
    std::string text = ks::SerializePreferences(values);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Splits off the next space-separated word of rest.
std::string_view NextWord(std::string_view& rest)
{
    // Runs of spaces count as one gap: from "  a b" this returns "a" and leaves " b". An empty
    // word means nothing is left, which Frame uses to end its event loop.
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos)
    {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    // For the last word find gives npos, and the minimum turns that into the rest of the text.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Succeeds only if the whole word is a number that fits T, so "12x" and an empty word fail; into
// is written only on success. The base applies to integers alone.
template <typename T>
bool ParseNumber(std::string_view word, T& into, int base = 10)
{
    if (word.empty())
    {
        return false;
    }
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
    {
        result = std::from_chars(word.data(), word.data() + word.size(), value);
        // std::from_chars reads "inf" and "nan" as valid floats; neither is usable as a frame time
        // or a position.
        if (!std::isfinite(value))
        {
            return false;
        }
    }
    else
    {
        result = std::from_chars(word.data(), word.data() + word.size(), value, base);
    }
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
    {
        return false;
    }
    into = value;
    return true;
}

// Reads one recording from front to back, keeping its place in rest and the line number for error
// messages. It holds views into the caller's text, which must outlive it, and an instance is good
// for one Parse. A failed Parse leaves the recording partly filled.
class Parser
{
public:
    explicit Parser(std::string_view text) : rest(text) {}

    bool Parse(InputRecording& recording, std::string& error)
    {
        std::string_view line;
        if (!Next(line) || line != MAGIC)
        {
            lineNumber = 1;
            return Fail(error, "is not a kickstand input recording (its first line is not \"" +
                                   std::string(MAGIC) + "\")");
        }
        if (!Field("version", line, error))
        {
            return false;
        }
        // Checked before the comparison: a version cut from "1.2.3" to "1.2" would otherwise be
        // reported as a recording from another version.
        if (lastLineCut)
        {
            return Fail(error, "the version is cut short");
        }
        recording.version = std::string(line);
        if (recording.version != GameVersion())
        {
            // What follows may be in another version's form: not read.
            error = "was recorded by kickstand " + recording.version + "; this is kickstand " +
                    std::string(GameVersion()) + ", which cannot replay it";
            return false;
        }
        if (!Field("demo", line, error))
        {
            return false;
        }
        // Field refuses an empty value, so "-" stands for no demo, matching what FormatRecording
        // writes.
        recording.demo = line == "-" ? std::string() : std::string(line);
        if (!Field("first-frame", line, error))
        {
            return false;
        }
        if (!ParseNumber(line, recording.firstFrame) || recording.firstFrame < 1)
        {
            return Fail(error, "first-frame needs a frame number of 1 or more");
        }
        if (!Progress("start", recording.start, error))
        {
            return false;
        }
        // Frame lines repeat until the "final" line, which stays in line for the code after the
        // loop. If the text runs out first, line still holds an earlier line, and the test below
        // catches that.
        while (Next(line))
        {
            std::string_view words = line;
            const std::string_view head = NextWord(words);
            if (head == "final")
            {
                break;
            }
            if (head != "frame")
            {
                return Fail(error, "needs a \"frame\" or \"final\" line");
            }
            RecordedFrame frame;
            if (!Frame(words, frame, error))
            {
                return false;
            }
            recording.frames.push_back(std::move(frame));
        }
        if (line.substr(0, 5) != "final")
        {
            // The message already says the file is truncated, so the note Fail would add about a
            // cut line is switched off.
            lastLineCut = false;
            return Fail(error, "ends before its \"final\" line: the file is truncated");
        }
        if (!ReadProgress(line.substr(5), recording.final, error))
        {
            return false;
        }
        std::size_t count = 0;
        if (!Field("end", line, error))
        {
            return false;
        }
        // The count shows up frame lines lost from the middle, and also an "end" line cut inside
        // its number: "end 12" from a file of 123 frames does not match. An "end" line that lacks
        // only its line break is still accepted.
        if (!ParseNumber(line, count) || count != recording.frames.size())
        {
            return Fail(error, "\"end\" names " + std::string(line) + " frames but the file has " +
                                   std::to_string(recording.frames.size()));
        }
        if (Next(line))
        {
            return Fail(error, "has more after its \"end\" line");
        }
        return true;
    }

private:
    // Takes the next line without its line break, and drops a "\r" so that files with Windows line
    // endings parse too. False only when no text is left; a last line with no break is still
    // returned, with lastLineCut set.
    bool Next(std::string_view& line)
    {
        if (rest.empty())
        {
            return false;
        }
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lastLineCut = end == rest.size();
        line = rest.substr(0, end);
        // On a last line without a break, end + 1 is one past the text, and remove_prefix must not
        // go beyond its size.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        ++lineNumber;
        return true;
    }

    // Returns false so callers can report and leave in one statement. The line named is the last
    // one Next counted.
    bool Fail(std::string& error, const std::string& what) const
    {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        if (lastLineCut)
        {
            error += " (the file ends inside this line: it is truncated)";
        }
        return false;
    }

    // The next line, which must be "name value"; value into line.
    bool Field(std::string_view name, std::string_view& line, std::string& error)
    {
        if (!Next(line))
        {
            // Next does not count a line it could not read, so this names the line where the field
            // should have been. The cut note is off because the message says as much itself.
            ++lineNumber;
            lastLineCut = false;
            return Fail(error, "ends before its \"" + std::string(name) +
                                   "\" line: the file is truncated");
        }
        // The value must have at least one character: "demo " is 5 long, no more than 4 + 1, and
        // is refused. The size test comes before line[name.size()], which keeps that index inside
        // the line.
        if (line.substr(0, name.size()) != name || line.size() <= name.size() + 1 ||
            line[name.size()] != ' ')
        {
            return Fail(error, "needs a \"" + std::string(name) + "\" line");
        }
        line.remove_prefix(name.size() + 1);
        return true;
    }

    bool Progress(std::string_view name, ks::PreferenceValues& into, std::string& error)
    {
        std::string_view line;
        return Field(name, line, error) && ReadProgress(line, into, error);
    }

    // Stricter than loading a store: a single skipped value refuses the recording, since a replay
    // from altered progress could not match. into changes only on success.
    bool ReadProgress(std::string_view json, ks::PreferenceValues& into, std::string& error)
    {
        ks::ParsedPreferences parsed = ks::ParsePreferences(json);
        if (!parsed.fault.empty())
        {
            return Fail(error, "progress that is not the store's values: " + parsed.fault);
        }
        if (!parsed.skipped.empty())
        {
            return Fail(error, "progress with a bad value: " + parsed.skipped.front());
        }
        into = std::move(parsed.values);
        return true;
    }

    // Reads the words after "frame" in a fixed order: time, width, height, hash, then events to
    // the end of the line. "fixed 1280 720 00000000000000ff down 10 20" gives no deltaTime, a 1280
    // by 720 screen, hash 255 and one Down event at (10, 20).
    bool Frame(std::string_view words, RecordedFrame& frame, std::string& error)
    {
        const std::string_view delta = NextWord(words);
        if (delta != "fixed")
        {
            float seconds = 0.0f;
            if (!ParseNumber(delta, seconds) || seconds < 0.0f)
            {
                return Fail(error, "a frame time needs \"fixed\" or seconds of 0 or more, not \"" +
                                       std::string(delta) + "\"");
            }
            // Set only for a time in seconds; for "fixed" deltaTime stays empty, which is how a
            // RecordedFrame marks the fixed step.
            frame.deltaTime = seconds;
        }
        if (!ParseNumber(NextWord(words), frame.screen.x) ||
            !ParseNumber(NextWord(words), frame.screen.y) || frame.screen.x < 1 ||
            frame.screen.y < 1 || frame.screen.x > MAX_SCREEN_SIDE ||
            frame.screen.y > MAX_SCREEN_SIDE)
        {
            return Fail(error, "a frame needs a screen width and height in pixels");
        }
        if (!ParseNumber(NextWord(words), frame.hash, 16))
        {
            return Fail(error, "a frame needs its state hash (hexadecimal)");
        }
        for (std::string_view word = NextWord(words); !word.empty(); word = NextWord(words))
        {
            const auto kind = std::find_if(KIND_NAMES.begin(), KIND_NAMES.end(),
                                           [&](const KindName& k) { return k.name == word; });
            if (kind == KIND_NAMES.end())
            {
                return Fail(error, "unknown input event \"" + std::string(word) + "\"");
            }
            // The zero position and Key::W are fillers for the fields this kind does not use.
            // FormatRecording does not write those fields, so they do not survive a round trip.
            ks::InputSystem::Event event{kind->kind, glm::vec2(0.0f), ks::Key::W};
            // The words are taken in the order they stand, x before y, because || evaluates its
            // left side first.
            if (kind->values == 2 && (!ParseNumber(NextWord(words), event.value.x) ||
                                      !ParseNumber(NextWord(words), event.value.y)))
            {
                return Fail(error, "\"" + std::string(word) + "\" needs two numbers");
            }
            if (kind->values == 1)
            {
                const std::string_view name = NextWord(words);
                const auto key = std::find(KEY_NAMES.begin(), KEY_NAMES.end(), name);
                if (key == KEY_NAMES.end())
                {
                    return Fail(error, "unknown key \"" + std::string(name) + "\"");
                }
                // The position in KEY_NAMES is the key's value.
                event.key = static_cast<ks::Key>(key - KEY_NAMES.begin());
            }
            frame.events.push_back(event);
        }
        return true;
    }

    std::string_view rest;
    int lineNumber = 0;
    bool lastLineCut = false;  // the last line read had no line break after it
};

}  // namespace

std::string_view GameVersion()
{
    return KICKSTAND_VERSION;
}

// Writes the lines Parser expects, in its order, and ends each with a line break so that a cut
// file can be told from a whole one.
std::string FormatRecording(const InputRecording& recording)
{
    std::string out;
    // Only an estimate to save reallocations; longer frames just make the string grow.
    out.reserve(128 + recording.frames.size() * 48);
    out.append(MAGIC).append("\nversion ").append(recording.version);
    out.append("\ndemo ").append(recording.demo.empty() ? "-" : recording.demo);
    out.append("\nfirst-frame ").append(std::to_string(recording.firstFrame));
    out.append("\nstart ").append(ProgressLine(recording.start)).append("\n");
    for (const RecordedFrame& frame : recording.frames)
    {
        out.append("frame ");
        if (frame.deltaTime)
        {
            AppendFloat(out, *frame.deltaTime);
        }
        else
        {
            out.append("fixed");
        }
        std::array<char, 17> hash{};
        // Sixteen hexadecimal digits hold 64 bits, and the seventeenth character is the
        // terminating null.
        std::snprintf(hash.data(), hash.size(), "%016llx",
                      static_cast<unsigned long long>(frame.hash));
        out.append(" ")
            .append(std::to_string(frame.screen.x))
            .append(" ")
            .append(std::to_string(frame.screen.y))
            .append(" ")
            .append(hash.data());
        for (const ks::InputSystem::Event& event : frame.events)
        {
            const auto kind = std::find_if(KIND_NAMES.begin(), KIND_NAMES.end(),
                                           [&](const KindName& k) { return k.kind == event.kind; });
            out.append(" ").append(kind->name);
            if (kind->values == 2)
            {
                out.append(" ");
                AppendFloat(out, event.value.x);
                out.append(" ");
                AppendFloat(out, event.value.y);
            }
            else if (kind->values == 1)
            {
                out.append(" ").append(KEY_NAMES[static_cast<std::size_t>(event.key)]);
            }
        }
        out.append("\n");
    }
    out.append("final ").append(ProgressLine(recording.final));
    // Lets the parser tell whether every frame line is there.
    out.append("\nend ").append(std::to_string(recording.frames.size())).append("\n");
    return out;
}

bool ParseRecording(std::string_view text, InputRecording& recording, std::string& error)
{
    // Starts from an empty recording, so frames from an earlier use of the same object are not
    // mixed in.
    recording = InputRecording{};
    return Parser(text).Parse(recording, error);
}

// Checks that the path exists, is a regular file and is within the size limit before reading it,
// because the whole file is then held in memory. Errors from the parser get the file's name in
// front of their line number.
bool LoadRecording(const std::filesystem::path& file, InputRecording& recording,
                   std::string& error)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    const std::string name = file.string();
    if (ec || !std::filesystem::exists(status))
    {
        error = name + ": no such file";
        return false;
    }
    // Only a regular file: a pipe or a device would be read for ever.
    if (!std::filesystem::is_regular_file(status))
    {
        error = name + ": not a regular file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_FILE_BYTES)
    {
        error = name + ": too large to be an input recording";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
    {
        error = name + ": could not be read";
        return false;
    }
    if (!ParseRecording(text, recording, error))
    {
        error = name + ": " + error;
        return false;
    }
    return true;
}

// Copies the store's values as the start progress, so it has to be built before the run changes
// any of them.
InputRecorder::InputRecorder(ks::InputSystem& i, const ks::PreferenceStore& s, std::string d,
                             std::optional<double> keep)
    : input(i), store(s), demo(std::move(d)), keepSeconds(keep), start(s.Values())
{
    // Events collect in pending until EndFrame takes them, so several samples within one frame end
    // up in that frame, in order. The callback holds this, which is why the recorder cannot be
    // copied.
    input.ObserveSamples([this](const std::vector<ks::InputSystem::Event>& events)
                         { pending.insert(pending.end(), events.begin(), events.end()); });
}

InputRecorder::~InputRecorder()
{
    // The callback points into this object and must not be called once it is gone.
    input.ObserveSamples(nullptr);
}

// Closes one frame. The store is hashed as it stands at the call, so calling before the step or
// the store's EndFrame would record a hash from the wrong moment.
void InputRecorder::EndFrame(std::optional<float> deltaTime)
{
    ++frameCount;
    // The hash takes in every frame of the run, numbered by frameCount and not by place in the
    // deque, so dropping old frames does not change later hashes.
    hash.AddFrame(static_cast<int>(frameCount), SnapshotGame(store));
    RecordedFrame frame;
    frame.deltaTime = deltaTime;
    frame.screen = ks::Screen::Size();
    frame.events = std::move(pending);
    // A moved-from vector has no promised contents, so it is emptied before the next frame's
    // events arrive.
    pending.clear();
    frame.hash = hash.Value();
    frames.push_back(std::move(frame));
    if (!keepSeconds)
    {
        return;
    }
    const auto seconds = [](const RecordedFrame& f)
    { return f.deltaTime ? static_cast<double>(*f.deltaTime) : FIXED_FRAME_SECONDS; };
    keptSeconds += seconds(frames.back());
    // Drops the oldest frame only while the rest still covers keepSeconds. Keeping 1 second of 0.5
    // second frames, the third makes 1.5, and 1.5 - 0.5 = 1 is enough, so the first goes and two
    // stay. The newest frame is never dropped.
    while (frames.size() > 1 && keptSeconds - seconds(frames.front()) >= *keepSeconds)
    {
        keptSeconds -= seconds(frames.front());
        frames.pop_front();
        // Moves with each dropped frame, so it stays the run's number of the oldest frame kept: 1
        // at first, 2 after one drop.
        ++firstFrame;
    }
}

// Copies the frames and leaves the recorder as it was, so it can be called during a run, with
// recording going on afterwards.
InputRecording InputRecorder::Recording() const
{
    InputRecording recording;
    recording.version = std::string(GameVersion());
    recording.demo = demo;
    recording.firstFrame = firstFrame;
    recording.start = start;
    recording.frames.assign(frames.begin(), frames.end());
    recording.final = store.Values();
    return recording;
}

bool InputRecorder::Save(const std::filesystem::path& file, std::string& error) const
{
    // Written beside the file and renamed over it, so an interrupted write
    // never leaves half a recording under the name.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::string text = FormatRecording(Recording());
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the last buffered bytes, so a full disk can show up only here; the
        // stream is tested after it, and the file is closed before the rename.
        out.close();
        if (!out)
        {
            error = "could not write " + file.string();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec)
    {
        error = "could not write " + file.string() + ": " + ec.message();
        // The message is built first because remove overwrites ec.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

// Compares the values as text over the keys of both sides. Strings are quoted and numbers are not,
// so the number 5 and the string "5" differ, and a missing key reads as "not stored", which no
// quoted string can equal.
std::string ProgressDifference(const ks::PreferenceValues& now,
                               const ks::PreferenceValues& recorded)
{
    const auto show = [](const ks::PreferenceValues& values, const std::string& key)
    {
        const auto found = values.find(key);
        if (found == values.end())
        {
            return std::string("not stored");
        }
        if (const auto* number = std::get_if<std::int32_t>(&found->second))
        {
            return std::to_string(*number);
        }
        return "\"" + std::get<std::string>(found->second) + "\"";
    };
    std::vector<std::string> keys;
    for (const auto& entry : now)
    {
        keys.push_back(entry.first);
    }
    for (const auto& entry : recorded)
    {
        keys.push_back(entry.first);
    }
    // Sorting makes the reported key the first by name. A key present on both sides is listed
    // twice, which only repeats an equal comparison.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
    {
        const std::string a = show(now, key);
        const std::string b = show(recorded, key);
        if (a != b)
        {
            return key + " is " + a + ", recorded " + b;
        }
    }
    return {};
}

// Finds the highest report number in the folder, saves under the next one, and only then removes
// old reports, so a failed save costs none of them.
std::optional<std::filesystem::path> SaveBugReport(const InputRecorder& recorder,
                                                   const std::filesystem::path& dataDir,
                                                   std::string& error)
{
    const std::filesystem::path folder = dataDir / BUG_REPORT_FOLDER;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Reports are numbered; the next one is past the highest there.
    std::vector<std::pair<unsigned long, std::filesystem::path>> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        unsigned long number = 0;
        // Takes the digits between "input-" (6 characters) and ".replay" (7):
        // "input-000012.replay" has 19, so 6 are read and give 12. Names without a plain number
        // there are ignored, and so never deleted.
        if (name.starts_with("input-") && name.ends_with(".replay") &&
            ParseNumber(std::string_view(name).substr(6, name.size() - 6 - 7), number))
        {
            reports.emplace_back(number, entry.path());
        }
    }
    if (ec)
    {
        error = "could not keep a bug report in " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Pairs sort by number first, so the oldest report is at the front and the highest number at
    // the back, whatever the padding in the names.
    std::sort(reports.begin(), reports.end());
    const unsigned long next = reports.empty() ? 1 : reports.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "input-%06lu.replay", next);
    const std::filesystem::path file = folder / name;
    if (!recorder.Save(file, error))
    {
        return std::nullopt;
    }
    // The newest BUG_REPORTS_KEPT stay, this one among them.
    const std::size_t excess =
        reports.size() + 1 > static_cast<std::size_t>(BUG_REPORTS_KEPT)
            ? reports.size() + 1 - static_cast<std::size_t>(BUG_REPORTS_KEPT)
            : 0;
    // reports does not contain the file just written, hence the + 1 above: with 5 already there, 5
    // + 1 - 5 = 1 is removed from the front. A failed removal is passed over, since the new report
    // is already saved.
    for (std::size_t i = 0; i < excess; ++i)
    {
        std::filesystem::remove(reports[i].second, ec);
    }
    return file;
}

}  // namespace app
