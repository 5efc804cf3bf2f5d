#include "platform/storage/preference_store.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/debug_log.h"
#include "platform/storage/atomic_file.h"

namespace ks
{
namespace
{
PreferenceStore* currentStore = nullptr;

std::string Quoted(const std::filesystem::path& path)
{
    // Appended rather than built with operator+, which GCC 12 at -O3 flags
    // with a false -Wrestrict.
    std::string quoted = "\"";
    quoted += path.string();
    quoted += '"';
    return quoted;
}

// The first of name.corrupt-1, name.corrupt-2, ... that is free, so earlier
// kept files are never overwritten.
std::filesystem::path FreeAsidePath(const std::filesystem::path& file)
{
    for (int n = 1;; ++n)
    {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error)))
        {
            return aside;
        }
    }
}
}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path dataDirectory)
    : directory(std::move(dataDirectory)), filePath(directory / FILE_NAME)
{
    Open();
    writer = std::thread([this] { RunWriter(); });
}

PreferenceStore::PreferenceStore(std::filesystem::path dataDirectory, FileWriter write)
    : directory(std::move(dataDirectory)),
      filePath(directory / FILE_NAME),
      frameThreadWriter(std::move(write))
{
    Open();
}

PreferenceStore::~PreferenceStore()
{
    if (currentStore == this)
    {
        currentStore = nullptr;
    }
    if (frameThreadWriter)
    {
        Flush();
        return;
    }
    if (!writer.joinable())
    {
        return;
    }
    Flush();
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    writer.join();
}

PreferenceStore& PreferenceStore::Current()
{
    if (currentStore != nullptr)
    {
        return *currentStore;
    }
    static PreferenceStore standIn;
    static bool reported = false;
    if (!reported)
    {
        reported = true;
        Debug::LogError(
            "No preference store is set; values are kept in memory only and will not survive "
            "a restart");
    }
    return standIn;
}

void PreferenceStore::SetCurrent(PreferenceStore* store)
{
    currentStore = store;
}

std::int32_t PreferenceStore::ReadInt(std::string_view key, std::int32_t defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end())
    {
        return defaultValue;
    }
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number != nullptr ? *number : defaultValue;
}

std::string PreferenceStore::ReadText(std::string_view key, std::string_view defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end())
    {
        return std::string(defaultValue);
    }
    const auto* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

void PreferenceStore::WriteInt(std::string_view key, std::int32_t value)
{
    Write(key, value);
}

void PreferenceStore::WriteText(std::string_view key, std::string_view value)
{
    Write(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return values.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    const auto found = values.find(key);
    if (found != values.end())
    {
        values.erase(found);
        changed = true;
    }
}

void PreferenceStore::RejectValue(std::string_view key, std::string_view reason)
{
    const auto found = values.find(key);
    if (found == values.end())
    {
        return;
    }
    values.erase(found);
    changed = true;
    const std::string problem = "key \"" + std::string(key) + "\" " + std::string(reason);
    if (filePath.empty())
    {
        Debug::LogError("Preferences: " + problem + "; it reads as its default");
        return;
    }
    // The file on disk may still hold the value (it was read at open or
    // written since), so it is copied before the next write drops it.
    std::error_code error;
    if (keptAside || !std::filesystem::is_regular_file(filePath, error))
    {
        Debug::LogError("Preferences file " + Quoted(filePath) + ": " + problem +
                        "; it reads as its default");
        return;
    }
    KeepAside(problem, true);
}

void PreferenceStore::Write(std::string_view key, PreferenceValue value)
{
    const auto found = values.find(key);
    if (found == values.end())
    {
        values.emplace(std::string(key), std::move(value));
    }
    else if (found->second != value)
    {
        found->second = std::move(value);
    }
    else
    {
        // Games write the same value every frame often enough; that must not
        // cost a disk write.
        return;
    }
    changed = true;
}

void PreferenceStore::EndFrame()
{
    if (frameThreadWriter)
    {
        if (changed || lastWriteFailed)
        {
            WriteOnFrameThread();
        }
        return;
    }
    if (!writer.joinable())
    {
        return;
    }
    if (changed)
    {
        HandOver();
    }
    LogReports();
}

void PreferenceStore::Flush()
{
    if (frameThreadWriter)
    {
        EndFrame();
        return;
    }
    if (!writer.joinable())
    {
        return;
    }
    const bool handedOver = changed;
    if (handedOver)
    {
        HandOver();
    }
    const auto waitForWriter = [this]
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !pending && !writing; });
        return lastWriteFailed;
    };
    // A write that failed earlier is tried once more: at quit there is no
    // next change to retry it.
    if (waitForWriter() && !handedOver)
    {
        HandOver();
        waitForWriter();
    }
    LogReports();
}

