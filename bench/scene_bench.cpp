// Scene loading: a 1,000-object scene file read, built and awakened through
// the scene manager, replacing the previous copy of itself, as a restart
// does; and the build alone (parse, objects, components, fields and
// references), with the lifecycle held back and the result discarded; and
// the JSON parse by itself.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_file.h"

namespace
{

class Crate : public ks::Component
{
public:
    float mass = 1.0f;
    glm::vec3 size{1.0f};
    std::string label;
    ks::Ref<Crate> neighbour;
};

void Describe(ks::Fields<Crate>& f)
{
    f.Field("mass", &Crate::mass);
    f.Field("size", &Crate::size);
    f.Field("label", &Crate::label);
    f.Field("neighbour", &Crate::neighbour);
}

const ks::ComponentType<Crate> CRATE_COMPONENT("BenchCrate");

// 100 roots of 10 objects each (a root and nine children), every object with
// one component of four fields, one of them a reference to its sibling.
std::string ThousandObjects()
{
    std::string text = R"({"objects": [)";
    for (int root = 0; root < 100; ++root)
    {
        const std::string rootName = "Stack " + std::to_string(root);
        text += root == 0 ? "" : ",";
        text +=
            R"({"name": ")" + rootName + R"(", "position": [)" + std::to_string(root) +
            R"(, 0, 0], "components": [{"type": "BenchCrate", "fields": {"mass": 2}}], "children": [)";
        for (int child = 0; child < 9; ++child)
        {
            const int next = (child + 1) % 9;
            text += child == 0 ? "" : ",";
            text += R"({"name": "Crate )" + std::to_string(child) + R"(", "position": [0, )" +
                    std::to_string(child) + R"(, 0], "rotation": [0, 45, 0], "components": [
                {"type": "BenchCrate", "fields": {"mass": 1.5, "size": [1, 1, 1], "label": "box",
                 "neighbour": ")" +
                    rootName + "/Crate " + std::to_string(next) + R"("}}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

class Fixture
{
public:
    Fixture()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ks-scene-bench-XXXXXX").string();
        parent = mkdtemp(pattern.data());
        std::filesystem::create_directories(parent / "assets/scenes");
        std::ofstream(parent / "assets/scenes/Big.scene") << ThousandObjects();
        ks::Resources::SetRoot(parent / "assets");
    }
    ~Fixture() { std::filesystem::remove_all(parent); }

private:
    std::filesystem::path parent;
};

void LoadThousandObjectScene(benchmark::State& state)
{
    Fixture fixture;
    ks::Engine engine;
    ks::SceneFiles::Install(engine.Scenes());
    for (auto _ : state)
    {
        ks::SceneLoad load = engine.Scenes().LoadSceneAsync("scenes/Big.scene");
        engine.Step();
        engine.Step();
        if (!load.Succeeded())
        {
            state.SkipWithError(load.Error().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BuildThousandObjectScene(benchmark::State& state)
{
    Fixture fixture;
    ks::Engine engine;
    ks::Scene& scratch = engine.Scenes().CreateScene("Scratch");
    for (auto _ : state)
    {
        std::vector<ks::SceneObject*> roots;
        std::string error;
        if (!ks::SceneFiles::BuildScene("scenes/Big.scene",
                                        {.scene = &scratch, .deferLifecycle = true}, roots, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        for (ks::SceneObject* root : roots)
        {
            ks::Destroy(*root);
        }
        engine.FlushDestruction();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// The JSON parse alone, for how much of a build it is.
void ParseThousandObjectScene(benchmark::State& state)
{
    const std::string text = ThousandObjects();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ks::Json::parse(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(ParseThousandObjectScene)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadThousandObjectScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildThousandObjectScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
