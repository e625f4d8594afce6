#pragma once

#include "CoreMinimal.h"

/** Screenshots asked for by game code; the renderer writes each at the end of the next frame it finishes. */
class RENDERCORE_API FScreenshotRequest
{
public:
	struct FPending
	{
		FString Filename;
		bool bShowUI = true;
	};

	/**
	 * Queues a screenshot. An empty name means "ScreenShot" in the screenshot folder; a name without an
	 * extension gets ".png"; bAddFilenameSuffix appends the first free five-digit number ("Shot00000.png").
	 */
	static void RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix);

	static bool IsScreenshotRequested();
	/** The file name of the oldest pending request (empty when none). */
	static const FString& GetFilename();
	static bool ShouldShowUI();

	/** Takes every pending request, oldest first. */
	static TArray<FPending> TakePending();
	static void Reset();
};
