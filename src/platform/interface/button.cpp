/*
 * Plays the shared tap sound and runs the click list, provided the button is interactable and
 * active at the moment of the click.
 */
#include "platform/interface/button.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/component_registry.h"

namespace ks
{

namespace
{

// A local static is built on first use, so it is ready whenever SetClickSound or Click first asks.
SoundRef& ClickSound()
{
    static SoundRef sound;
    return sound;
}

}  // namespace

void Button::Click()
{
    if (interactable && IsActiveAndEnabled())
    {
        PlaySound(ClickSound());
        onClick.Invoke();
    }
}

void Button::SetClickSound(SoundRef sound) { ClickSound() = std::move(sound); }

void Describe(Fields<Button>& f)
{
    f.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Operation("Click", &Button::Click);
}

static const ComponentType<Button> BUTTON_COMPONENT("Button");

}  // namespace ks
