// A root canvas for interface tests: an object "Canvas" with a Canvas and
// its RectTransform, the screen-sized parent that interface elements are
// laid out in.
//
//     ks::SceneObject& canvas = ks::testing::CreateRootCanvas();
//     ks::SceneObject::Create({.name = "Bar", .parent = &canvas.GetTransform()});
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/interface/canvas.h"
#include "platform/interface/rect_transform.h"

namespace ks::testing
{

inline SceneObject& CreateRootCanvas()
{
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    return canvas;
}

}  // namespace ks::testing
