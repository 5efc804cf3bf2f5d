#include "platform/engine/scene_file.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_file.h"
#include "platform/engine/resources.h"

namespace ks
{

namespace
{

constexpr int LAYER_MAX = LAYER_COUNT - 1;

// Reads one file (a scene, or one template instance within it). Template
// instances get readers of their own, whose paths are the template's; the
// objects they make are also reachable from the enclosing file under the
// instance's path.
class FileReader final : public ReferenceReader
{
public:
    // openTemplates is shared by the readers of one build and must outlive them. Setting
    // references to this reader makes object references in its fields resolve against its own
    // paths, so the reader must not move afterwards.
    FileReader(std::string shownFile, std::set<std::string>* openTemplates)
        : scope(std::move(shownFile)), templates(openTemplates)
    {
        scope.references = this;
    }

    // Pass 1: one entry of a list of objects: an object or a template
    // instance, or a row of copies of one when it repeats.
    void CreateEntry(const Json& json, const BuildTarget& target, const std::string& parentPath);
    // An object with its components and children. path is the object's
    // path in this file.
    SceneObject& CreateObject(const Json& json, const BuildTarget& target,
                              const std::string& parentPath);
    // Pass 2: every field of every component made, templates' own first so
    // that the overrides of their instances (read by the enclosing file)
    // come after them.
    void ReadFields();

    SceneObject& ResolveObject(std::string_view path, ReadScope& at) override;

    // Paths of this file's objects, and how the enclosing file sees them.
    void SetOuter(FileReader* reader, std::string rootPathThere)
    {
        outer = reader;
        outerRootPath = std::move(rootPathThere);
    }

    ReadScope scope;
    // Receives the roots this file makes as they are made, so that a caller
    // can discard a build that failed half-way.
    std::vector<SceneObject*>* topLevel = nullptr;

private:
    // Work left for ReadFields. The component is held by pointer rather than looked up by path, so
    // siblings of the same name still get their own fields. fields points into the parsed JSON,
    // which has to stay alive until the second pass is over.
    struct Pending
    {
        Component* component = nullptr;
        const ComponentRegistry::Entry* entry = nullptr;
        const Json* fields = nullptr;
        std::string objectPath;
    };

    SceneObject& CreateInstance(const Json& json, const BuildTarget& target,
                                const std::string& parentPath);
    void CreateComponents(const Json& list, SceneObject& object, const std::string& path);
    void Override(const Json& list, const std::string& instancePath);
    void Register(const std::string& path, SceneObject& object);

