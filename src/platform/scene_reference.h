// SceneReference: a field that names a scene file, authored as the scene's
// asset path inside the assets directory ("scenes/Level_1.scene": folders
// separated by "/", ending in the file name with the scene extension). The
// scene manager loads a scene by that path.
//
//     struct LevelData { ks::SceneReference Scene; };
//     // in the asset: "Scene": "scenes/Level_1.scene"
//     engine.Scenes().LoadSceneAsync(level.Scene.ScenePath(), ks::LoadMode::Additive);
//
// null (or a field left out) is an empty reference; any other text must end
// in ".scene" and use "/" between folders. Whether the file exists is for the
// validator to check: a reference is read before any scene is loaded.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/json_value.h"

namespace ks
{

class SceneReference
{
public:
    static constexpr std::string_view EXTENSION = ".scene";

    SceneReference() = default;
    explicit SceneReference(std::string path) : scenePath(std::move(path)) {}

    const std::string& ScenePath() const { return scenePath; }
    bool Empty() const { return scenePath.empty(); }

    friend bool operator==(const SceneReference&, const SceneReference&) = default;

private:
    std::string scenePath;
};

template <>
struct JsonTraits<SceneReference>
{
    static void Read(const Json& json, SceneReference& out, ReadScope& scope);
};

inline void JsonTraits<SceneReference>::Read(const Json& json, SceneReference& out,
                                             ReadScope& scope)
{
    if (json.is_null())
    {
        out = SceneReference();
        return;
    }
    const char* expected = "a scene path such as \"scenes/Main.scene\"";
    if (!json.is_string())
    {
        scope.Expected(expected, json);
    }
    const auto& path = json.get_ref<const std::string&>();
    const bool hasExtension =
        path.size() > SceneReference::EXTENSION.size() &&
        path.compare(path.size() - SceneReference::EXTENSION.size(),
                     SceneReference::EXTENSION.size(), SceneReference::EXTENSION) == 0 &&
        path[path.size() - SceneReference::EXTENSION.size() - 1] != '/';
    if (!hasExtension || path.find('\\') != std::string::npos || path.front() == '/')
    {
        scope.Expected(expected, json);
    }
    out = SceneReference(path);
}

}  // namespace ks
