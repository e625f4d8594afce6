#include "Materials/MaterialInstance.h"

#include "Materials/Material.h"

namespace
{
	// An override of the instance, else the parent's value. Instances are chained by asset references, which
	// cannot form a cycle (an asset that needs itself does not load), and at run time only through Create.
	template <class TParameterValue, class TValue, class TParentLookup>
	bool ReadOverrideOrParent(const TArray<TParameterValue>& Overrides, FName ParameterName, TValue& OutValue,
		const TParentLookup& ParentLookup)
	{
		if (const TParameterValue* Found = FindParameterValue(Overrides, ParameterName))
		{
			OutValue = Found->ParameterValue;
			return true;
		}
		return ParentLookup();
	}
}

UMaterial* UMaterialInstance::GetMaterial()
{
	return Parent && Parent != this ? Parent->GetMaterial() : nullptr;
}

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	return ReadOverrideOrParent(ScalarParameterValues, ParameterName, OutValue,
		[&] { return Parent && Parent->GetScalarParameterValue(ParameterName, OutValue); });
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	return ReadOverrideOrParent(VectorParameterValues, ParameterName, OutValue,
		[&] { return Parent && Parent->GetVectorParameterValue(ParameterName, OutValue); });
}

bool UMaterialInstance::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
	return ReadOverrideOrParent(TextureParameterValues, ParameterName, OutValue,
		[&] { return Parent && Parent->GetTextureParameterValue(ParameterName, OutValue); });
}
