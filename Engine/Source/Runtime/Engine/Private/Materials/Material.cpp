/*
 * Looks up a base material's scalar, vector and texture parameters by name, each in its own array.
 * This is where a lookup passed up a chain of material instances ends.
 */
#include "Materials/Material.h"

namespace
{
	// On a miss OutValue is left untouched, so a default set by the caller survives.
	template <class TParameterValue, class TValue>
	bool ReadParameter(const TArray<TParameterValue>& Values, FName ParameterName, TValue& OutValue)
	{
		if (const TParameterValue* Found = FindParameterValue(Values, ParameterName))
		{
			OutValue = Found->ParameterValue;
			return true;
		}
		return false;
	}
}

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	return ReadParameter(ScalarParameters, ParameterName, OutValue);
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	return ReadParameter(VectorParameters, ParameterName, OutValue);
}

bool UMaterial::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
	return ReadParameter(TextureParameters, ParameterName, OutValue);
}
