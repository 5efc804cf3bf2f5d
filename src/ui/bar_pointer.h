// BarPointer: a marker that rides along a bar's fill. Every frame it moves to
// the fill's end (the fill times its parent's width, in anchored x) and
// prints the fill as a whole percentage into its label, whose scene text is
// the format: "{0}%" shows "50%" at half fill.
//
// The parent must be an interface rectangle spanning the bar, and the label
// must contain the placeholder {0}. The width and the format are read once,
// before the first frame; later changes to either are not seen.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/ref.h"
#include "platform/interface/image.h"
#include "platform/interface/text.h"

namespace UI
{

class BarPointer : public ks::Component
{
public:
    ks::Ref<ks::Image> source;  // the bar image whose fill is followed
    ks::Ref<ks::Text> value;    // shows the percentage

protected:
    void Start() override;
    void Update() override;

private:
    float width = 0.0f;
    std::string defaultText;
};

void Describe(ks::Fields<BarPointer>& f);

}  // namespace UI
