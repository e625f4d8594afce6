#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PanelSlot.generated.h"

class UPanelWidget;
class UWidget;

// A child's place in a panel: the panel's own layout settings for it.
UCLASS()
class UMG_API UPanelSlot : public UObject
{
	GENERATED_BODY()

public:
	// Pushes the slot's settings to the toolkit slot, once the panel is built.
	virtual void SynchronizeProperties() {}

	UPROPERTY(Transient)
	UPanelWidget* Parent = nullptr;

	UPROPERTY(Transient)
	UWidget* Content = nullptr;
};
