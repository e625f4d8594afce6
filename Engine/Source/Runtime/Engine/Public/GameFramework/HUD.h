#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APlayerController;
class UCanvas;

// The heads-up display of one local player, drawn every frame on a canvas.
UCLASS(Config = Game, Transient, NotPlaceable)
class ENGINE_API AHUD : public AActor
{
	GENERATED_BODY()

public:
	AHUD();

	virtual void PostInitializeComponents() override;

	// Called by the engine each frame with the frame's canvas; calls DrawHUD when bShowHUD.
	virtual void PostRender();
	virtual void DrawHUD() {}
	void SetCanvas(UCanvas* InCanvas) { Canvas = InCanvas; }

	UFUNCTION(BlueprintPure, Category = "HUD")
	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	APawn* GetOwningPawn() const;
	UFUNCTION(BlueprintCallable, Category = "HUD")
	virtual void ShowHUD();

	UPROPERTY(BlueprintReadOnly, Category = "HUD")
	APlayerController* PlayerOwner = nullptr;

	UPROPERTY(BlueprintReadWrite, Category = "HUD")
	bool bShowHUD = true;

	UPROPERTY(Transient)
	UCanvas* Canvas = nullptr;
};