void PreferenceStore::HandOver()
{
    {
        std::lock_guard lock(mutex);
        // A snapshot still waiting is simply replaced: only the latest
        // values need to reach the disk.
        pending = values;
    }
    changed = false;
    wake.notify_one();
}

void PreferenceStore::LogReports()
{
    std::vector<std::string> taken;
    {
        std::lock_guard lock(mutex);
        taken.swap(reports);
    }
    for (const std::string& report : taken)
    {
        Debug::LogError(report);
    }
}

void PreferenceStore::RunWriter()
{
    std::unique_lock lock(mutex);
    for (;;)
    {
        wake.wait(lock, [this] { return pending.has_value() || stopping; });
        if (!pending)
        {
            return;
        }
        PreferenceValues snapshot = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();

        const FileWriteResult result =
            WriteFileAtomically(filePath, SerializePreferences(snapshot));

        lock.lock();
        writing = false;
        if (std::optional<std::string> report = NoteResult(result))
        {
            reports.push_back(std::move(*report));
        }
        if (!pending)
        {
            idle.notify_all();
        }
    }
}

std::optional<std::string> PreferenceStore::NoteResult(const FileWriteResult& result)
{
    if (result.Ok())
    {
        lastWriteFailed = false;
        lastFailure.clear();
        return std::nullopt;
    }
    lastWriteFailed = true;
    // A disk that stays full fails every write the same way; saying so once
    // is enough until a write succeeds again.
    if (result.error == lastFailure)
    {
        return std::nullopt;
    }
    lastFailure = result.error;
    return "Preferences could not be saved: " + result.error +
           "; the values are kept in memory and saved again on the next " +
           (frameThreadWriter ? "frame" : "change");
}

void PreferenceStore::WriteOnFrameThread()
{
    changed = false;
    if (std::optional<std::string> report =
            NoteResult(frameThreadWriter(filePath, SerializePreferences(values))))
    {
        Debug::LogError(*report);
    }
}

void PreferenceStore::Open()
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
    {
        Debug::LogError("Preferences directory " + Quoted(directory) + " could not be created: " +
                        error.message() + "; values are kept in memory only");
        return;
    }
    // A temporary file left by a write that was cut short holds nothing the
    // real file lacks; anything else standing at its name (a directory, a
    // link) would block every write, and the name is the store's own.
    ClearTemporaryFor(filePath);
    const std::filesystem::file_status status = std::filesystem::status(filePath, error);
    if (!std::filesystem::exists(std::filesystem::symlink_status(filePath, error)))
    {
        return;
    }
    // Opening a FIFO or a device would block or never end, so only a
    // regular file is read.
    if (!std::filesystem::is_regular_file(status))
    {
        KeepAside("it is not a regular file", false);
        return;
    }
    std::ifstream in(filePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
    {
        KeepAside("it could not be read", false);
        return;
    }
    ParsedPreferences parsed = ParsePreferences(text.str());
    if (!parsed.fault.empty())
    {
        KeepAside(parsed.fault, false);
        return;
    }
    values = std::move(parsed.values);
    if (!parsed.skipped.empty())
    {
        std::string reason;
        for (const std::string& skipped : parsed.skipped)
        {
            reason += (reason.empty() ? "" : "; ") + skipped;
        }
        KeepAside(reason, true);
    }
}

// A file that cannot be used whole is moved out of the way so that the next
// write cannot destroy what might still be recovered from it by hand. When
// only some entries were bad the rest is in use, so the original is copied
// instead: the real file must stay in place in case nothing changes before
// the next run.
void PreferenceStore::KeepAside(std::string_view reason, bool copyOnly)
{
    const std::filesystem::path aside = FreeAsidePath(filePath);
    std::error_code error;
    if (copyOnly)
    {
        std::filesystem::copy_file(filePath, aside, error);
    }
    else
    {
        std::filesystem::rename(filePath, aside, error);
    }
    std::string message = "Preferences file " + Quoted(filePath) + ": " + std::string(reason);
    message += copyOnly ? "; those keys read as their defaults" : "; the defaults are used";
    keptAside = true;
    if (error)
    {
        message += "; keeping a copy as " + Quoted(aside) + " failed: " + error.message();
    }
    else
    {
        message += "; the file was kept as " + Quoted(aside);
    }
    Debug::LogError(message);
}

}  // namespace ks
