// The resource store: settings assets, the tuning records the game ships as
// JSON files (`.asset`) under the resources folder of the assets directory.
// Each file holds one asset of one registered type:
//
//     { "type": "DebugSettings", "fields": { "IsEnable": false, "Index": 0 } }
//
// Assets are found by type, searching the whole store (every `.asset` file
// under resources/, in path order), or by their path inside it. A loaded
// asset stays loaded for the rest of the process (until the root changes),
// so pointers to it stay valid; each type's list is cached after the first
// search.
//
//     ks::Resources::SetRoot(KICKSTAND_ASSETS_DIR);   // the app and tests do this
//     std::vector<DebugSettings*> all = ks::Resources::LoadAll<DebugSettings>();
//
// A type becomes an asset type with a registration next to it (any .cpp):
//
//     static const ks::AssetType<DebugSettings> DEBUG_SETTINGS_ASSET("DebugSettings");
//
// It must be described with Fields<T> (field.h). A field of type AssetRef<T>
// refers to another asset by its path inside resources/ and is loaded with it.
//
// Faults: a broken asset file (does not parse, unknown type, bad field) is
// skipped with one message in the error log naming file and field; it never
// stops the other assets of the store from loading.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/field.h"

namespace ks
{

class Resources
{
public:
    // The assets directory; the store is its resources/ folder. Setting it
    // forgets every loaded asset (tests point it at fixture folders).
    static void SetRoot(std::filesystem::path assetsDirectory);
    static const std::filesystem::path& Root();
    static std::filesystem::path StoreFolder();
    // How messages name a file of the assets directory: from the directory's
    // own name down ("assets/scenes/Main.scene"), short and still findable.
    static std::string ShownPath(std::string_view relative);
    // Changes whenever the loaded assets are forgotten; holders of asset
    // pointers compare it to know theirs are still alive.
    static std::uint64_t Generation();

    // Every asset of type T in the store, in path order; empty when none.
    template <class T>
    static std::vector<T*> LoadAll();
    // The asset at path (relative to resources/, "GameSettings.asset"), or
    // null with the fault in error; a file of another type is a fault.
    template <class T>
    static T* Load(std::string_view path, std::string* error = nullptr);

    // Every `.asset` path in the store, relative to it, in path order.
    static std::vector<std::string> AssetPaths();
    // The path (relative to resources/) of a loaded asset, for a message
    // about it; empty for one the store did not load.
    static std::string PathOf(const void* asset);
    // Loads (or finds loaded) the asset at path whatever its type; returns
    // false with the message when it is broken. For the validator.
    static bool Check(std::string_view path, std::string& error);

    struct TypeInfo
    {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<void>()> make;
        const TypeDescription* (*description)() = nullptr;
    };
    static void RegisterType(TypeInfo info);
    // The registered name of a type; empty when it is not registered.
    static std::string_view TypeName(std::type_index type);

private:
    static std::vector<void*> LoadAllOf(std::type_index type);
    static void* LoadOne(std::string_view path, std::type_index type, std::string* error);
};

// Registers T as an asset type under name.
template <Described T>
class AssetType
{
public:
    explicit AssetType(std::string name);
};

// A reference to a settings asset, authored as its path inside resources/
// ("LevelsSettings.asset") or null. Reading it loads the asset; a missing
// file or one of another type is a fault of the referring file.
template <class T>
class AssetRef
{
public:
    AssetRef() = default;

    // The asset, or null when none is set or the store was reset since.
    T* Get() const { return generation == Resources::Generation() ? asset : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const std::string& Path() const { return path; }

    void Set(std::string assetPath, T* target);

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Get() == b.Get(); }

private:
    std::string path;
    T* asset = nullptr;
    std::uint64_t generation = 0;
};

template <class T>
struct JsonTraits<AssetRef<T>>
{
    static void Read(const Json& json, AssetRef<T>& out, ReadScope& scope);
};

// Template definitions.

template <class T>
std::vector<T*> Resources::LoadAll()
{
    std::vector<T*> typed;
    for (void* asset : LoadAllOf(typeid(T)))
    {
        typed.push_back(static_cast<T*>(asset));
    }
    return typed;
}

template <class T>
T* Resources::Load(std::string_view path, std::string* error)
{
    return static_cast<T*>(LoadOne(path, typeid(T), error));
}

template <Described T>
AssetType<T>::AssetType(std::string name)
{
    Resources::RegisterType({
        .name = std::move(name),
        .type = typeid(T),
        .make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
        .description = [] { return &DescriptionOf<T>(); },
    });
}

template <class T>
void AssetRef<T>::Set(std::string assetPath, T* target)
{
    path = std::move(assetPath);
    asset = target;
    generation = Resources::Generation();
}

template <class T>
void JsonTraits<AssetRef<T>>::Read(const Json& json, AssetRef<T>& out, ReadScope& scope)
{
    if (json.is_null())
    {
        out = AssetRef<T>();
        return;
    }
    if (!json.is_string())
    {
        scope.Expected("an asset path inside resources/", json);
    }
    std::string error;
    T* asset = Resources::Load<T>(json.get<std::string>(), &error);
    if (asset == nullptr)
    {
        scope.Fail(error);
    }
    out.Set(json.get<std::string>(), asset);
}

}  // namespace ks
