// Components the scene-data tests build scenes from. They note what they see
// in a shared journal, so a test can check what ran, in which order, and
// what each one found when it woke.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/event_list.h"
#include "platform/engine/resources.h"

namespace ks::testing
{

std::vector<std::string>& Journal();

// A settings asset type for components to refer to ("ProbeTuning").
struct ProbeTuning
{
    float Gain = 1.0f;
};

void Describe(Fields<ProbeTuning>& f);

// Registered as "Probe": fields of most kinds, references and an event list.
class Probe : public Component
{
public:
    int count = 0;
    float speed = 1.0f;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<SceneObject> other;
    Ref<Transform> anchor;
    Ref<Probe> partner;
    std::vector<Ref<Probe>> team;
    EventList onPoke;
    AssetRef<ProbeTuning> tuning;

    void Poke() { Journal().push_back(GetObject().Name() + ".Poke"); }
    void Say(std::string text) { Journal().push_back(GetObject().Name() + ".Say " + text); }
    void Vanish() { Destroy(*this); }

protected:
    void Awake() override;
};

void Describe(Fields<Probe>& f);

// Registered as "Marker": no fields at all.
class Marker : public Component
{
};

// Never registered: cannot be named in a file or copied.
class Unlisted : public Component
{
};

}  // namespace ks::testing
