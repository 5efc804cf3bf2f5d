/*
 * Evaluates a gradient by sampling colour and alpha as two independent key lists and joining the
 * results. The constructor sorts both lists once, and the search in Sample relies on that order
 * and on a list that is not empty, which Evaluate checks first.
 */
#include "platform/engine/gradient.h"

#include <algorithm>
#include <glm/common.hpp>
#include <utility>

namespace ks
{

namespace
{

// One channel set (colour or alpha) along the keys; Key has time and a
// value reached through get.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float time, GradientMode mode, Get get)
{
    // Written as a negation so that a NaN time also returns the first key instead of reaching the
    // search.
    if (!(time > keys.front().time))
    {
        return get(keys.front());
    }
    if (time >= keys.back().time)
    {
        return get(keys.back());
    }
    // First key at or after time: Fixed shows it, Blend blends up to it.
    const auto right = std::lower_bound(keys.begin(), keys.end(), time,
                                        [](const Key& k, float t) { return k.time < t; });
    // The returns above leave time strictly between the first and last key, so right - 1 exists
    // and the divisor below is positive. With keys at 0 and 1, time 0.25 blends with s = 0.25,
    // while Fixed returns the key at 1.
    if (mode == GradientMode::Fixed || right->time == time)
    {
        return get(*right);
    }
    const Key& k0 = *(right - 1);
    const Key& k1 = *right;
    const float s = (time - k0.time) / (k1.time - k0.time);
    return glm::mix(get(k0), get(k1), s);
}

template <class Key>
void SortByTime(std::vector<Key>& keys)
{
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas, GradientMode m)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)), mode(m)
{
    SortByTime(colorKeys);
    SortByTime(alphaKeys);
}

Gradient Gradient::Between(const Color& from, const Color& to)
{
    return Gradient({{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}},
                    {{0.0f, from.a}, {1.0f, to.a}});
}

Color Gradient::Evaluate(float time) const
{
    const glm::vec3 rgb = colorKeys.empty() ? glm::vec3(1.0f)
                                            : Sample(colorKeys, time, mode,
                                                     [](const ColorKey& k) { return k.color; });
    const float a = alphaKeys.empty()
                        ? 1.0f
                        : Sample(alphaKeys, time, mode, [](const AlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace ks
