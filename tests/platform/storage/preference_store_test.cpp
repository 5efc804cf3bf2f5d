/*
 * Exercises the preference store from outside: values go in through its write calls, reach the
 * disk by EndFrame, Flush or the destructor, and are checked by opening a second store on the same
 * directory or by reading the raw file. Damaged, blocked and refused files are set up by hand, and
 * captured log messages show that each trouble is reported without repetition. One test kills a
 * writing process at random moments, another replaces the file writer with its own function. The
 * tests in the fixture work in a temporary directory of their own.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "platform/debug_log.h"
#include "platform/storage/atomic_file.h"
#include "support/file_text.h"

namespace ks
{
namespace
{
namespace fs = std::filesystem;

using ks::testing::ReadAll;

// Binary and truncating, so the file holds exactly the given bytes and tests can compare a kept
// copy with the text they wrote.
void WriteAll(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test a fresh directory and removes it with everything inside afterwards, so numbered
// leftovers such as .corrupt-1 start anew in every test.
class PreferenceStoreTest : public ::testing::Test
{
protected:
    PreferenceStoreTest()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string and not a temporary's
        // constant text.
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        directory = ::mkdtemp(pattern.data());
    }
    ~PreferenceStoreTest() override { fs::remove_all(directory); }

    fs::path File() const { return directory / PreferenceStore::FILE_NAME; }

    fs::path directory;
};

TEST_F(PreferenceStoreTest, FreshStoreGivesDefaultsAndWritesNothingUntilAChange)
{
    LogCapture capture;
    PreferenceStore store(directory);
    EXPECT_EQ(store.ReadInt("Level", 1), 1);
    EXPECT_EQ(store.ReadText("CurrentSkin", "none"), "none");
    EXPECT_FALSE(store.HasKey("Level"));
    // Both calls that normally lead to a write are made without a change before them; neither may
    // create the file.
    store.EndFrame();
    store.Flush();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferenceStoreTest, WritesAreReadBackAtOnceWithOneValuePerKey)
{
    PreferenceStore store(directory);
    store.WriteInt("Coins", 120);
    store.WriteInt("Low", INT32_MIN);
    store.WriteText("Skin", "red");
    // An empty text is a stored value, not a missing one: the read below gives "" and not the
    // default, and HasKey holds.
    store.WriteText("Empty", "");
    EXPECT_EQ(store.ReadInt("Coins", 0), 120);
    EXPECT_EQ(store.ReadInt("Low", 0), INT32_MIN);
    EXPECT_EQ(store.ReadText("Skin", ""), "red");
    EXPECT_EQ(store.ReadText("Empty", "default"), "");
    EXPECT_TRUE(store.HasKey("Empty"));

    // The other type under a key reads as the default; a write replaces it.
    EXPECT_EQ(store.ReadText("Coins", "default"), "default");
    EXPECT_EQ(store.ReadInt("Skin", -1), -1);
    store.WriteText("Coins", "many");
    EXPECT_EQ(store.ReadInt("Coins", -1), -1);
    EXPECT_EQ(store.ReadText("Coins", ""), "many");

    store.DeleteKey("Skin");
    EXPECT_FALSE(store.HasKey("Skin"));
    EXPECT_EQ(store.ReadText("Skin", "gone"), "gone");
}

TEST_F(PreferenceStoreTest, ReopenedStoreSeesTheValuesOfTheLastWrite)
{
    {
        PreferenceStore store(directory);
        // Level is written in two frames, 3 and then 4, so that the reopened store shows whether
        // the later one won; SavedBicycleName is set only in the first and must survive the second
        // write.
        store.WriteInt("Level", 3);
        store.WriteText("SavedBicycleName", "Racer");
        store.EndFrame();
        store.WriteInt("Level", 4);
        store.WriteText("Deleted", "x");
        store.EndFrame();
        store.DeleteKey("Deleted");
        // No EndFrame: the destructor must still hand over and wait.
    }
    // Begins after the first store is gone, so the empty log at the end speaks for the reopening
    // alone.
    LogCapture capture;
    PreferenceStore reopened(directory);
    EXPECT_EQ(reopened.ReadInt("Level", 1), 4);
    EXPECT_EQ(reopened.ReadText("SavedBicycleName", ""), "Racer");
    EXPECT_FALSE(reopened.HasKey("Deleted"));
    // The temporary file must not outlive a finished write.
    EXPECT_FALSE(fs::exists(TemporaryPathFor(File())));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferenceStoreTest, UnusableFileIsKeptAsideAndReportedOnce)
{
    // One way to be unusable per entry: cut short, empty, not an object at the top, no version, a
    // version other than 1, and values that are not an object.
    const std::string contents[] = {
        "{\"version\": 1, \"values\": {\"Level\": 4",  // cut short
        "",
        "[1, 2, 3]",
        "{\"values\": {\"Level\": 4}}",
        "{\"version\": 2, \"values\": {\"Level\": 4}}",
        "{\"version\": 1, \"values\": [4]}",
    };
    int asideNumber = 0;
    for (const std::string& content : contents)
    {
        SCOPED_TRACE(content);
        WriteAll(File(), content);
        // The directory is shared by all rounds, so the number grows: the first content goes to
        // .corrupt-1, the sixth to .corrupt-6.
        const fs::path aside = File().string() + ".corrupt-" + std::to_string(++asideNumber);
        LogCapture capture;
        {
            PreferenceStore store(directory);
            EXPECT_EQ(store.ReadInt("Level", 1), 1);
            // Saving must work again right after the bad file was moved away, and without adding a
            // second message.
            store.WriteInt("Level", 2);
            store.EndFrame();
            store.Flush();
        }
        const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        // Earlier kept files are never overwritten.
        EXPECT_EQ(ReadAll(aside), content);
        // A third party's view: a new store reads the 2 from disk, which proves that a good file
        // has taken the bad one's place. The next round overwrites it with its own content.
        EXPECT_EQ(PreferenceStore(directory).ReadInt("Level", 1), 2);
    }
}

TEST_F(PreferenceStoreTest, BadEntriesAreSkippedTheRestKeptAndTheFileCopied)
{
    // Coins and Skin are good. Exp is a fraction, Flag a boolean, and Big is 2147483648, one more
    // than a 32-bit signed integer holds; these three must be dropped, not rounded or wrapped.
    const std::string content =
        "{\"version\": 1, \"values\": {\"Coins\": 5, \"Exp\": 1.5, \"Skin\": \"red\", \"Flag\": "
        "true, \"Big\": 2147483648}}";
    WriteAll(File(), content);
    LogCapture capture;
    PreferenceStore store(directory);
    EXPECT_EQ(store.ReadInt("Coins", 0), 5);
    EXPECT_EQ(store.ReadText("Skin", ""), "red");
    EXPECT_EQ(store.ReadInt("Exp", 0), 0);
    EXPECT_FALSE(store.HasKey("Big"));
    const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The single message has to name every dropped key, so three bad entries do not make three
    // messages.
    for (const char* key : {"\"Exp\"", "\"Flag\"", "\"Big\""})
    {
        EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
    }
    // The original stays in place until the next change is written.
    EXPECT_EQ(ReadAll(File()), content);
    // A copy, not a move: the same content now stands under both names, so the dropped entries can
    // still be recovered after the next write replaces the original.
    EXPECT_EQ(ReadAll(File().string() + ".corrupt-1"), content);
}

// A full disk, made by a file size limit: writes past it fail with EFBIG
// (SIGXFSZ ignored) while the file already written stays as it is.
class FullDisk
{
public:
    // The limit holds for the whole process, a writer thread included, and for every file it
    // writes, so keep the object's scope short.
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Ignored before the limit is lowered: by default SIGXFSZ ends the process, and the write
        // would never get to return its error.
        previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order, the limit first, so there is no moment when a write past the limit
    // meets the default signal action.
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previousHandler);
    }
    // A copy would put the limit and the handler back a second time, perhaps in the middle of
    // another object's life.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved{};
    sighandler_t previousHandler = SIG_DFL;
};

TEST_F(PreferenceStoreTest, RefusedWriteIsReportedOnceKeepsTheOldFileAndIsRetried)
{
    LogCapture capture;
    PreferenceStore store(directory);
    store.WriteInt("Coins", 1);
    store.Flush();
    const std::string written = ReadAll(File());
    {
        // Eight bytes are fewer than any preferences file with a version and a value needs, so
        // every write in this block fails partway.
        const FullDisk full(8);
        store.WriteInt("Coins", 2);
        store.EndFrame();
        store.Flush();
        // A second change and a second refused write; the count of one message below shows that a
        // lasting trouble is not reported again.
        store.WriteInt("Coins", 3);
        store.Flush();
    }
    const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(TemporaryPathFor(File()).string()), std::string::npos) << errors[0];
    // The failure hit the temporary file, which the message names, so the file itself still has
    // the text with Coins at 1. In memory the store goes on with the newest value, 3.
    EXPECT_EQ(ReadAll(File()), written);
    EXPECT_EQ(store.ReadInt("Coins", 0), 3);

    // With the limit lifted the next write succeeds, adds no message, and brings the file from 1
    // straight to 4.
    store.WriteInt("Coins", 4);
    store.Flush();
    EXPECT_EQ(capture.Texts(LogChannel::Error).size(), 1u);
    EXPECT_EQ(PreferenceStore(directory).ReadInt("Coins", 0), 4);
}

TEST_F(PreferenceStoreTest, FailedLastWriteIsRetriedAtFlush)
{
    PreferenceStore store(directory);
    {
        LogCapture capture;
        const FullDisk full(8);
        store.WriteInt("Coins", 7);
        store.EndFrame();
        store.Flush();
        EXPECT_EQ(capture.Texts(LogChannel::Error).size(), 1u);
    }
    // Nothing has changed since the refused write, so this passes only if the store remembers that
    // its last write failed. A store that looked at new changes alone would leave the 7 unsaved.
    store.Flush();
    EXPECT_EQ(PreferenceStore(directory).ReadInt("Coins", 0), 7);
}

// Whatever stands at the temporary file's name is cleared, at open and
// before a write, so it can never block saving run after run.
TEST_F(PreferenceStoreTest, AnythingInTheWayOfTheTemporaryFileIsCleared)
{
    const fs::path temporary = TemporaryPathFor(File());
    // A directory with something in it, since a plain remove, unlike a recursive one, fails on it.
    fs::create_directories(temporary / "inside");
    LogCapture capture;
    {
        PreferenceStore store(directory);
        EXPECT_FALSE(fs::exists(temporary));
        store.WriteInt("Coins", 1);
        store.Flush();
        // The same obstacle again while the store is open: clearing at open alone would not be
        // enough for the next write.
        fs::create_directories(temporary / "inside");
        store.WriteInt("Coins", 2);
        store.Flush();
        WriteAll(directory / "elsewhere", "keep");
        // The link itself must be removed. Were it followed, the preferences would be written into
        // the file it points to, which is why "elsewhere" is read again at the end.
        fs::create_symlink(directory / "elsewhere", temporary);
        store.WriteInt("Coins", 3);
        store.Flush();
    }
    EXPECT_TRUE(capture.Texts(LogChannel::Error).empty());
    EXPECT_EQ(PreferenceStore(directory).ReadInt("Coins", 0), 3);
    EXPECT_EQ(ReadAll(directory / "elsewhere"), "keep");
}

// Only a regular file is read: a FIFO would block the game at start for
// ever, a directory cannot be read at all. Either is kept aside.
TEST_F(PreferenceStoreTest, PreferencesThatAreNotARegularFileAreKeptAside)
{
    // Functions rather than ready paths, because each obstacle must be made at the same name just
    // before its round. They return void, as ASSERT_EQ requires of the function it stands in.
    const std::function<void()> makers[] = {
        [this] { ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0); },
        [this] { fs::create_directory(File()); },
    };
    int asideNumber = 0;
    for (const auto& make : makers)
    {
        make();
        const fs::path aside = File().string() + ".corrupt-" + std::to_string(++asideNumber);
        LogCapture capture;
        {
            PreferenceStore store(directory);
            EXPECT_EQ(store.ReadInt("Level", 1), 1);
            // Neither EndFrame nor Flush follows; the destructor at the end of this block writes
            // the value.
            store.WriteInt("Level", 2);
        }
        const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        // Only the presence of the kept entry is checked: opening a FIFO to read it would block,
        // and a directory has no text to compare.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
        EXPECT_EQ(PreferenceStore(directory).ReadInt("Level", 1), 2);
        // Clears the name for the next maker; mkfifo and create_directory do not replace a file
        // that is already there.
        fs::remove(File());
    }
}

// A value nested far deeper than any stack allows once crashed every start:
// the file is kept aside with one message and the game starts afresh.
TEST_F(PreferenceStoreTest, DeeplyNestedValueIsKeptAsideWithOneMessage)
{
    const std::string content = "{\"version\": 1, \"values\": {\"Coins\": 5, \"Deep\": " +
                                std::string(100000, '[') + std::string(100000, ']') + "}}";
    WriteAll(File(), content);
    LogCapture capture;
    PreferenceStore store(directory);
    // Unlike a single entry of a wrong type, too deep a value costs the whole file: even the good
    // Coins before it reads as the default.
    EXPECT_EQ(store.ReadInt("Coins", 0), 0);
    const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 256 levels at line 1"), std::string::npos)
        << errors[0];
    EXPECT_EQ(ReadAll(File().string() + ".corrupt-1"), content);
}

TEST_F(PreferenceStoreTest, DataDirectoryThatIsAFileIsReportedAndLeftAlone)
{
    const fs::path notADirectory = directory / "occupied";
    WriteAll(notADirectory, "someone else's file");
    LogCapture capture;
    {
        PreferenceStore store(notADirectory);
        // The store has nowhere to save, yet must go on working in memory for the rest of the run.
        store.WriteInt("Coins", 9);
        EXPECT_EQ(store.ReadInt("Coins", 0), 9);
        store.EndFrame();
        store.Flush();
    }
    const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
    // At least one message, not exactly one: the test leaves open how many this trouble brings,
    // and looks only for the path in the first.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(notADirectory.string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadAll(notADirectory), "someone else's file");
}

TEST_F(PreferenceStoreTest, MissingDataDirectoryIsCreated)
{
    // Two missing levels, so creating just the last directory would fail.
    const fs::path nested = directory / "a" / "b";
    {
        PreferenceStore store(nested);
        store.WriteInt("Level", 5);
    }
    EXPECT_EQ(PreferenceStore(nested).ReadInt("Level", 1), 5);
}

TEST(PreferenceStoreCurrent, SetStoreIsCurrentUntilDestroyedThenAStandInReportsOnce)
{
    LogCapture capture;
    {
        // Made without a directory. It goes out of scope while it is still the current store, and
        // must then withdraw itself, or Current would return a dangling reference.
        PreferenceStore store;
        PreferenceStore::SetCurrent(&store);
        EXPECT_EQ(&PreferenceStore::Current(), &store);
        PreferenceStore::Current().WriteInt("Coins", 3);
        EXPECT_EQ(store.ReadInt("Coins", 0), 3);
    }
    EXPECT_TRUE(capture.Lines().empty());
    PreferenceStore& standIn = PreferenceStore::Current();
    standIn.WriteInt("Coins", 4);
    EXPECT_EQ(PreferenceStore::Current().ReadInt("Coins", 0), 4);
    EXPECT_EQ(capture.Texts(LogChannel::Error).size(), 1u);
    EXPECT_TRUE(standIn.FilePath().empty());
}

// A child process writes every key with the same counter, frame after frame,
// and is killed at random moments; every reopened store must hold one whole
// write: all keys equal, and never older than what the last round saw.
TEST_F(PreferenceStoreTest, KillingTheWriterAtAnyMomentLeavesOneCompleteWrite)
{
    constexpr int ROUNDS = 50;
    constexpr int KEYS = 8;
    const auto key = [](int i) { return "Key" + std::to_string(i); };
    // A fixed seed repeats the same delays in each run, though the scheduling of the two processes
    // still varies.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    std::int32_t seen = 0;
    for (int round = 0; round < ROUNDS; ++round)
    {
        // The child sends one byte through this pipe after its first frame, so the random delay of
        // 0 to 4 ms counts from a store already at work and not from the fork.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves this branch only by _exit or by the kill. Returning would run the
        // fixture's destructor in the child and delete the directory the parent is still testing.
        if (child == 0)
        {
            ::close(ready[0]);
            LogCapture quiet;
            PreferenceStore store(directory);
            // Goes on from the value on disk, so the counter rises across the rounds and a fall
            // can be recognised as lost data.
            std::int32_t counter = store.ReadInt(key(0), 0);
            // Bounded, so that a child whose parent died does not spin on.
            for (int frame = 0; frame < 1'000'000; ++frame)
            {
                ++counter;
                for (int i = 0; i < KEYS; ++i)
                {
                    store.WriteInt(key(i), counter);
                }
                store.WriteText("Text", std::to_string(counter));
                store.EndFrame();
                if (frame == 0 && ::write(ready[1], "r", 1) != 1)
                {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        // The parent has closed its own write end first. Otherwise a child that died early would
        // leave this read waiting for ever instead of returning 0.
        char signal = 0;
        const bool started = ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone ensures that nothing writes to the directory any more
        // when the store is reopened.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only now, so that a failed start does not leave a child running or unreaped.
        ASSERT_TRUE(started) << "round " << round;

        LogCapture capture;
        PreferenceStore reopened(directory);
        // A half-written temporary file left by the kill is normal and must bring no message.
        EXPECT_TRUE(capture.Lines().empty()) << "round " << round;
        const std::int32_t value = reopened.ReadInt(key(0), 0);
        for (int i = 1; i < KEYS; ++i)
        {
            ASSERT_EQ(reopened.ReadInt(key(i), 0), value) << "round " << round << " " << key(i);
        }
        // If no write has reached the disk yet, both sides fall back to zero: value is 0 and the
        // text default is "0", so such a round passes too.
        ASSERT_EQ(reopened.ReadText("Text", "0"), std::to_string(value)) << "round " << round;
        // Equal is allowed: the byte in the pipe says that a frame was handed over, not that it
        // was saved, so a round may add nothing.
        ASSERT_GE(value, seen) << "round " << round;
        seen = value;
    }
    // Guards against an empty success, in which no round ever saved anything.
    EXPECT_GT(seen, 0);
}


// The browser build's store: no writer thread, every change written by the
// frame's EndFrame, a refused write reported once and tried again each frame.
TEST_F(PreferenceStoreTest, FrameThreadWriterWritesEachChangeByTheNextFrameAndRetriesRefusals)
{
    LogCapture capture;
    // Holds the texts that were accepted, refused ones not included. It is declared before the
    // store, like the flag below, because the writer still uses both from the store's destructor.
    std::vector<std::string> written;
    bool refuse = false;
    PreferenceStore::FileWriter writer = [&](const fs::path& file,
                                             std::string_view text) -> FileWriteResult
    {
        if (refuse)
        {
            return {"storage full"};
        }
        written.emplace_back(text);
        // Accepted texts really go to disk, so other stores can read them back.
        return WriteFileAtomically(file, text);
    };
    {
        PreferenceStore store(directory, writer);
        store.EndFrame();
        EXPECT_TRUE(written.empty());

        store.WriteInt("Level", 2);
        store.WriteInt("Coins", 30);
        // Two changes in one frame make one write.
        store.EndFrame();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(PreferenceStore(directory).ReadInt("Coins", 0), 30);
        store.WriteInt("Coins", 30);  // the same value is no change
        store.EndFrame();
        EXPECT_EQ(written.size(), 1u);

        refuse = true;
        store.WriteInt("Coins", 40);
        // Three frames, three refused attempts, one message; the count of accepted writes stays at
        // 1.
        store.EndFrame();
        store.EndFrame();
        store.EndFrame();
        const std::vector<std::string> errors = capture.Texts(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("storage full"), std::string::npos) << errors[0];
        EXPECT_EQ(written.size(), 1u);

        refuse = false;
        store.EndFrame();  // retried with no further change
        EXPECT_EQ(written.size(), 2u);
        EXPECT_EQ(PreferenceStore(directory).ReadInt("Coins", 0), 40);

        store.WriteInt("Level", 3);  // unwritten when the store goes: written then
    }
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(capture.Texts(LogChannel::Error).size(), 1u);
    // The same file as the threaded store writes and reads.
    PreferenceStore reopened(directory);
    EXPECT_EQ(reopened.ReadInt("Level", 0), 3);
    EXPECT_EQ(reopened.ReadInt("Coins", 0), 40);
}

}  // namespace
}  // namespace ks
