#include "TessaryTerrainProfile.h"
#include "TessaryMath.h"

namespace
{
	constexpr float MinEditRadius = 10.0f;

	float ApplyEdit(const FTessaryTerrainEdit& Edit, float Height, double X, double Y)
	{
		const double Dx = X - Edit.Center.X;
		const double Dy = Y - Edit.Center.Y;
		const double DistanceSquared = Dx * Dx + Dy * Dy;
		const float R = FMath::Max(Edit.Radius, MinEditRadius);
		if (!(DistanceSquared < (double)R * R))
		{
			return Height;
		}

		const double T = 1.0 - FMath::Sqrt(DistanceSquared) / R;
		const double W = TessaryMath::SmoothStep(0.0, 1.0, T);
		switch (Edit.Mode)
		{
		case ETessaryEditMode::Raise:
			return (float)(Height + W * Edit.Strength);
		case ETessaryEditMode::Lower:
			return (float)(Height - W * Edit.Strength);
		case ETessaryEditMode::Flatten:
			// The inner part of the disc (W >= 0.4) moves by the full Strength fraction towards the target; the gap
			// is taken in double so that full strength lands exactly on the target height.
			return (float)(Height + FMath::Min(2.5 * W, 1.0) * TessaryMath::Clamp01(Edit.Strength) * ((double)Edit.TargetHeight - Height));
		default:
			return Height;
		}
	}
}

bool FTessaryTerrainEdit::IsFinite() const
{
	return FMath::IsFinite(Center.X) && FMath::IsFinite(Center.Y) && FMath::IsFinite(Radius) && FMath::IsFinite(Strength)
		&& FMath::IsFinite(TargetHeight);
}

float ApplyEdits(float Height, double X, double Y, const TArray<FTessaryTerrainEdit>* Edits)
{
	if (!Edits)
	{
		return Height;
	}
	for (const FTessaryTerrainEdit& Edit : *Edits)
	{
		// An edit with a non-finite number would turn every height it touches into NaN or stretch over the whole
		// world; it is ignored instead.
		if (Edit.IsFinite())
		{
			Height = ApplyEdit(Edit, Height, X, Y);
		}
	}
	return Height;
}
