// Audio: sounds made by the synthesiser from `.sound` files, played by the
// mixer at places in the world, heard from the main camera, in volume
// groups for effects and music, paused with the game. The desktop plays
// through OpenAL Soft, the browser through emscripten's OpenAL, headless
// runs through the null backend.
// docs/audio.md is the guide.
#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_desc.h"
#include "platform/audio/synthesiser.h"
#include "platform/audio/wav_file.h"
