// ValueDriver: the tween driver of a plain value reached through a getter and
// a setter: a float, a 2D or 3D vector, a colour. Made by TweenManager::To
// and by the transform factories; the value moves in a straight line from
// where it is when the delay ends to the end value.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/tween/tween_driver.h"

namespace ks
{

template <class T>
class ValueDriver final : public TweenDriver
{
public:
    ValueDriver(Getter<T> getter, Setter<T> setter, T to)
        : get(std::move(getter)), set(std::move(setter)), start(to), end(to)
    {
    }

    void Begin() override { start = get(); }
    float Length() const override;
    void Apply(float eased, float) override { set(start + (end - start) * eased); }

private:
    Getter<T> get;
    Setter<T> set;
    T start;
    T end;
};

template <class T>
float ValueDriver<T>::Length() const
{
    if constexpr (std::is_same_v<T, float>)
    {
        return std::abs(end - start);
    }
    else
    {
        return glm::length(end - start);
    }
}

}  // namespace ks
