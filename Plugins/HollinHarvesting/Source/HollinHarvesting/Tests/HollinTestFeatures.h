/*
 * Overwrites a flag in the settings class's default object, which all readers of that object
 * share, and restores the saved value on destruction.
 */
#pragma once

#include "HollinHarvestSettings.h"

// Switches one project feature for the length of a scope.
class FHollinScopedFeature
{
public:
	FHollinScopedFeature(bool FHollinHarvestFeatures::*InFeature, bool bEnabled) : Feature(InFeature), bWas(Features().*InFeature)
	{
		Features().*Feature = bEnabled;
	}
	~FHollinScopedFeature() { Features().*Feature = bWas; }

	// A copy would write the old value back a second time.
	FHollinScopedFeature(const FHollinScopedFeature&) = delete;
	FHollinScopedFeature& operator=(const FHollinScopedFeature&) = delete;

private:
	static FHollinHarvestFeatures& Features() { return GetMutableDefault<UHollinHarvestSettings>()->Features; }

	bool FHollinHarvestFeatures::*Feature;
	bool bWas;
};
