/*
 * Keeps the process-wide store of `.asset` files under the root's resources folder. The first call
 * that needs the file list walks the folder once and records an entry per file. LoadEntry then
 * turns an entry into an asset, or into a remembered fault, on first request. The type registry
 * links the type name written in a file to the C++ type, its factory and its field description.
 * Reading fields can ask the store for further assets, so loads nest. SetRoot drops the index and
 * all loaded assets, and the next request starts afresh.
 */
#include "platform/engine/resources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/debug_log.h"
#include "platform/engine/json_file.h"

namespace ks
{

namespace
{

// One file of the store. Once tried is set and loading is clear, a null asset means the file is
// broken and error says why.
struct Entry
{
    std::string typeName;  // empty when the file is broken before its type
    // Type-erased, yet it destroys the real object: AssetType casts from a make_shared<T> pointer,
    // whose control block keeps the right deleter.
    std::shared_ptr<void> asset;
    std::type_index type = typeid(void);
    std::string error;
    bool tried = false;
    bool loading = false;
};

struct Store
{
    std::filesystem::path root;
    // Starts at 1 so that holders starting at 0, such as a default AssetRef, never look current.
    std::uint64_t generation = 1;
    bool indexed = false;
    std::map<std::string, Entry> entries;  // by path inside resources/, sorted
    // Borrowed pointers to assets owned by entries; the two maps must be cleared together.
    std::map<std::type_index, std::vector<void*>> byType;
};

struct Registry
{
    std::vector<Resources::TypeInfo> types;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// Registrations run during static initialisation, in any order; a function
// local keeps the registry ready for the first of them.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The first registration of a name wins. The pointer goes into the registry's vector, so a later
// registration may invalidate it.
const Resources::TypeInfo* FindType(std::string_view name)
{
    for (const auto& info : TheRegistry().types)
    {
        if (info.name == name)
        {
            return &info;
        }
    }
    return nullptr;
}

std::string Shown(const std::string& path)
{
    return Resources::ShownPath(path.empty() ? "resources" : "resources/" + path);
}

std::optional<Json> ReadEntryFile(const std::string& path, std::string& error)
{
    return ReadJsonFile(Resources::StoreFolder() / path, Shown(path), error);
}

void* LoadEntry(const std::string& path, Entry& entry, std::string* error);

void Index()
{
    Store& store = TheStore();
    if (store.indexed)
    {
        return;
    }
    // Set before the walk, so a missing folder or a failed listing is not tried again until
    // SetRoot.
    store.indexed = true;
    std::error_code failure;
    const std::filesystem::path folder = Resources::StoreFolder();
    if (!std::filesystem::is_directory(folder, failure))
    {
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure))
    {
        if (it->is_regular_file(failure) && it->path().extension() == ".asset")
        {
            // Forward slashes on every platform, so the key matches how assets are written in
            // files, such as "levels/First.asset".
            const std::string path = it->path().lexically_relative(folder).generic_string();
            Entry& entry = store.entries[path];
            std::string error;
            const std::optional<Json> json = ReadEntryFile(path, error);
            if (!json)
            {
                // Its type is unknown, so no search would ever report it.
                entry.error = error;
                // LoadEntry will now hand back the stored error without reading the file or
                // logging it again.
                entry.tried = true;
                Debug::LogError(error);
                continue;
            }
            if (json->is_object() && json->contains("type") && (*json)["type"].is_string())
            {
                // Noting the name here lets LoadAllOf pick files by type without building the
                // others.
                entry.typeName = (*json)["type"].get<std::string>();
            }
            if (entry.typeName.empty() || FindType(entry.typeName) == nullptr)
            {
                // No search by type would ever load it, so nothing else
                // would say what is wrong with it: loaded here, it does.
                LoadEntry(path, entry, nullptr);
            }
        }
    }
    if (failure)
    {
        Debug::LogError(Shown("") + ": cannot be listed: " + failure.message());
    }
}

// Loads the asset of an indexed entry once; later calls return the result
// of the first. Faults are written to the error log the first time only.
void* LoadEntry(const std::string& path, Entry& entry, std::string* error)
{
    // If A.asset refers to B.asset and B back to A, the second request for A arrives while its
    // first is still reading. Returning null makes B fail, and A then fails with B's message.
    if (entry.loading)
    {
        const std::string cycle = Shown(path) + ": refers back to itself through its asset fields";
        if (error != nullptr)
        {
            *error = cycle;
        }
        return nullptr;
    }
    if (!entry.tried)
    {
        // Set before reading, so a failure is as final as a success until the root changes.
        entry.tried = true;
        entry.loading = true;
        std::string problem;
        std::optional<Json> json = ReadEntryFile(path, problem);
        if (json)
        {
            ReadScope scope(Shown(path));
            try
            {
                CheckObjectKeys(*json, {"type", "fields"},
                                "an asset {\"type\": ..., \"fields\": {...}}", scope);
                if (!json->contains("type"))
                {
                    scope.Fail("has no \"type\"");
                }
                const std::string typeName = [&]
                {
                    ReadScope::Field field(scope, "type");
                    return ReadString((*json)["type"], scope);
                }();
                const Resources::TypeInfo* info = FindType(typeName);
                if (info == nullptr)
                {
                    ReadScope::Field field(scope, "type");
                    scope.Fail("unknown asset type \"" + typeName + "\"");
                }
                std::shared_ptr<void> asset = info->make();
                ReadScope::Owner owner(scope, "asset " + typeName);
                // Without "fields" the asset keeps the defaults its type is made with.
                if (json->contains("fields"))
                {
                    info->description()->Read(asset.get(), (*json)["fields"], scope);
                }
                // Stored only after all fields are read: a DataError leaves entry.asset null, and
                // the half-read object goes with the local pointer.
                entry.asset = std::move(asset);
                entry.type = info->type;
            }
            catch (const DataError& fault)
            {
                problem = fault.what();
            }
        }
        entry.loading = false;
        if (!entry.asset)
        {
            entry.error = problem;
            Debug::LogError(problem);
        }
    }
    if (!entry.asset && error != nullptr)
    {
        *error = entry.error;
    }
    return entry.asset.get();
}

}  // namespace

// Raw asset pointers handed out earlier must not be used after this. An AssetRef set at generation
// 1 sees 2 here and returns null.
void Resources::SetRoot(std::filesystem::path assetsDirectory)
{
    Store& store = TheStore();
    store.root = std::move(assetsDirectory);
    store.indexed = false;
    store.entries.clear();
    store.byType.clear();
    ++store.generation;
}

const std::filesystem::path& Resources::Root()
{
    return TheStore().root;
}

std::filesystem::path Resources::StoreFolder()
{
    return TheStore().root / "resources";
}

std::string Resources::ShownPath(std::string_view relative)
{
    std::filesystem::path root = TheStore().root;
    // A root written "data/assets/" has an empty last part; stepping to its parent gives
    // "data/assets", so both spellings show as "assets/...".
    if (!root.has_filename())
    {
        root = root.parent_path();
    }
    return (root.filename() / relative).generic_string();
}

std::uint64_t Resources::Generation()
{
    return TheStore().generation;
}

std::vector<std::string> Resources::AssetPaths()
{
    Index();
    std::vector<std::string> paths;
    for (const auto& [path, entry] : TheStore().entries)
    {
        paths.push_back(path);
    }
    return paths;
}

std::string Resources::PathOf(const void* asset)
{
    for (const auto& [path, entry] : TheStore().entries)
    {
        // Entries not yet loaded hold null, so without the null test a null argument would match
        // the first of them.
        if (asset != nullptr && entry.asset.get() == asset)
        {
            return path;
        }
    }
    return {};
}

// The path must be spelled as AssetPaths gives it; unlike LoadOne, this does not normalise it.
bool Resources::Check(std::string_view path, std::string& error)
{
    Index();
    auto& entries = TheStore().entries;
    const auto it = entries.find(std::string(path));
    if (it == entries.end())
    {
        error = Shown(std::string(path)) + ": no such asset";
        return false;
    }
    return LoadEntry(it->first, it->second, &error) != nullptr;
}

// Register before the store is first indexed: a file whose type is unknown then is marked broken
// until SetRoot.
void Resources::RegisterType(TypeInfo info)
{
    TheRegistry().types.push_back(std::move(info));
}

std::string_view Resources::TypeName(std::type_index type)
{
    for (const auto& info : TheRegistry().types)
    {
        if (info.type == type)
        {
            return info.name;
        }
    }
    return {};
}

std::vector<void*> Resources::LoadAllOf(std::type_index type)
{
    Store& store = TheStore();
    const auto cached = store.byType.find(type);
    if (cached != store.byType.end())
    {
        return cached->second;
    }
    const std::string_view name = TypeName(type);
    std::vector<void*> found;
    if (!name.empty())
    {
        Index();
        for (auto& [path, entry] : store.entries)
        {
            if (entry.typeName == name)
            {
                if (void* asset = LoadEntry(path, entry, nullptr))
                {
                    found.push_back(asset);
                }
            }
        }
    }
    // An empty result is cached too, and broken files are simply left out of the list.
    store.byType[type] = found;
    return found;
}

void* Resources::LoadOne(std::string_view requested, std::type_index type, std::string* error)
{
    Index();
    // Turns "levels/../Game.asset" into "Game.asset", the form the index uses as its key.
    const std::string path = std::filesystem::path(requested).lexically_normal().generic_string();
    auto& entries = TheStore().entries;
    const auto it = entries.find(path);
    const std::string_view expected = TypeName(type);
    auto fail = [&](std::string message) -> void*
    {
        if (error != nullptr)
        {
            *error = std::move(message);
        }
        return nullptr;
    };
    if (it == entries.end())
    {
        return fail(Shown(path) + ": no such asset");
    }
    Entry& entry = it->second;
    // Refused by name alone, so a reference to the wrong type does not load that file. An empty
    // name goes on to LoadEntry, which supplies the file's own fault.
    if (!entry.typeName.empty() && entry.typeName != expected)
    {
        return fail(Shown(path) + ": is a " + entry.typeName + " asset, not a " +
                    std::string(expected));
    }
    void* asset = LoadEntry(path, entry, error);
    // Guards the cast from void* in Load. Should two types share one name, the name test passes
    // for both, but the asset was made as the first registered.
    if (asset != nullptr && entry.type != type)
    {
        return fail(Shown(path) + ": is not a " + std::string(expected) + " asset");
    }
    return asset;
}

}  // namespace ks
