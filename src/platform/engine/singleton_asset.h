// SingletonAsset<T>: the base of a settings asset the game ships exactly one
// of. T::Instance() finds it in the resource store on first use and keeps it.
//
//     class DebugSettings : public ks::SingletonAsset<DebugSettings> { ... };
//     if (DebugSettings::Instance().IsEnable) { ... }
//
// When the store holds no asset of type T, the lookup is repeated on every
// access (the store's own per-type cache keeps that cheap) and Instance()
// fails with a NullReferenceError, so a missing asset stops the caller at the
// access rather than handing it a null to trip over later. TryInstance()
// returns null instead, for the few callers that test.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/engine/resources.h"

namespace ks
{

// A failure on reaching something that is not there: a scene singleton with
// no live component, a settings asset the store does not hold.
class NullReferenceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class SingletonAsset
{
public:
    // The asset of type T; the first in the store's path order when there
    // are several.
    static T& Instance();
    static T* TryInstance();

protected:
    SingletonAsset() = default;

private:
    static inline T* _instance = nullptr;
    static inline std::uint64_t storeGeneration = 0;
};

template <class T>
T* SingletonAsset<T>::TryInstance()
{
    // A reset store (another root) has deleted the asset this pointed at.
    if (_instance == nullptr || storeGeneration != Resources::Generation())
    {
        const std::vector<T*> all = Resources::LoadAll<T>();
        _instance = all.empty() ? nullptr : all.front();
        storeGeneration = Resources::Generation();
    }
    return _instance;
}

template <class T>
T& SingletonAsset<T>::Instance()
{
    T* asset = TryInstance();
    if (asset == nullptr)
    {
        throw NullReferenceError("no " + std::string(Resources::TypeName(typeid(T))) +
                                 " asset loads from " + Resources::ShownPath("resources"));
    }
    return *asset;
}

}  // namespace ks
