/*
 * Evaluates a curve over keys in ascending time, an order that AddKey maintains and Eval and
 * GetTimeRange rely on. Outside the keys the end values hold; between two keys the earlier one's
 * mode decides.
 */
#include "Curves/RichCurve.h"

namespace
{
	float EvalSegment(const FRichCurveKey& Key1, const FRichCurveKey& Key2, float InTime)
	{
		const float Span = Key2.Time - Key1.Time;
		if (Span <= 0.0f || Key1.InterpMode == RCIM_Constant || Key1.InterpMode == RCIM_None)
		{
			return Key1.Value;
		}
		const float Alpha = (InTime - Key1.Time) / Span;
		if (Key1.InterpMode == RCIM_Linear)
		{
			return Key1.Value + (Key2.Value - Key1.Value) * Alpha;
		}
		// Cubic Hermite with the tangents scaled from per second to the segment.
		const float Alpha2 = Alpha * Alpha;
		const float Alpha3 = Alpha2 * Alpha;
		const float H00 = 2.0f * Alpha3 - 3.0f * Alpha2 + 1.0f;
		const float H10 = Alpha3 - 2.0f * Alpha2 + Alpha;
		const float H01 = -2.0f * Alpha3 + 3.0f * Alpha2;
		const float H11 = Alpha3 - Alpha2;
		// Keys (0, 0) and (2, 10) with zero tangents give, at time 1, Alpha 0.5, H01 0.5 and the
		// value 5.
		return H00 * Key1.Value + H10 * Span * Key1.LeaveTangent + H01 * Key2.Value + H11 * Span * Key2.ArriveTangent;
	}
}

void FRichCurve::AddKey(float InTime, float InValue, ERichCurveInterpMode InterpMode)
{
	int32 Index = 0;
	while (Index < Keys.Num() && Keys[Index].Time < InTime)
	{
		++Index;
	}
	// A key at exactly this time gets only the new value; its mode stays, and InterpMode is
	// ignored.
	if (Index < Keys.Num() && Keys[Index].Time == InTime)
	{
		Keys[Index].Value = InValue;
		return;
	}
	FRichCurveKey Key;
	Key.Time = InTime;
	Key.Value = InValue;
	Key.InterpMode = InterpMode;
	Keys.Insert(Key, Index);
}

float FRichCurve::Eval(float InTime, float DefaultValue) const
{
	if (Keys.IsEmpty())
	{
		return DefaultValue;
	}
	if (InTime <= Keys[0].Time)
	{
		return Keys[0].Value;
	}
	for (int32 Index = 1; Index < Keys.Num(); ++Index)
	{
		// Strictly less, so a time exactly on an inner key starts that key's own segment.
		if (InTime < Keys[Index].Time)
		{
			return EvalSegment(Keys[Index - 1], Keys[Index], InTime);
		}
	}
	return Keys.Last().Value;
}

void FRichCurve::GetTimeRange(float& MinTime, float& MaxTime) const
{
	MinTime = Keys.IsEmpty() ? 0.0f : Keys[0].Time;
	MaxTime = Keys.IsEmpty() ? 0.0f : Keys.Last().Time;
}
