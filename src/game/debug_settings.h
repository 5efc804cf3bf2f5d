// DebugSettings: the development-run level override. When IsEnable is set,
// a development run plays the catalogue entry at Index (zero-based) instead
// of the stored level.
//
//     const DebugSettings& debug = DebugSettings::Instance();
//     if (debug.IsEnable) { levelId = debug.Index + 1; }
#pragma once

#include "platform/engine/field.h"
#include "platform/engine/singleton_asset.h"

class DebugSettings : public ks::SingletonAsset<DebugSettings>
{
public:
    bool IsEnable = false;
    int Index = 0;
};

void Describe(ks::Fields<DebugSettings>& f);
