/*
 * Keeps a process-wide queue of screenshot requests and settles each file name as it is queued.
 * Requests join at the back, GetFilename and ShouldShowUI look at the front, and TakePending hands
 * over the whole queue and leaves it empty.
 */
#include "ScreenshotRequest.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

namespace
{
	TArray<FScreenshotRequest::FPending>& PendingRequests()
	{
		static TArray<FScreenshotRequest::FPending> Pending;
		return Pending;
	}

	// Skips names that are on disk or already queued, so two requests before either file is
	// written get different numbers. When all 100000 numbers are taken, the name comes back
	// without one.
	FString WithFreeSuffix(const FString& Filename)
	{
		const FString Base = FPaths::ChangeExtension(Filename, TEXT(""));
		const FString Extension = FPaths::GetExtension(Filename, true);
		for (int32 Index = 0; Index < 100000; ++Index)
		{
			const FString Candidate = FString::Printf(TEXT("%s%05d%s"), *Base, Index, *Extension);
			if (!IFileManager::Get().FileExists(*Candidate)
				&& !PendingRequests().ContainsByPredicate([&Candidate](const FScreenshotRequest::FPending& Pending) { return Pending.Filename == Candidate; }))
			{
				return Candidate;
			}
		}
		return Filename;
	}
}

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix)
{
	FString Filename = InFilename.IsEmpty() ? FPaths::Combine(FPaths::ScreenShotDir(), TEXT("ScreenShot")) : InFilename;
	// The extension comes before the suffix step, so "Shot" becomes "Shot.png" and then
	// "Shot00000.png".
	if (FPaths::GetExtension(Filename).IsEmpty())
	{
		Filename += TEXT(".png");
	}
	if (bAddFilenameSuffix)
	{
		Filename = WithFreeSuffix(Filename);
	}
	PendingRequests().Add({Filename, bInShowUI});
}

bool FScreenshotRequest::IsScreenshotRequested()
{
	return PendingRequests().Num() > 0;
}

const FString& FScreenshotRequest::GetFilename()
{
	static const FString Empty;
	return PendingRequests().Num() > 0 ? PendingRequests()[0].Filename : Empty;
}

bool FScreenshotRequest::ShouldShowUI()
{
	return PendingRequests().Num() > 0 && PendingRequests()[0].bShowUI;
}

TArray<FScreenshotRequest::FPending> FScreenshotRequest::TakePending()
{
	TArray<FPending> Taken = MoveTemp(PendingRequests());
	PendingRequests().Reset();
	return Taken;
}

void FScreenshotRequest::Reset()
{
	PendingRequests().Reset();
}
