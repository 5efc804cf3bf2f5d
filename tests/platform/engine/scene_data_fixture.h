// A fresh engine whose resources are a throwaway assets folder, for the
// tests that build scenes and templates from files written in code. The
// journal of the scene-data test components starts empty.
//
//     class TemplateTest : public ks::testing::SceneDataFixture {};
//     TEST_F(TemplateTest, Loads)
//     {
//         assets.Write("templates/Guard.template", R"({"name": "Guard"})");
//         ...
//     }
#pragma once

#include "support/asset_folder.h"
#include "support/engine_fixture.h"

namespace ks::testing
{

class SceneDataFixture : public EngineFixture
{
protected:
    void SetUp() override;

    AssetFolder assets;
};

}  // namespace ks::testing
