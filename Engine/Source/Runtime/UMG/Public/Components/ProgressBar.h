/*
 * Wraps the toolkit's progress bar as an engine widget, holding percent, style and fill colour
 * here so that they outlast any one build of the bar.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateTypes.h"
#include "ProgressBar.generated.h"

class SProgressBar;

// A bar filled from the left by Percent in [0, 1].
UCLASS()
class UMG_API UProgressBar : public UWidget
{
	GENERATED_BODY()

public:
	UProgressBar();

	void SetPercent(float InPercent);
	float GetPercent() const { return Percent; }
	void SetFillColorAndOpacity(FLinearColor InColor);

	FProgressBarStyle WidgetStyle;
	FLinearColor FillColorAndOpacity = FLinearColor::White;

	UPROPERTY()
	float Percent = 0.f;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;

	// A strong reference, where the base class keeps only a weak one.
	TSharedPtr<SProgressBar> MyProgressBar;
};
