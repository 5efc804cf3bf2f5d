// The tween manager of an engine: made the first time it is asked for,
// advanced in the engine's tween step (frame step 7, after async
// continuations and routines, before LateUpdate), and gone with the engine.
//
//     ks::Engine engine;
//     ks::Tweens().KillTweensOf(&bicycle);   // the current engine's tweens
//
// Everything in transform_tweens.h makes its tweens here.
#pragma once

#include "platform/tween/tween_manager.h"

namespace ks
{

class Component;
class Engine;
class SceneObject;

// The tween manager of Engine::Current(); there must be a current engine.
TweenManager& Tweens();
TweenManager& TweensOf(Engine& engine);

// Binds a tween to an object (or a component's object): its identity for
// KillTweensOf / RestartTweensOf, alive while the object (component) lives.
TweenTarget TargetOf(const SceneObject& object);
TweenTarget TargetOf(const Component& component);

}  // namespace ks
