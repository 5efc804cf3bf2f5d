// Interface: canvases scaled from a 1080x1920 portrait reference, rectangle
// transforms, images with fills, text labels, groups with an opacity,
// buttons, and composite text formatting. docs/interface.md is the guide.
#pragma once

#include "platform/interface/button.h"
#include "platform/interface/canvas.h"
#include "platform/interface/canvas_group.h"
#include "platform/interface/image.h"
#include "platform/interface/interface_system.h"
#include "platform/interface/rect_transform.h"
#include "platform/interface/text.h"
#include "platform/interface/text_format.h"
