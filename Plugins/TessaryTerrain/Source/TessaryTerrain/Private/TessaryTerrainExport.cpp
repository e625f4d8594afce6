#include "TessaryTerrain.h"

#include "Async/ParallelFor.h"
#include "HAL/FileManager.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TessaryMath.h"
#include "TessaryTerrainProfile.h"

namespace
{
	constexpr int32 MinExportResolution = 2;
	constexpr int32 MaxExportResolution = 8193;
	constexpr int32 AroundActorChunks = 16;
	constexpr int32 AroundActorResolution = 2017;

	// The square of samples an export covers: row J along +Y, column I along +X, in terrain-local units.
	struct FExportGrid
	{
		double X0 = 0.0;
		double Y0 = 0.0;
		double Spacing = 0.0;
		int32 Resolution = 0;

		double X(int32 I) const { return X0 + I * Spacing; }
		double Y(int32 J) const { return Y0 + J * Spacing; }
	};

	bool MakeExportGrid(const FVector& Origin, const FVector& Center, float Size, int32 Resolution, FExportGrid& OutGrid)
	{
		if (Resolution < MinExportResolution || Resolution > MaxExportResolution || !FMath::IsFinite(Size) || Size <= 0.0f
			|| !FMath::IsFinite(Center.X) || !FMath::IsFinite(Center.Y))
		{
			return false;
		}
		OutGrid.Resolution = Resolution;
		OutGrid.Spacing = (double)Size / (Resolution - 1);
		OutGrid.X0 = (double)Center.X - Origin.X - Size / 2.0;
		OutGrid.Y0 = (double)Center.Y - Origin.Y - Size / 2.0;
		return true;
	}

	// The ground with the applied edits, as the chunks and the height query see it.
	struct FGround
	{
		const UTessaryTerrainProfile& Profile;
		int32 Seed;
		const TArray<FTessaryTerrainEdit>* Edits;

		float HeightAt(double X, double Y) const { return ApplyEdits(Profile.EvaluateHeight(X, Y, Seed), X, Y, Edits); }
	};

	// One task per row; each writes only its own row of Out.
	template <typename TPixel, typename TSample>
	void SampleRows(const FExportGrid& Grid, TArray<TPixel>& Out, const TSample& Sample)
	{
		const int32 Side = Grid.Resolution;
		Out.SetNumUninitialized(Side * Side);
		ParallelFor(Side, [&](int32 J) {
			for (int32 I = 0; I < Side; ++I)
			{
				Out[J * Side + I] = Sample(Grid.X(I), Grid.Y(J));
			}
		});
	}
}

bool ATessaryTerrain::ExportHeightmap(FString FilePath, FVector Center, float Size, int32 Resolution, FTessaryHeightmapInfo& OutInfo) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	const FVector Origin = GetTerrainOrigin();
	FExportGrid Grid;
	if (!InUse || !MakeExportGrid(Origin, Center, Size, Resolution, Grid))
	{
		return false;
	}
	const FGround Ground{*InUse, Seed, AppliedEdits.Num() > 0 ? &AppliedEdits : nullptr};
	TArray<float> Heights;
	SampleRows(Grid, Heights, [&Ground](double X, double Y) { return Ground.HeightAt(X, Y); });

	float Lo = Heights[0];
	float Hi = Heights[0];
	for (const float Height : Heights)
	{
		Lo = FMath::Min(Lo, Height);
		Hi = FMath::Max(Hi, Height);
	}
	// A flat area still gets a range, so that no division by zero happens and the import scale stays valid.
	Hi = FMath::Max(Hi, Lo + 1.0f);

	TArray<uint16> Pixels;
	Pixels.SetNumUninitialized(Heights.Num());
	for (int32 Index = 0; Index < Heights.Num(); ++Index)
	{
		const float Scaled = FMath::FloorToFloat((Heights[Index] - Lo) / (Hi - Lo) * 65535.0f + 0.5f);
		Pixels[Index] = (uint16)FMath::Clamp(Scaled, 0.0f, 65535.0f);
	}
	if (!SavePngFile(FilePath, Pixels.GetData(), (int64)Pixels.Num() * 2, Resolution, ERGBFormat::Gray, 16))
	{
		return false;
	}

	// A landscape maps its 16-bit range onto 512 of its Z-scale units, centred on its location.
	const float ZScale = (Hi - Lo) / 512.0f;
	OutInfo.MinHeight = Lo + Origin.Z;
	OutInfo.MaxHeight = Hi + Origin.Z;
	OutInfo.Resolution = Resolution;
	OutInfo.LandscapeScale = FVector((float)Grid.Spacing, (float)Grid.Spacing, ZScale);
	OutInfo.LandscapeLocation = FVector((float)(Origin.X + Grid.X0), (float)(Origin.Y + Grid.Y0), OutInfo.MinHeight + 256.0f * ZScale);
	return true;
}

bool ATessaryTerrain::ExportColorMap(FString FilePath, FVector Center, float Size, int32 Resolution) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	FExportGrid Grid;
	if (!InUse || !MakeExportGrid(GetTerrainOrigin(), Center, Size, Resolution, Grid))
	{
		return false;
	}
	const FGround Ground{*InUse, Seed, AppliedEdits.Num() > 0 ? &AppliedEdits : nullptr};
	// The slope is taken over at least 50 units, so that fine grids still see the ground's shape, not its noise.
	const double D = FMath::Max(Grid.Spacing / 2.0, 50.0);
	TArray<FColor> Pixels;
	SampleRows(Grid, Pixels, [&Ground, InUse, D, this](double X, double Y) {
		const float Height = Ground.HeightAt(X, Y);
		const FVector Normal = TessaryMath::SafeNormal(FVector(Ground.HeightAt(X - D, Y) - Ground.HeightAt(X + D, Y),
			Ground.HeightAt(X, Y - D) - Ground.HeightAt(X, Y + D), (float)(2.0 * D)));
		return InUse->EvaluateSurface(Height, Normal, X, Y, Seed, 0.0f, 0.0f, 0.0f).Color.ToFColor(true);
	});
	return SavePngFile(FilePath, Pixels.GetData(), (int64)Pixels.Num() * 4, Resolution, ERGBFormat::BGRA, 8);
}

void ATessaryTerrain::ExportAroundActor()
{
	const FString Base = FPaths::ProjectSavedDir() / TEXT("Tessary") / FString::Printf(TEXT("%s_Seed%d"), *GetName(), Seed);
	const FVector Center = GetTerrainOrigin();
	const float Size = AroundActorChunks * ChunkSize;
	FTessaryHeightmapInfo Info;
	if (ExportHeightmap(Base + TEXT("_Height.png"), Center, Size, AroundActorResolution, Info))
	{
		ExportColorMap(Base + TEXT("_Color.png"), Center, Size, AroundActorResolution);
	}
}

bool ATessaryTerrain::SavePngFile(const FString& FilePath, const void* Pixels, int64 Size, int32 Side, ERGBFormat Format, int32 BitDepth)
{
	const TSharedPtr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	if (!Png || !Png->SetRaw(Pixels, Size, Side, Side, Format, BitDepth))
	{
		return false;
	}
	const TArray<uint8>& Compressed = Png->GetCompressed();
	// An empty result means the encoder failed; an empty file would look like a written image.
	if (Compressed.Num() == 0)
	{
		return false;
	}
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(FilePath), true);
	return FFileHelper::SaveArrayToFile(Compressed, *FilePath);
}
