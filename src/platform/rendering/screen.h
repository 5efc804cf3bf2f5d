// Screen: the size in pixels of what the game draws into. The app sets it
// from the window's drawable size every frame; headless runs keep the
// portrait default. Cameras and canvases read it.
//
//     glm::vec2 centre = ks::Screen::Size() * 0.5f;
#pragma once

#include <glm/vec2.hpp>

namespace ks::Screen
{

inline constexpr glm::ivec2 DEFAULT_SIZE{540, 960};

glm::ivec2 Size();
int Width();
int Height();
// Sizes below one pixel are taken as one.
void SetSize(glm::ivec2 size);

}  // namespace ks::Screen
