/*
 * Chooses the sound, effect or camera shake for a harvest event. An asset set on the feedback
 * itself wins, then the project default if bUseProjectDefaults allows it, and otherwise the result
 * is null.
 */
#include "HollinHarvestDefinition.h"

#include "Camera/CameraShakeBase.h"
#include "HollinHarvestSettings.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"

namespace
{
	template <class T>
	T* ResolveAsset(T* Own, bool bUseProjectDefaults, const TSoftObjectPtr<T>& ProjectDefault)
	{
		if (Own)
		{
			return Own;
		}
		// IsNull tells that no path is set, not that the asset is unloaded. An unloaded default is
		// loaded here while the caller waits, and a failed load still gives null.
		return bUseProjectDefaults && !ProjectDefault.IsNull() ? ProjectDefault.LoadSynchronous() : nullptr;
	}
}

USoundBase* FHollinHarvestFeedback::ResolveHitSound() const
{
	return ResolveAsset(HitSound, bUseProjectDefaults, UHollinHarvestSettings::Get()->DefaultHitSound);
}

UFXSystemAsset* FHollinHarvestFeedback::ResolveHitEffect() const
{
	return ResolveAsset(HitEffect, bUseProjectDefaults, UHollinHarvestSettings::Get()->DefaultHitEffect);
}

USoundBase* FHollinHarvestFeedback::ResolveDepletedSound() const
{
	return ResolveAsset(DepletedSound, bUseProjectDefaults, UHollinHarvestSettings::Get()->DefaultDepletedSound);
}

UFXSystemAsset* FHollinHarvestFeedback::ResolveDepletedEffect() const
{
	return ResolveAsset(DepletedEffect, bUseProjectDefaults, UHollinHarvestSettings::Get()->DefaultDepletedEffect);
}

USoundBase* FHollinHarvestFeedback::ResolveWrongToolSound() const
{
	return ResolveAsset(WrongToolSound, bUseProjectDefaults, UHollinHarvestSettings::Get()->DefaultWrongToolSound);
}

UClass* FHollinHarvestFeedback::ResolveHitCameraShake() const
{
	// Class pointers do not fit ResolveAsset's object pointers, so the same order is spelled out
	// here.
	if (UClass* Own = HitCameraShake.Get())
	{
		return Own;
	}
	const TSoftClassPtr<UCameraShakeBase>& ProjectDefault = UHollinHarvestSettings::Get()->DefaultHitCameraShake;
	return bUseProjectDefaults && !ProjectDefault.IsNull() ? ProjectDefault.LoadSynchronous() : nullptr;
}
