/*
 * Loads templates through one cache held for the life of the process and keyed by normalised path,
 * so templates loaded from one file share a parsed Json and compare equal. Template::Load answers
 * from the cache or reads, checks and stores the file; the JsonTraits reader turns a field's path
 * into such a call and hands a fault to its scope. Failed loads are not stored, so the next
 * request tries the file again.
 */
#include "platform/engine/template.h"

#include <filesystem>
#include <map>

#include "platform/engine/json_file.h"
#include "platform/engine/resources.h"

namespace ks
{

namespace
{

struct Cache
{
    std::uint64_t generation = 0;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> files;
};

}  // namespace

Template Template::Load(std::string_view requested, std::string& error)
{
    static Cache cache;
    // A new assets root (tests switch between fixture folders) is a new set
    // of files.
    if (cache.generation != Resources::Generation())
    {
        // Templates already handed out stay usable, since each holds its own share of the Json.
        cache.files.clear();
        cache.generation = Resources::Generation();
    }
    Template loaded;
    // Makes spellings of one path share an entry: "templates/./Coin.template" becomes
    // "templates/Coin.template".
    loaded.path = std::filesystem::path(requested).lexically_normal().generic_string();
    const auto found = cache.files.find(loaded.path);
    if (found != cache.files.end())
    {
        loaded.json = found->second;
        return loaded;
    }
    const std::string shown = Resources::ShownPath(loaded.path);
    if (std::filesystem::path(loaded.path).extension() != EXTENSION)
    {
        error = shown + ": not a template file (\"" + std::string(EXTENSION) + "\")";
        return {};
    }
    std::optional<Json> json = ReadJsonFile(Resources::Root() / loaded.path, shown, error);
    if (!json)
    {
        return {};
    }
    if (!json->is_object())
    {
        error = shown + ": expected one object, got " + std::string(json->type_name());
        return {};
    }
    loaded.json = std::make_shared<const Json>(std::move(*json));
    cache.files.emplace(loaded.path, loaded.json);
    return loaded;
}

void JsonTraits<Template>::Read(const Json& json, Template& out, ReadScope& scope)
{
    if (json.is_null())
    {
        // A null field is a valid empty template, not an error.
        out = Template();
        return;
    }
    if (!json.is_string())
    {
        scope.Expected("a template path such as \"templates/Coin.template\"", json);
    }
    std::string error;
    Template loaded = Template::Load(json.get<std::string>(), error);
    if (!loaded)
    {
        scope.Fail(error);
    }
    out = std::move(loaded);
}

}  // namespace ks
