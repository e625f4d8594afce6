#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "UObject/Object.h"
#include "WidgetTree.generated.h"

// The widgets of a user widget, from its root.
UCLASS()
class UMG_API UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	template <typename WidgetT>
	WidgetT* ConstructWidget(UClass* WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		return NewObject<WidgetT>(this, WidgetClass, WidgetName);
	}

	// The widget of that name in the tree under RootWidget; null when none.
	UWidget* FindWidget(FName Name) const;

	UPROPERTY(Transient)
	UWidget* RootWidget = nullptr;
};
