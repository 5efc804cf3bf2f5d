// Where a run's sound goes: recorded to a WAV file when --record-audio asks
// (headless or in a window, through OpenAL's loopback device; the desktop's
// only), the default audio device when playing in a window or a page,
// nowhere when headless. A machine or browser without an audio device plays
// on silently after one log line.
#pragma once

#include <memory>
#include <string>

#include "app/session/command_line.h"
#include "platform/audio/audio_backend.h"

namespace app
{

// Null only when a recording was asked for and cannot be made; error says why.
std::unique_ptr<ks::AudioBackend> OpenAudioOutput(const Options& options, bool window,
                                                  std::string& error);

}  // namespace app
