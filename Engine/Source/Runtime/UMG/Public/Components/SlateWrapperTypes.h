#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "UObject/ObjectMacros.h"
#include "SlateWrapperTypes.generated.h"

// The visibility of a wrapped widget, as scripts see it.
UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
	Visible,
	Collapsed,
	Hidden,
	HitTestInvisible,
	SelfHitTestInvisible,
};

namespace UMGVisibility
{
	UMG_API EVisibility ToSlate(ESlateVisibility Visibility);
}

// How a box slot shares its panel's room: its content's size, or a share of what is left.
enum class ESlateSizeRule : uint8
{
	Automatic,
	Fill,
};

struct FSlateChildSize
{
	FSlateChildSize() = default;
	explicit FSlateChildSize(ESlateSizeRule InRule, float InValue = 1.f) : SizeRule(InRule), Value(InValue) {}

	ESlateSizeRule SizeRule = ESlateSizeRule::Fill;
	float Value = 1.f;
};
