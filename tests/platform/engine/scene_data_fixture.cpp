/*
 * Clears the journal, which outlives each test, and points Resources at assets.
 */
#include "scene_data_fixture.h"

#include "platform/engine/resources.h"
#include "platform/engine/scene_test_components.h"

namespace ks::testing
{

void SceneDataFixture::SetUp()
{
    Journal().clear();
    Resources::SetRoot(assets.Path());
}

}  // namespace ks::testing
