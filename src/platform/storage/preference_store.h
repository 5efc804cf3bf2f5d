// The preference store: small values by key (32-bit integers and texts) that
// survive restarting the game. The player's progress lives here.
//
// Reads and writes happen in memory on the frame thread and are visible at
// once. Once a frame, EndFrame() hands a copy of the values to a writer
// thread if anything changed since the last hand-over; the writer replaces
// the file atomically and durably, so a slow disk never stalls a frame and a
// crash leaves the last complete write. Flush() (and the destructor) waits
// for the last write.
//
//     ks::PreferenceStore store(ks::DefaultDataDirectory());  // data_directory.h
//     ks::PreferenceStore::SetCurrent(&store);
//     store.WriteInt("Coins", store.ReadInt("Coins", 0) + 5);
//     store.EndFrame();  // once a frame, after the frame's updates
//     ...
//     store.Flush();     // at quit; the destructor does it too
//
// One value per key: writing a text under a key that held an integer
// replaces the integer, and reading a key as the other type gives the
// default. Failures (a corrupt file at open, a write the disk refused) are
// written to the error log from the frame thread, in the constructor,
// EndFrame() or Flush(); the values stay in memory and nothing is thrown.
//
// Everything but the writer thread's disk work is for the frame thread only.
//
// Where there are no threads (the browser build), a store made with a
// FileWriter writes on the frame thread instead: in EndFrame() when anything
// changed, and again at every EndFrame() after a failed write until one
// succeeds; a failure is reported once until a write succeeds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/storage/atomic_file.h"
#include "platform/storage/preference_file.h"

namespace ks
{

class PreferenceStore
{
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    // A store that keeps its values in memory only and never touches a disk.
    PreferenceStore();
    // Opens (creating the directory if missing) directory/prefs.json. A file
    // that cannot be read or parsed is kept aside as prefs.json.corrupt-N and
    // reported once; the store then starts from the defaults.
    explicit PreferenceStore(std::filesystem::path directory);
    // Writes the file's text with write on the frame thread, no writer thread.
    using FileWriter =
        std::function<FileWriteResult(const std::filesystem::path& file, std::string_view text)>;
    PreferenceStore(std::filesystem::path directory, FileWriter write);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store game code reaches (PlayerData, the game root). The app sets it
    // once it has opened its store; a test fixture sets its own. A store that
    // is destroyed while current stops being current. When none is set, a
    // memory-only store stands in and the first use logs an error, so nothing
    // crashes but nothing is kept either.
    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

    std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue) const;
    std::string ReadText(std::string_view key, std::string_view defaultValue) const;
    void WriteInt(std::string_view key, std::int32_t value);
    void WriteText(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // For a reader that finds a stored value it cannot use (a level of 0, a
    // negative balance): one error names the file, the key and the reason,
    // the file as it stands is copied aside as prefs.json.corrupt-N (once
    // per run), and the value is dropped, so the key reads as its default
    // from now on and the next write leaves it out.
    void RejectValue(std::string_view key, std::string_view reason);

    // Call once a frame after the frame's updates: hands the values to the
    // writer if they changed, and logs what the writer reported since.
    void EndFrame();
    // Hands over unwritten changes (or retries a failed last write) and
    // waits until the writer has finished; then logs what it reported.
    void Flush();

    // Every value by key, as the game reads them now.
    const PreferenceValues& Values() const { return values; }

    // Empty for a memory-only store.
    const std::filesystem::path& FilePath() const { return filePath; }

private:
    void Open();
    void KeepAside(std::string_view reason, bool copyOnly);
    void Write(std::string_view key, PreferenceValue value);
    void HandOver();
    void LogReports();
    void RunWriter();
    void WriteOnFrameThread();
    // Notes how a write went; the report to log, if this failure is news.
    std::optional<std::string> NoteResult(const FileWriteResult& result);

    std::filesystem::path directory;
    std::filesystem::path filePath;
    PreferenceValues values;
    bool changed = false;
    bool keptAside = false;
    FileWriter frameThreadWriter;

    // Shared with the writer thread, under mutex.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<PreferenceValues> pending;
    bool writing = false;
    bool stopping = false;
    bool lastWriteFailed = false;
    std::string lastFailure;
    std::vector<std::string> reports;

    std::thread writer;
};

}  // namespace ks
