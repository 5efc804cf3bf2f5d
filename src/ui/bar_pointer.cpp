/*
 * Moves a marker along a bar's fill and prints the percentage: Start caches the parent's width and
 * the label's format, and Update combines both with the current fill.
 */
#include "ui/bar_pointer.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/interface/rect_transform.h"
#include "platform/interface/text_format.h"

namespace UI
{

void BarPointer::Start()
{
    const ks::Transform* parent = GetTransform().Parent();
    const auto* parentRect =
        parent != nullptr ? parent->GetObject().GetComponent<ks::RectTransform>() : nullptr;
    // Without a parent rectangle the width stays 0, which holds the marker at anchored x 0.
    if (parentRect != nullptr)
    {
        width = parentRect->Width();
    }
    if (value)
    {
        // Saved before Update first overwrites the text; after that the placeholder is gone from
        // the label.
        defaultText = value->text;
    }
}

void BarPointer::Update()
{
    if (!source)
    {
        return;
    }
    const float fill = source->FillAmount();
    if (auto* rect = GetComponent<ks::RectTransform>())
    {
        // With a width of 200, a fill of 0.25 gives x = 50; y is left alone.
        rect->anchoredPosition.x = fill * width;
    }
    if (value)
    {
        // Whole percents, rounded down: a bar just short of full shows 99.
        const auto percent = static_cast<int>(std::floor(fill * 100.0f));
        value->text = ks::Format(defaultText, percent);
    }
}

void Describe(ks::Fields<BarPointer>& f)
{
    f.Field("source", &BarPointer::source);
    f.Field("value", &BarPointer::value);
}

namespace
{
const ks::ComponentType<BarPointer> BAR_POINTER_COMPONENT("BarPointer");
}

}  // namespace UI
