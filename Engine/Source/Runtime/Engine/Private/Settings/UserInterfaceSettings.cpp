/*
 * Turns a viewport size into a UI scale: the scaling rule picks one length, a curve maps it to a
 * factor, and the user's scale multiplies that.
 */
#include "Engine/UserInterfaceSettings.h"

namespace
{
	float ScaleCurve(float Length)
	{
		static const FVector2D Keys[] = { FVector2D(480.0f, 0.444f), FVector2D(720.0f, 0.666f), FVector2D(1080.0f, 1.0f), FVector2D(8640.0f, 8.0f) };
		// Lengths outside the keys are clamped to the end values.
		if (Length <= Keys[0].X)
		{
			return Keys[0].Y;
		}
		constexpr int32 NumKeys = int32(UE_ARRAY_COUNT(Keys));
		for (int32 Index = 1; Index < NumKeys; ++Index)
		{
			if (Length <= Keys[Index].X)
			{
				// For length 900 between keys 720 and 1080, Alpha is 0.5 and the result is about
				// 0.833.
				const float Alpha = (Length - Keys[Index - 1].X) / (Keys[Index].X - Keys[Index - 1].X);
				return FMath::Lerp(Keys[Index - 1].Y, Keys[Index].Y, Alpha);
			}
		}
		return Keys[NumKeys - 1].Y;
	}

	int32 RuleLength(EUIScalingRule Rule, FIntPoint Size)
	{
		switch (Rule)
		{
		case EUIScalingRule::LongestSide: return FMath::Max(Size.X, Size.Y);
		case EUIScalingRule::Horizontal: return Size.X;
		case EUIScalingRule::Vertical: return Size.Y;
		// Other rules use the shortest side, so 1920 by 1080 gives 1080.
		default: return FMath::Min(Size.X, Size.Y);
		}
	}
}

float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
	// A scale from a broken config would make every widget vanish or fill the screen; 1 stands in for it.
	const float UserScale = FMath::IsFinite(ApplicationScale) && ApplicationScale > 0.0f ? ApplicationScale : 1.0f;
	return UserScale * ScaleCurve(float(FMath::Max(RuleLength(UIScaleRule, Size), 1)));
}
