#pragma once

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "GameFramework/HUD.h"
#include "CountingHUD.generated.h"

// Draws one tile per frame and remembers the canvas size it was given.
UCLASS()
class ACountingHUD : public AHUD
{
	GENERATED_BODY()

public:
	virtual void DrawHUD() override
	{
		++Draws;
		ClipSize = FVector2D(Canvas->ClipX, Canvas->ClipY);
		Canvas->SetDrawColor(255, 0, 0);
		Canvas->DrawTile(nullptr, 10.0f, 20.0f, 30.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f);
	}

	int32 Draws = 0;
	FVector2D ClipSize = FVector2D(0.0f, 0.0f);
};
