// The preference store's two costs: what a write costs the frame (the value
// change plus EndFrame's hand-over to the writer thread), and what the
// writer thread spends on the disk for one atomic, durable replacement.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/atomic_file.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"

namespace
{
namespace fs = std::filesystem;

fs::path MakeDirectory()
{
    // mkdtemp writes the unique suffix over the X characters in place, so the pattern has to be a
    // mutable string. The caller removes the directory.
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// The progress a game keeps: nine keys, as in a real save.
ks::PreferenceValues GameLikeValues()
{
    ks::PreferenceValues values;
    for (const char* key : {"Level", "CharacterLevel", "Exp", "Coins", "LoseStrick", "LevelCount"})
    {
        // The explicit std::int32_t selects the integer alternative of the value, the one
        // FillLikeAGame looks for.
        values.emplace(key, std::int32_t{1});
    }
    values.emplace("CurrentSkin", "default");
    values.emplace("UnlockedSkins", ",default,red");
    values.emplace("SavedBicycleName", "Racer");
    return values;
}

void FillLikeAGame(ks::PreferenceStore& store)
{
    for (const auto& [key, value] : GameLikeValues())
    {
        // get_if gives null for a text value, which sends it to the else branch; std::get there
        // would throw if the value held some third type.
        if (const auto* number = std::get_if<std::int32_t>(&value))
        {
            store.WriteInt(key, *number);
        }
        else
        {
            store.WriteText(key, std::get<std::string>(value));
        }
    }
}

void BM_PreferenceWriteAndEndFrame(benchmark::State& state)
{
    const fs::path directory = MakeDirectory();
    {
        // The inner scope ends the store's life before remove_all runs, so the directory is not
        // deleted under a live store.
        ks::PreferenceStore store(directory);
        FillLikeAGame(store);
        std::int32_t coins = 0;
        for (auto _ : state)
        {
            // Counting up makes the value differ from the last pass. The first pass writes 1,
            // which FillLikeAGame has already stored; the second writes 2, and so on.
            store.WriteInt("Coins", ++coins);
            store.EndFrame();
        }
    }
    fs::remove_all(directory);
}
BENCHMARK(BM_PreferenceWriteAndEndFrame);

void BM_PreferenceEndFrameUnchanged(benchmark::State& state)
{
    const fs::path directory = MakeDirectory();
    {
        ks::PreferenceStore store(directory);
        FillLikeAGame(store);
        // Flushed before timing starts, so the writes from FillLikeAGame are not left for the
        // first measured EndFrame.
        store.Flush();
        for (auto _ : state)
        {
            store.EndFrame();
        }
    }
    fs::remove_all(directory);
}
BENCHMARK(BM_PreferenceEndFrameUnchanged);

void BM_PreferenceWriterDiskWrite(benchmark::State& state)
{
    const fs::path directory = MakeDirectory();
    {
        const ks::PreferenceValues values = GameLikeValues();
        const fs::path file = directory / ks::PreferenceStore::FILE_NAME;
        for (auto _ : state)
        {
            // SerializePreferences runs inside the loop, so the time covers building the text as
            // well as the write. The path stays the same, so passes after the first replace an
            // existing file.
            const ks::FileWriteResult result =
                ks::WriteFileAtomically(file, ks::SerializePreferences(values));
            if (!result.Ok())
            {
                // SkipWithError does not leave the loop by itself, hence the break; the directory
                // is still removed below.
                state.SkipWithError(result.error.c_str());
                break;
            }
        }
    }
    fs::remove_all(directory);
}
BENCHMARK(BM_PreferenceWriterDiskWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
