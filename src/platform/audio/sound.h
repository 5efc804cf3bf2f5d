// Sound: a `.sound` asset rendered to samples, ready for the mixer. It is
// made by SoundFiles (sound_files.h) and shared by everything that plays it;
// SoundRef is how a settings asset or a component names one.
//
//     std::string error;
//     std::shared_ptr<const ks::Sound> bell = ks::SoundFiles::Load("sounds/bell.sound", &error);
//     if (bell) { ks::PlaySound(*bell, {.position = bike.Position()}); }
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_desc.h"

namespace ks
{

struct Sound
{
    // The path inside the assets folder, as logs and the null backend show it.
    std::string path;
    SoundDesc desc;
    int sampleRate = 0;
    // Mono, -1..1, exactly desc.length seconds.
    std::vector<float> samples;
    // Different for every sound made in the run, so the mixer's table of
    // uploaded buffers is never fooled by a reused address.
    std::uint64_t serial = 0;

    float Length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

class SoundFiles
{
public:
    // By path inside the assets folder ("sounds/bell.sound"); kept until the
    // assets folder changes. A file that cannot be read, does not parse or
    // holds a fault gives null and one message naming the file and field.
    static std::shared_ptr<const Sound> Load(std::string_view path, std::string* error = nullptr);
    // Renders a description already in hand (tests, tools).
    static std::shared_ptr<const Sound> Make(std::string path, const SoundDesc& desc);

    static constexpr std::string_view EXTENSION = ".sound";
};

// A sound named by its path inside the assets folder ("sounds/bell.sound"),
// or null. Reading the field loads the sound; a missing or broken file is a
// fault of the referring file.
class SoundRef
{
public:
    SoundRef() = default;
    explicit SoundRef(std::shared_ptr<const Sound> loaded) : sound(std::move(loaded)) {}

    const Sound* Get() const { return sound.get(); }
    explicit operator bool() const { return sound != nullptr; }
    const Sound& operator*() const { return *sound; }
    const Sound* operator->() const { return sound.get(); }

    friend bool operator==(const SoundRef& a, const SoundRef& b) { return a.sound == b.sound; }

private:
    std::shared_ptr<const Sound> sound;
};

template <>
struct JsonTraits<SoundRef>
{
    static void Read(const Json& json, SoundRef& out, ReadScope& scope);
};

}  // namespace ks