    std::set<std::string>* templates;
    FileReader* outer = nullptr;
    std::string outerRootPath;
    std::string rootPath;  // the path of this file's first root, for the enclosing file
    std::map<std::string, SceneObject*, std::less<>> paths;
    std::vector<Pending> pending;
    std::vector<std::unique_ptr<FileReader>> instances;
    // The copies a repeated entry stands for; pending fields point into
    // them, and a deque never moves what it holds.
    std::deque<Json> repeated;
};

// How an entry repeats: "repeat": {"count": 12, "step": [0, 0, 10], "from": 1}.
struct Repeat
{
    int count = 1;
    glm::vec3 step{0.0f};
    int from = 1;  // the number the first copy's name ends in
};

constexpr int REPEAT_COUNT_MAX = 1000;

// An empty parent path means the top of the file: "Bike" stays "Bike", while under "Level" it
// becomes "Level/Bike".
std::string Join(const std::string& parentPath, const std::string& name)
{
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// The pose and flags an object or an instance may set; left-out keys keep
// the values already in desc.
void ReadPlacement(const Json& json, ObjectDesc& desc, ReadScope& scope)
{
    if (json.contains("name"))
    {
        ReadScope::Field field(scope, "name");
        desc.name = ReadString(json["name"], scope);
    }
    if (json.contains("layer"))
    {
        ReadScope::Field field(scope, "layer");
        desc.layer = static_cast<int>(ReadInteger(json["layer"], 0, LAYER_MAX, scope));
    }
    if (json.contains("active"))
    {
        ReadScope::Field field(scope, "active");
        desc.active = ReadBool(json["active"], scope);
    }
    if (json.contains("position"))
    {
        ReadScope::Field field(scope, "position");
        ReadJson(json["position"], desc.localPosition, scope);
    }
    if (json.contains("rotation"))
    {
        ReadScope::Field field(scope, "rotation");
        ReadJson(json["rotation"], desc.localRotation, scope);
    }
    if (json.contains("scale"))
    {
        ReadScope::Field field(scope, "scale");
        ReadJson(json["scale"], desc.localScale, scope);
    }
}

// The name an object is authored with, for paths; a name that is not a
// text is reported when the placement is read.
std::string AuthoredName(const Json& json, const std::string& otherwise)
{
    // This may run before the keys of json were checked, so it has to cope with a value that is
    // not an object.
    if (json.is_object() && json.contains("name") && json["name"].is_string())
    {
        return json["name"].get<std::string>();
    }
    return otherwise;
}

// Carries over where the object goes and whether its lifecycle is held back; the rest keeps the
// defaults of ObjectDesc, which ReadPlacement then overwrites key by key.
ObjectDesc StartDesc(const BuildTarget& target)
{
    ObjectDesc desc;
    desc.parent = target.parent;
    desc.scene = target.scene;
    desc.deferLifecycle = target.deferLifecycle;
    return desc;
}

void FileReader::Register(const std::string& path, SceneObject& object)
{
    // Sibling names may repeat; the first keeps the path.
    paths.emplace(path, &object);
    // The first path registered is the root's, since CreateObject registers an object before it
    // makes the children.
    if (rootPath.empty())
    {
        rootPath = path;
    }
    if (outer != nullptr)
    {
        // Swaps the template's root path for the instance's. With rootPath "Bike" and
        // outerRootPath "Level/RedBike", "Bike/Wheel" becomes "Level/RedBike/Wheel", and the root
        // itself, whose remainder is empty, becomes "Level/RedBike". The call repeats outward, so
        // the outermost file can reach objects of templates nested at any depth.
        outer->Register(outerRootPath + path.substr(rootPath.size()), object);
    }
}

Repeat ReadRepeat(const Json& json, ReadScope& scope)
{
    ReadScope::Field field(scope, "repeat");
    const char* expected = "a repeat {\"count\", \"step\", \"from\"}";
    CheckObjectKeys(json, {"count", "step", "from"}, expected, scope);
    if (!json.contains("count") || !json.contains("step"))
    {
        scope.Expected(expected, json);
    }
    Repeat repeat;
    {
        ReadScope::Field count(scope, "count");
        repeat.count = static_cast<int>(ReadInteger(json["count"], 1, REPEAT_COUNT_MAX, scope));
    }
    {
        ReadScope::Field step(scope, "step");
        ReadJson(json["step"], repeat.step, scope);
    }
    if (json.contains("from"))
    {
        ReadScope::Field from(scope, "from");
        repeat.from = static_cast<int>(ReadInteger(json["from"], 0, 1000000, scope));
    }
    return repeat;
}

void FileReader::CreateEntry(const Json& json, const BuildTarget& target,
                             const std::string& parentPath)
{
    if (!json.is_object() || !json.contains("repeat"))
    {
        CreateObject(json, target, parentPath);
        return;
    }
    const bool instance = json.contains("template");
    ReadScope::Object at(scope,
                         Join(parentPath, AuthoredName(json, instance ? "(template instance)" : "Object")));
    ReadScope::Owner none(scope, "");
    const Repeat repeat = ReadRepeat(json["repeat"], scope);
    if (!json.contains("name"))
    {
        ReadScope::Field field(scope, "repeat");
        scope.Fail("a repeated object needs a name, which its copies are numbered after");
    }
    const std::string name = [&]
    {
        ReadScope::Field field(scope, "name");
        return ReadString(json["name"], scope);
    }();
    glm::vec3 start{0.0f};
    if (json.contains("position"))
    {
        ReadScope::Field field(scope, "position");
        ReadJson(json["position"], start, scope);
    }
    // Copy i is the entry itself, named "NAME <from + i>" and moved on by
    // i steps; everything else it says holds for every copy.
    for (int i = 0; i < repeat.count; ++i)
    {
        Json& copy = repeated.emplace_back(json);
        copy.erase("repeat");
        copy["name"] = name + " " + std::to_string(repeat.from + i);
        const glm::vec3 place = start + repeat.step * static_cast<float>(i);
        copy["position"] = Json::array({place.x, place.y, place.z});
        CreateObject(copy, target, parentPath);
    }
}

SceneObject& FileReader::CreateObject(const Json& json, const BuildTarget& target,
                                      const std::string& parentPath)
{
    if (json.is_object() && json.contains("template"))
    {
        return CreateInstance(json, target, parentPath);
    }
    // Faults from here on name the object rather than its place in the list.
    const std::string path = Join(parentPath, AuthoredName(json, "Object"));
    ReadScope::Object at(scope, path);
    ReadScope::Owner none(scope, "");
    CheckObjectKeys(
        json,
        {"name", "layer", "active", "position", "rotation", "scale", "components", "children"},
        "an object {\"name\", \"components\", \"children\", ...}", scope);
    ObjectDesc desc = StartDesc(target);
    ReadPlacement(json, desc, scope);
    SceneObject& object = SceneObject::Create(desc);
    if (topLevel != nullptr && parentPath.empty())
    {
        topLevel->push_back(&object);
    }
    Register(path, object);
    if (json.contains("components"))
    {
        CreateComponents(json["components"], object, path);
    }
    if (json.contains("children"))
    {
        ReadScope::Field field(scope, "children");
        const Json& children = json["children"];
        if (!children.is_array())
        {
            scope.Expected("a list of objects", children);
        }
        const BuildTarget inside{.parent = &object.GetTransform()};
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            ReadScope::Field item(scope, i);
            CreateEntry(children[i], inside, path);
        }
    }
    return object;
}

void FileReader::CreateComponents(const Json& list, SceneObject& object, const std::string& path)
{
    ReadScope::Field field(scope, "components");
    if (!list.is_array())
    {
        scope.Expected("a list of components", list);
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        ReadScope::Field item(scope, i);
        const Json& json = list[i];
        CheckObjectKeys(json, {"type", "enabled", "fields"},
                        "a component {\"type\", \"enabled\", \"fields\"}", scope);
        if (!json.contains("type"))
        {
            scope.Expected("a component {\"type\", \"enabled\", \"fields\"}", json);
        }
        // The lambda limits typeField to this one read, so later faults of the component are not
        // placed at "type".
        const std::string type = [&]
        {
            ReadScope::Field typeField(scope, "type");
            return ReadString(json["type"], scope);
        }();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        if (entry == nullptr)
        {
            ReadScope::Owner none(scope, "");
            scope.Fail("unknown component \"" + type + "\"");
        }
        std::unique_ptr<Component> component = entry->make();
        // Set before the component is attached, so the object receives it with its authored flag
        // and not the default one.
        if (json.contains("enabled"))
        {
            ReadScope::Field enabled(scope, "enabled");
            component->SetEnabled(ReadBool(json["enabled"], scope));
        }
        Component& added = object.AddComponent(std::move(component));
        if (json.contains("fields"))
        {
            // Values wait for the second pass because they may name objects not made yet. A
            // component without "fields" is not queued and keeps the values it was made with.
            pending.push_back({&added, entry, &json["fields"], path});
        }
    }
}

SceneObject& FileReader::CreateInstance(const Json& json, const BuildTarget& target,
                                        const std::string& parentPath)
{
    ReadScope::Object at(scope, Join(parentPath, AuthoredName(json, "(template instance)")));
    ReadScope::Owner none(scope, "");
    CheckObjectKeys(
        json, {"template", "name", "layer", "active", "position", "rotation", "scale", "overrides"},
        "a template instance {\"template\", \"name\", \"overrides\", ...}", scope);
    Template source;
    {
        ReadScope::Field field(scope, "template");
        JsonTraits<Template>::Read(json["template"], source, scope);
        if (!source)
        {
            scope.Fail("a template instance needs a template");
        }
        if (templates->contains(source.Path()))
        {
            scope.Fail(Resources::ShownPath(source.Path()) + " contains itself");
        }
    }
    // The instance's name is its own or the template root's; it must be known
    // before the build so the enclosing file can reach the objects by path.
    const std::string name =
        json.contains("name") ? AuthoredName(json, "") : AuthoredName(*source.Root(), "Object");
    const std::string instancePath = Join(parentPath, name);
    ReadScope::Object named(scope, instancePath);

    auto reader = std::make_unique<FileReader>(Resources::ShownPath(source.Path()), templates);
    reader->SetOuter(this, instancePath);
    // An instance at the top of this file is one of its roots, made by the
    // template's reader: that one reports it, even if it fails half-way.
    reader->topLevel = parentPath.empty() ? topLevel : nullptr;
    templates->insert(source.Path());
    SceneObject& root = reader->CreateObject(*source.Root(), target, "");
    templates->erase(source.Path());
    root.SetSourceFile(source.Path());
    // What the instance sets wins over the template root's own values.
    ObjectDesc desc;
    desc.name = name;
    desc.layer = root.Layer();
    desc.active = root.ActiveSelf();
    desc.localPosition = root.GetTransform().LocalPosition();
    desc.localRotation = root.GetTransform().LocalRotation();
    desc.localScale = root.GetTransform().LocalScale();
    ReadPlacement(json, desc, scope);
    root.SetName(desc.name);
    root.SetLayer(desc.layer);
    root.SetActive(desc.active);
    root.GetTransform().SetLocalPosition(desc.localPosition);
    root.GetTransform().SetLocalRotation(desc.localRotation);
    root.GetTransform().SetLocalScale(desc.localScale);
    instances.push_back(std::move(reader));
    if (json.contains("overrides"))
    {
        ReadScope::Field field(scope, "overrides");
        Override(json["overrides"], instancePath);
    }
    return root;
}

// Queues field values that the enclosing file sets on components of a template instance. The
// objects are found through this reader's paths, so the instance must have been built and
// registered before.
void FileReader::Override(const Json& list, const std::string& instancePath)
{
    if (!list.is_array())
    {
        scope.Expected("a list of overrides", list);
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        ReadScope::Field item(scope, i);
        const Json& json = list[i];
        const char* expected = "an override {\"object\", \"component\", \"fields\"}";
        CheckObjectKeys(json, {"object", "component", "fields"}, expected, scope);
        if (!json.contains("component") || !json.contains("fields"))
        {
            scope.Expected(expected, json);
        }
        std::string inside;
        if (json.contains("object"))
        {
            ReadScope::Field object(scope, "object");
            inside = ReadString(json["object"], scope);
        }
        // Without "object" the override is for the instance's root. With instance "Level/Bike" and
        // object "Wheel" it is for "Level/Bike/Wheel".
        const std::string path = inside.empty() ? instancePath : instancePath + "/" + inside;
        SceneObject& object = ResolveObject(path, scope);
        const std::string type = [&]
        {
            ReadScope::Field component(scope, "component");
            return ReadString(json["component"], scope);
        }();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
        Component* target = nullptr;
        // Types are compared by registry entry, and the first component of that type is taken, so
        // a second one of the same type on the object is out of reach. An unregistered type skips
        // the loop and ends in the same fault as a missing component.
        for (std::size_t c = 0; entry != nullptr && c < object.ComponentCount(); ++c)
        {
            if (ComponentRegistry::FindFor(object.GetComponentAt(c)) == entry)
            {
                target = &object.GetComponentAt(c);
                break;
            }
        }
        if (target == nullptr)
        {
            ReadScope::Field component(scope, "component");
            scope.Fail("object \"" + path + "\" has no " + type);
        }
        // Queued in this reader, not the template's, so the values are applied after the
        // template's own, and object references in them are paths of the enclosing file.
        pending.push_back({target, entry, &json["fields"], path});
    }
}

void FileReader::ReadFields()
{
    // Goes down through nested instances first, so the innermost template is read first and the
    // outermost file has the last word on a field that several of them set.
    for (const auto& instance : instances)
    {
        instance->ReadFields();
    }
    // In queue order: when two overrides set the same field of one component, the later one in the
    // file wins.
    for (const Pending& item : pending)
    {
        ReadScope::Object at(scope, item.objectPath);
        ReadScope::Owner owner(scope, "component " + item.entry->name);
        item.entry->description()->Read(item.entry->self(*item.component), *item.fields, scope);
    }
}

SceneObject& FileReader::ResolveObject(std::string_view path, ReadScope& at)
{
    const auto found = paths.find(path);
    if (found == paths.end())
    {
        // Reported through the caller's scope, so the message points at the place that made the
        // reference. Fail must not return, as found is dereferenced below.
        at.Fail("no object \"" + std::string(path) + "\" in this file");
    }
    return *found->second;
}

struct SceneIndex
{
    std::uint64_t generation = 0;
    std::vector<std::string> files;  // every .scene under the assets directory, path order
};

const std::vector<std::string>& SceneFilesUnderRoot()
{
    // Lives across calls and is refilled when the Resources generation changes. A scene file added
    // in between is not found by name until then.
    static SceneIndex index;
    if (index.generation != Resources::Generation())
    {
        index.generation = Resources::Generation();
        index.files.clear();
        // With an error code the walk does not throw: a missing folder gives an empty list, and an
        // error on the way ends the walk with the files found so far.
        std::error_code failure;
        const std::filesystem::path root = Resources::Root();
        for (auto it = std::filesystem::recursive_directory_iterator(root, failure);
             !failure && it != std::filesystem::recursive_directory_iterator();
             it.increment(failure))
        {
            if (it->path().extension() == SceneFiles::EXTENSION)
            {
                // Stored relative to the assets directory with forward slashes, the form Resolve
                // returns.
                index.files.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
        // Directory order is unspecified; sorting makes it predictable which file wins when two
        // share a name.
        std::sort(index.files.begin(), index.files.end());
    }
    return index.files;
}

// "scenes/Main" and "Main.scene" count as paths, "Main" as a name. The length test comes first
// because the subtraction would wrap around for a request shorter than the extension.
bool LooksLikePath(std::string_view request)
{
    return request.find('/') != std::string_view::npos ||
           (request.size() >= SceneFiles::EXTENSION.size() &&
            request.substr(request.size() - SceneFiles::EXTENSION.size()) == SceneFiles::EXTENSION);
}

}  // namespace

std::string SceneFiles::Resolve(std::string_view nameOrPath)
{
    if (LooksLikePath(nameOrPath))
    {
        // A path is tidied but not looked up, so "scenes/../Main.scene" gives "Main.scene" whether
        // or not the file exists; a missing one shows up when BuildScene reads it.
        return std::filesystem::path(nameOrPath).lexically_normal().generic_string();
    }
    for (const std::string& file : SceneFilesUnderRoot())
    {
        // Compares the file name without folder or extension. The first in path order wins:
        // "levels/Main.scene" comes before "scenes/Main.scene".
        if (std::filesystem::path(file).stem() == nameOrPath)
        {
            return file;
        }
    }
    return {};
}

void SceneFiles::Install(SceneManager& scenes)
{
    scenes.SetResolver(
        [](std::string_view nameOrPath) -> std::optional<SceneBuilder>
        {
            const std::string path = Resolve(nameOrPath);
            if (path.empty())
            {
                // A name that no file has: the fault names where it was
                // looked for, as a file's own fault names the file.
                return SceneBuilder(
                    [name = std::string(nameOrPath)](Scene&, std::string& error)
                    {
                        error = "no file \"" + name + std::string(EXTENSION) + "\" under " +
                                Resources::ShownPath("");
                        return false;
                    });
            }
            return SceneBuilder(
                [path](Scene& into, std::string& error)
                {
                    into.SetPath(path);
                    std::vector<SceneObject*> roots;
                    return BuildScene(path, BuildTarget{.scene = &into}, roots, error);
                });
        });
}

bool SceneFiles::BuildScene(std::string_view path, const BuildTarget& target,
                            std::vector<SceneObject*>& roots, std::string& error)
{
    const std::string shown = Resources::ShownPath(path);
    std::optional<Json> json = ReadJsonFile(Resources::Root() / path, shown, error);
    if (!json)
    {
        return false;
    }
    std::set<std::string> templates;
    FileReader reader(shown, &templates);
    reader.topLevel = &roots;
    try
    {
        CheckObjectKeys(*json, {"objects"}, "a scene {\"objects\": [...]}", reader.scope);
        if (json->contains("objects"))
        {
            ReadScope::Field field(reader.scope, "objects");
            const Json& objects = (*json)["objects"];
            if (!objects.is_array())
            {
                reader.scope.Expected("a list of objects", objects);
            }
            for (std::size_t i = 0; i < objects.size(); ++i)
            {
                ReadScope::Field item(reader.scope, i);
                reader.CreateEntry(objects[i], target, "");
            }
        }
        reader.ReadFields();
    }
    catch (const DataError& fault)
    {
        error = fault.what();
        return false;
    }
    return true;
}

SceneObject* SceneFiles::BuildTemplate(const Template& source, const BuildTarget& target,
                                       std::string& error)
{
    if (!source)
    {
        error = "no template to build";
        return nullptr;
    }
    std::set<std::string> templates{source.Path()};
    FileReader reader(Resources::ShownPath(source.Path()), &templates);
    std::vector<SceneObject*> roots;
    reader.topLevel = &roots;
    BuildTarget held = target;
    held.deferLifecycle = true;
    try
    {
        reader.CreateObject(*source.Root(), held, "");
        reader.ReadFields();
    }
    catch (const DataError& fault)
    {
        error = fault.what();
        // Held back, nothing made was awakened: it goes without a callback.
        for (SceneObject* made : roots)
        {
            Destroy(*made);
        }
        return nullptr;
    }
    SceneObject* root = roots.front();
    root->SetSourceFile(source.Path());
    return root;
}

}  // namespace ks
