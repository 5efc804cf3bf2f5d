// Bar: a progress value from 0 to 1 shown as the fill of an image (the
// stealing countdown, the runner stage's track progress).
//
//     bar.Refresh(stealProgress / stealTime);   // clamped to 0..1
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/image.h"

namespace UI
{

class Bar : public ks::Component
{
public:
    // The image whose fill shows the progress (scene-set).
    ks::Ref<ks::Image> target;

    void Refresh(float progress);
};

void Describe(ks::Fields<Bar>& f);

}  // namespace UI
