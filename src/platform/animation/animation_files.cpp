/*
 * Reads clip and controller JSON into plain file structs, then builds the shared, immutable
 * objects that figures play. A load goes through LoadCached, which parses the file, calls the
 * matching reader and keeps the result by path. Reading a controller loads its clips through that
 * same route, so controllers naming one clip share it. Faults travel as DataError exceptions
 * carrying the place held by the ReadScope, and LoadCached turns them into a null result and a
 * message. The nested ReadScope::Field objects build up that place and take effect for as long as
 * they are in scope.
 */
#include "platform/animation/animation_files.h"

#include <array>
#include <map>
#include <optional>

#include "platform/engine/field.h"
#include "platform/engine/json_file.h"
#include "platform/engine/resources.h"

namespace ks
{

enum class KeyInterpolation
{
    Smooth,
    Linear,
    Step,
};

// The unnamed argument serves only to pick the overload by enum type. The strings are the
// spellings used in the files, so changing one breaks existing assets.
constexpr auto EnumNames(KeyInterpolation)
{
    return std::array{EnumName<KeyInterpolation>{"Smooth", KeyInterpolation::Smooth},
                      EnumName<KeyInterpolation>{"Linear", KeyInterpolation::Linear},
                      EnumName<KeyInterpolation>{"Step", KeyInterpolation::Step}};
}

constexpr auto EnumNames(ClipChannel)
{
    return std::array{EnumName<ClipChannel>{"position", ClipChannel::Position},
                      EnumName<ClipChannel>{"eulerAngles", ClipChannel::EulerAngles},
                      EnumName<ClipChannel>{"rotation", ClipChannel::Rotation},
                      EnumName<ClipChannel>{"scale", ClipChannel::Scale}};
}

namespace
{

// The value of a key stays raw JSON until the track's channel says how to
// read it.
struct KeyFile
{
    float time = 0.0f;
    Json value;
};

struct TrackFile
{
    std::string path;
    ClipChannel channel = ClipChannel::Position;
    // A rotation track takes from this only whether it is Step; Smooth and Linear give it the same
    // keys.
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<KeyFile> keys;
};

struct ClipFile
{
    std::string name;
    bool looping = false;
    // Optional so that a length left out can be told from an authored 0, which ReadAnimationClip
    // refuses.
    std::optional<float> length;
    std::vector<TrackFile> tracks;
};

struct ConditionFile
{
    std::string parameter;
    // A condition that names just its parameter therefore asks for it to be true.
    bool value = true;
};

struct ParameterFile
{
    std::string name;
    bool defaultValue = false;
};

struct StateFile
{
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

struct TransitionFile
{
    std::string from;
    std::string to;
    std::vector<ConditionFile> conditions;
    bool atEnd = false;
    float blendTime = 0.15f;
};

struct ControllerFile
{
    std::string name;
    std::string defaultState;
    float playBlendTime = 0.15f;
    std::vector<ParameterFile> parameters;
    std::vector<StateFile> states;
    std::vector<TransitionFile> transitions;
};

void Describe(Fields<TrackFile>& f)
{
    f.Field("path", &TrackFile::path);
    f.Field("channel", &TrackFile::channel);
    f.Field("interpolation", &TrackFile::interpolation);
    f.Field("keys", &TrackFile::keys);
}

void Describe(Fields<ClipFile>& f)
{
    f.Field("name", &ClipFile::name);
    f.Field("looping", &ClipFile::looping);
    f.Field("length", &ClipFile::length);
    f.Field("tracks", &ClipFile::tracks);
}

void Describe(Fields<ConditionFile>& f)
{
    f.Field("parameter", &ConditionFile::parameter);
    f.Field("value", &ConditionFile::value);
}

void Describe(Fields<ParameterFile>& f)
{
    f.Field("name", &ParameterFile::name);
    // The JSON key is "default", a reserved word in C++, hence the different member name.
    f.Field("default", &ParameterFile::defaultValue);
}

void Describe(Fields<StateFile>& f)
{
    f.Field("name", &StateFile::name);
    f.Field("clip", &StateFile::clip);
    // The bounds include 0 but no negative speed.
    f.Field("speed", &StateFile::speed, {.min = 0.0, .max = 100.0});
}

void Describe(Fields<TransitionFile>& f)
{
    f.Field("from", &TransitionFile::from);
    f.Field("to", &TransitionFile::to);
    f.Field("conditions", &TransitionFile::conditions);
    f.Field("atEnd", &TransitionFile::atEnd);
    f.Field("blendTime", &TransitionFile::blendTime, {.min = 0.0, .max = 60.0});
}

void Describe(Fields<ControllerFile>& f)
{
    f.Field("name", &ControllerFile::name);
    f.Field("defaultState", &ControllerFile::defaultState);
    f.Field("playBlendTime", &ControllerFile::playBlendTime, {.min = 0.0, .max = 60.0});
    f.Field("parameters", &ControllerFile::parameters);
    f.Field("states", &ControllerFile::states);
    f.Field("transitions", &ControllerFile::transitions);
}

}  // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in the namespace
// of its template.
template <>
struct JsonTraits<KeyFile>
{
    // [time, value] or {"time": .., "value": ..}.
    static void Read(const Json& json, KeyFile& out, ReadScope& scope)
    {
        // An array of any other size, such as [0, 1, 2], falls through to the last line and is
        // refused there.
        if (json.is_array() && json.size() == 2)
        {
            ReadScope::Field time(scope, std::size_t{0});
            ReadJson(json[0], out.time, scope);
            // Copied unread; BuildTrack converts it once the channel is known, to a vector or to a
            // rotation.
            out.value = json[1];
            return;
        }
        if (json.is_object())
        {
            CheckObjectKeys(json, {"time", "value"}, "a key {\"time\", \"value\"}", scope);
            if (!json.contains("time") || !json.contains("value"))
            {
                scope.Fail("a key needs both \"time\" and \"value\"");
            }
            ReadScope::Field time(scope, "time");
            ReadJson(json["time"], out.time, scope);
            out.value = json["value"];
            return;
        }
        scope.Expected("a key [time, value]", json);
    }
};

namespace
{

// The slope of the curve through the neighbours of key i. A looping clip
// whose first and last keys sit at its ends treats them as one key, so the
// motion flows through the loop point.
float SmoothSlope(const std::vector<std::pair<float, float>>& keys, std::size_t i, bool wrap,
                  float length)
{
    const std::size_t n = keys.size();
    if (n < 2)
    {
        return 0.0f;
    }
    if (i > 0 && i + 1 < n)
    {
        // An inner key ignores its own value: with neighbours (0, 0) and (0.5, 2) the slope is 2 /
        // 0.5 = 4. Neighbours at the same time would divide by zero, so they give a flat slope.
        const float span = keys[i + 1].first - keys[i - 1].first;
        return span > 0.0f ? (keys[i + 1].second - keys[i - 1].second) / span : 0.0f;
    }
    // End keys are flat unless the clip wraps. With two keys that count as one, no neighbours
    // remain to take a slope from.
    if (!wrap || n < 3)
    {
        return 0.0f;
    }
    // The first and last keys share this result, so the slope does not jump at the loop. For keys
    // (0, 0), (0.25, 1), (0.75, -1), (1, 0) and length 1, the span is 0.25 + 0.25 = 0.5 and the
    // slope is (1 - -1) / 0.5 = 4.
    const float span = (keys[1].first - keys[0].first) + (length - keys[n - 2].first);
    return span > 0.0f ? (keys[1].second - keys[n - 2].second) / span : 0.0f;
}

// Makes one curve for one axis. The interpolation is expressed purely through the tangents of the
// keys; times and values pass through unchanged. Only Smooth uses wrap and length.
AnimationCurve BuildCurve(const std::vector<std::pair<float, float>>& keys,
                          KeyInterpolation interpolation, bool wrap, float length)
{
    std::vector<Keyframe> frames;
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Keyframe frame{.time = keys[i].first, .value = keys[i].second};
        switch (interpolation)
        {
            case KeyInterpolation::Step:
                // Infinite tangents mark a stepped key, which has no finite slope toward its
                // neighbour.
                frame.inTangent = std::numeric_limits<float>::infinity();
                frame.outTangent = std::numeric_limits<float>::infinity();
                break;
            case KeyInterpolation::Linear:
            {
                auto slope = [&](std::size_t a, std::size_t b)
                {
                    const float span = keys[b].first - keys[a].first;
                    return span > 0.0f ? (keys[b].second - keys[a].second) / span : 0.0f;
                };
                // Each side takes the slope of its own segment, so the two tangents differ at a
                // corner. For (0, 0), (1, 2), (2, 2) the middle key gets 2 coming in and 0 going
                // out. The outer sides of the end keys have no segment and stay flat.
                frame.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
                frame.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
                break;
            }
            case KeyInterpolation::Smooth:
                frame.inTangent = frame.outTangent = SmoothSlope(keys, i, wrap, length);
                break;
        }
        frames.push_back(frame);
    }
    return AnimationCurve(std::move(frames));
}

// Checks the keys and converts them in one pass. Vector channels are split into three lists, one
// per axis, and become curves after the loop, since the slopes need the neighbouring keys and the
// last time. Rotation keys are stored directly and leave the curves empty.
ClipTrack BuildTrack(const TrackFile& file, bool looping, std::optional<float> length,
                     ReadScope& scope)
{
    ClipTrack track{.path = file.path, .channel = file.channel};
    std::array<std::vector<std::pair<float, float>>, 3> axes;
    float lastTime = 0.0f;
    for (std::size_t i = 0; i < file.keys.size(); ++i)
    {
        ReadScope::Field keys(scope, "keys");
        ReadScope::Field item(scope, i);
        const KeyFile& key = file.keys[i];
        // Equal times pass this test, which is why the slope code guards against a span of zero.
        // The first key has nothing before it to compare with.
        if (i > 0 && key.time < lastTime)
        {
            scope.Fail("keys must be in time order");
        }
        lastTime = key.time;
        ReadScope::Field value(scope, std::size_t{1});
        if (file.channel == ClipChannel::Rotation)
        {
            track.rotationKeys.push_back({.time = key.time,
                                          .value = ReadRotation(key.value, scope),
                                          .step = file.interpolation == KeyInterpolation::Step});
            continue;
        }
        glm::vec3 v{0.0f};
        ReadJson(key.value, v, scope);
        for (int axis = 0; axis < 3; ++axis)
        {
            axes[static_cast<std::size_t>(axis)].emplace_back(key.time, v[axis]);
        }
    }
    if (file.keys.empty())
    {
        // The code below calls front() on the keys, so it relies on Fail throwing here for an
        // empty track.
        ReadScope::Field keys(scope, "keys");
        scope.Fail("a track needs at least one key");
    }
    if (file.channel != ClipChannel::Rotation)
    {
        // Without an authored length the track's own last key sets the span, and the end test on
        // the next line then holds.
        const float span = length.value_or(lastTime);
        // Smooth slopes flow through the loop point only if keys sit at both ends. With length 1
        // and a last key at 0.8, the clip still loops but its end keys stay flat.
        const bool wrap = looping && file.keys.front().time <= 0.0f && lastTime >= span;
        for (std::size_t axis = 0; axis < 3; ++axis)
        {
            track.curves[axis] = BuildCurve(axes[axis], file.interpolation, wrap, span);
        }
    }
    return track;
}

// One map per asset type, created on first use. The transparent std::less<> lets a string_view be
// looked up without building a string.
template <class T>
std::map<std::string, std::shared_ptr<const T>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> cache;
    return cache;
}

// Files are kept while the assets folder stays the same; a new root (tests
// point it at fixture folders) forgets them, as it does settings assets.
void ForgetOnNewRoot()
{
    static std::uint64_t seen = 0;
    if (seen != Resources::Generation())
    {
        seen = Resources::Generation();
        // This drops just the cache's share; a figure that still holds a clip or controller keeps
        // it alive. Both maps go together because controllers refer to clips from the same root.
        Cache<AnimationClip>().clear();
        Cache<AnimatorController>().clear();
    }
}

// Returns the kept object or reads, converts and stores a new one. The key is the path as given,
// so two spellings of one file would be loaded separately. The error string is written only on
// failure and is left alone on success.
template <class T, class Reader>
std::shared_ptr<const T> LoadCached(std::string_view path, std::string* error, Reader&& read)
{
    // Must come before the lookup, or an object from the previous root could be returned.
    ForgetOnNewRoot();
    auto& cache = Cache<T>();
    if (const auto found = cache.find(path); found != cache.end())
    {
        return found->second;
    }
    std::string fault;
    const std::string shown = Resources::ShownPath(path);
    const std::optional<Json> json =
        ReadJsonFile(Resources::Root() / std::filesystem::path(path), shown, fault);
    if (json)
    {
        ReadScope scope{shown};
        try
        {
            std::shared_ptr<const T> loaded = read(*json, scope);
            // Stored only after the reader has finished, so a fault leaves no entry and the next
            // call reads the file again.
            cache.emplace(std::string(path), loaded);
            return loaded;
        }
        catch (const DataError& dataFault)
        {
            // The reader's exceptions end here; callers of AnimationFiles see a null pointer
            // instead.
            fault = dataFault.what();
        }
    }
    if (error != nullptr)
    {
        *error = fault;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const AnimationClip> ReadAnimationClip(const Json& json, ReadScope& scope)
{
    ClipFile file;
    ReadJson(json, file, scope);
    // An authored length of 0 is a clip that ends as it starts: whatever
    // waits for it (a pickup, a spike strip) would be over before it shows.
    // Left out, the length is the last key's time; a single pose may be 0.
    if (file.length && !(*file.length > 0.0f))
    {
        // The negated comparison above catches NaN as well as 0 and negative lengths.
        ReadScope::Field length(scope, "length");
        scope.Fail("must be above 0, got " + Json(*file.length).dump());
    }
    std::vector<ClipTrack> tracks;
    for (std::size_t i = 0; i < file.tracks.size(); ++i)
    {
        ReadScope::Field list(scope, "tracks");
        ReadScope::Field item(scope, i);
        // The authored length, if there is one, goes to every track so that each can tell whether
        // its last key reaches the clip's end.
        tracks.push_back(BuildTrack(file.tracks[i], file.looping, file.length, scope));
    }
    return std::make_shared<const AnimationClip>(
        file.name, std::move(tracks), ClipOptions{.looping = file.looping, .length = file.length});
}

// Resolves each state's clip first, then copies parameters and transitions into a description for
// the AnimatorController constructor. One clip that fails to load fails the whole controller.
std::shared_ptr<const AnimatorController> ReadAnimatorController(const Json& json,
                                                                 const std::string& folder,
                                                                 ReadScope& scope)
{
    ControllerFile file;
    ReadJson(json, file, scope);
    AnimatorControllerDesc desc{.defaultState = file.defaultState,
                                .playBlendTime = file.playBlendTime};
    for (std::size_t i = 0; i < file.states.size(); ++i)
    {
        const StateFile& state = file.states[i];
        ReadScope::Field list(scope, "states");
        ReadScope::Field item(scope, i);
        ReadScope::Field clipField(scope, "clip");
        std::string error;
        // Clip paths are relative to the controller's folder: "animations" with
        // "../shared/walk.clip" gives "shared/walk.clip". Normalising, with forward slashes, makes
        // different spellings meet at one cache key.
        const std::string clipPath =
            (std::filesystem::path(folder) / state.clip).lexically_normal().generic_string();
        auto clip = AnimationFiles::LoadClip(clipPath, &error);
        if (clip == nullptr)
        {
            // Places the clip's own message at this state's "clip" field, so the log shows both
            // files. Fail throws, so a null clip never reaches the description.
            scope.Fail(error);
        }
        desc.states.push_back({.name = state.name, .clip = std::move(clip), .speed = state.speed});
    }
    for (const ParameterFile& parameter : file.parameters)
    {
        desc.parameters.push_back({.name = parameter.name, .defaultValue = parameter.defaultValue});
    }
    for (const TransitionFile& transition : file.transitions)
    {
        AnimatorTransition link{.from = transition.from,
                                .to = transition.to,
                                .atEnd = transition.atEnd,
                                .blendTime = transition.blendTime};
        for (const ConditionFile& condition : transition.conditions)
        {
            link.conditions.push_back({.parameter = condition.parameter, .value = condition.value});
        }
        desc.transitions.push_back(std::move(link));
    }
    try
    {
        return std::make_shared<const AnimatorController>(file.name, std::move(desc));
    }
    catch (const ControllerError& fault)
    {
        // Faults found by the constructor are rethrown as DataError, the one type LoadCached
        // catches. No return follows, as Fail does not come back.
        scope.Fail(fault.what());
    }
}

std::shared_ptr<const AnimationClip> AnimationFiles::LoadClip(std::string_view path,
                                                              std::string* error)
{
    return LoadCached<AnimationClip>(path, error,
                                     [](const Json& json, ReadScope& scope)
                                     { return ReadAnimationClip(json, scope); });
}

std::shared_ptr<const AnimatorController> AnimationFiles::LoadController(std::string_view path,
                                                                         std::string* error)
{
    // The folder of "animations/thief.controller" is "animations", the base for its clip paths.
    const std::string folder = std::filesystem::path(path).parent_path().generic_string();
    // The lambda holds folder by reference, which works because LoadCached calls it before
    // returning.
    return LoadCached<AnimatorController>(path, error,
                                          [&folder](const Json& json, ReadScope& scope)
                                          { return ReadAnimatorController(json, folder, scope); });
}

}  // namespace ks
