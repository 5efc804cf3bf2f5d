// LevelData: one level of the catalogue (LevelsSettings), as authored: the
// three scenes the level is made of, loaded next to the shared "Main".
//
//     engine.Scenes().LoadSceneAsync(level.Location.ScenePath(), ks::LoadMode::Additive);
#pragma once

#include <string>

#include "platform/engine/field.h"
#include "platform/scene_reference.h"

struct LevelData
{
    ks::SceneReference Scene;       // the level's main scene
    ks::SceneReference ThiefScene;  // its thief-stage scene
    ks::SceneReference Location;    // its location scene; made active once loaded
    int Score = 0;                  // authored with the level; the game does not read it

    // The same fixed text for every level: "Assets/Location_1".
    std::string GetLocationPath() const { return "Assets/Location_1"; }
};

inline void Describe(ks::Fields<LevelData>& f)
{
    f.Field("Scene", &LevelData::Scene);
    f.Field("ThiefScene", &LevelData::ThiefScene);
    f.Field("Location", &LevelData::Location);
    f.Field("Score", &LevelData::Score);
}
