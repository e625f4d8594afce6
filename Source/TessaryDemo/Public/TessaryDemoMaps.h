#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "TessaryDemoMaps.generated.h"

class APlayerController;
class UCanvas;
struct FSlateFontInfo;

/**
 * Switches with K between the terrain example map and the combined terrain-and-harvesting map, and draws a small
 * panel in the bottom-left corner that lists what else is in the demo. Inert when the combined map is not installed.
 */
UCLASS()
class TESSARYDEMO_API UTessaryDemoMaps : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	bool TickDemoMaps(float DeltaTime);
	void OnSwitchMapPressed();
	bool IsHarvestingMap() const;
	void DrawDemoPanel(UCanvas* Canvas, APlayerController* Controller);
	float DrawKeyCap(UCanvas* Canvas, const FString& Label, float X, float Y, float Scale) const;
	static float MeasureTextWidth(const FString& Text, const FSlateFontInfo& Font);
	static void DrawPanelText(UCanvas* Canvas, const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Color, float X, float Y);

	FDelegateHandle TickerHandle;
	FDelegateHandle DrawHandle;
	bool bHarvestingMapAvailable = false;
	TWeakObjectPtr<APlayerController> BoundController;
	float TimeSinceBind = 0.0f;
};
