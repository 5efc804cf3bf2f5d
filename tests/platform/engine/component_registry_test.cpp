/*
 * Looks up component types that were registered before the tests run. An entry can be found by
 * name, by type or from a live component, and leads to a factory and a description of fields and
 * operations.
 */
#include "platform/engine/component_registry.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_test_components.h"

namespace ks::testing
{
namespace
{

TEST(ComponentRegistry, FindsEntriesByNameAndByTypeAndMakesComponents)
{
    const ComponentRegistry::Entry* probe = ComponentRegistry::Find("Probe");
    ASSERT_NE(probe, nullptr);
    // Compares addresses: lookups by name and by type must reach one shared entry.
    EXPECT_EQ(ComponentRegistry::Find(typeid(Probe)), probe);
    EXPECT_EQ(ComponentRegistry::Find("probe"), nullptr) << "names are exact";
    EXPECT_EQ(ComponentRegistry::Find(typeid(Unlisted)), nullptr);

    const std::unique_ptr<Component> made = probe->make();
    ASSERT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    EXPECT_EQ(ComponentRegistry::FindFor(*made), probe);
    EXPECT_NE(probe->description()->FindField("partner"), nullptr);
    EXPECT_NE(probe->description()->FindOperation("Poke"), nullptr);
    EXPECT_TRUE(ComponentRegistry::Find("Marker")->description()->FieldList().empty());
}

TEST(ComponentRegistryDeathTest, ASecondRegistrationOfANameStopsTheProgram)
{
    // The death test runs this statement in a child process, so this process and its registry
    // carry on unchanged.
    EXPECT_DEATH(ComponentType<Marker>("Probe"), "component type \"Probe\" registered twice");
}

}  // namespace
}  // namespace ks::testing
