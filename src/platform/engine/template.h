// Template: an authored object hierarchy (`.template` file under the assets
// directory) that the game instantiates at run time, and that scenes place as
// instances. A component field of this type is authored as the template's
// path; reading it loads the file (each file is read once per assets root).
//
//     struct CoinSpawner : ks::Component { ks::Template coin; };   // "coin":
//     "templates/Coin.template" ks::SceneObject* made = ks::Instantiate(spawner.coin, position,
//     rotation);
//
// docs/scene-format.md describes the file. Loading checks that the file
// parses and holds one object; the rest of its faults are found when it is
// instantiated (logged, and nothing is left of the copy) and by the
// validator, which builds every template once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/json_value.h"

namespace ks
{

class Template
{
public:
    static constexpr std::string_view EXTENSION = ".template";

    Template() = default;

    // The template at path (relative to the assets directory), or an empty
    // one with the fault in error.
    static Template Load(std::string_view path, std::string& error);

    const std::string& Path() const { return path; }
    explicit operator bool() const { return json != nullptr; }
    // The file's root object, for the reader; null for an empty template.
    const Json* Root() const { return json.get(); }

    friend bool operator==(const Template& a, const Template& b) { return a.json == b.json; }

private:
    std::string path;
    std::shared_ptr<const Json> json;
};

template <>
struct JsonTraits<Template>
{
    static void Read(const Json& json, Template& out, ReadScope& scope);
};

}  // namespace ks
