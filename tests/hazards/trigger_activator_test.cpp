/*
 * A template authored as text wires an activator to operations on two gate components, and the
 * test checks that activating it calls them with their arguments in list order. Each call is
 * written to a journal shared by the whole file, so order across objects can be compared as one
 * list.
 */
#include "hazards/trigger_activator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/template.h"
#include "trap_fixture.h"

namespace
{

using traps_testing::TrapFixture;

// What the gates were asked, in order.
std::vector<std::string> journal;

// A component whose operation the activator's list calls from data.
class Gate : public ks::Component
{
public:
    void Open(std::string who) { journal.push_back(GetObject().Name() + ":" + who); }
};

void Describe(ks::Fields<Gate>& f)
{
    f.Operation("Open", &Gate::Open);
}

// Registers the gate under the name the template's JSON uses; without it the template could not
// refer to the type.
const ks::ComponentType<Gate> GATE_COMPONENT("TriggerActivatorTestGate");

class TriggerActivatorTest : public TrapFixture
{
};

TEST_F(TriggerActivatorTest, ActivateRunsTheAuthoredListInOrderEveryTime)
{
    assets.Write("templates/Gates.template", R"({"name": "Gates",
      "components": [{"type": "TriggerActivator", "fields": {"Activated": [
        {"target": "Gates/East", "component": "TriggerActivatorTestGate", "operation": "Open", "argument": "first"},
        {"target": "Gates", "component": "TriggerActivatorTestGate", "operation": "Open", "argument": "second"}]}},
        {"type": "TriggerActivatorTestGate"}],
      "children": [{"name": "East", "components": [{"type": "TriggerActivatorTestGate"}]}]})");
    ks::SceneObject& root = Make("templates/Gates.template");
    auto* activator = root.GetComponent<TriggerActivator>();
    ASSERT_NE(activator, nullptr);

    // The journal is global and outlives a test, so it is emptied first.
    journal.clear();
    // A listener added from code runs after the authored entries, on both activations.
    activator->Activated.Add([] { journal.push_back("code"); });
    activator->Activate();
    activator->Activate();
    EXPECT_EQ(journal, (std::vector<std::string>{"East:first", "Gates:second", "code", "East:first",
                                                 "Gates:second", "code"}));
}

}  // namespace
