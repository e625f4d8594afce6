/*
 * Searches a widget tree by name, depth first and parent before children, so the first match in
 * child order wins.
 */
#include "Blueprint/WidgetTree.h"

#include "Components/PanelWidget.h"

namespace
{
	UWidget* FindIn(UWidget* Widget, FName Name)
	{
		if (!Widget)
		{
			return nullptr;
		}
		if (Widget->GetFName() == Name)
		{
			return Widget;
		}
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				if (UWidget* Found = FindIn(Panel->GetChildAt(Index), Name))
				{
					return Found;
				}
			}
		}
		return nullptr;
	}
}

UWidget* UWidgetTree::FindWidget(FName Name) const
{
	// None never reaches the walk and yields null.
	return Name.IsNone() ? nullptr : FindIn(RootWidget, Name);
}
