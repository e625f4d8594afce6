#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"

namespace
{
	/** When the module loads, the game viewport's widget overlay and the players' widget focus become the toolkit application's. */
	struct FUMGModuleHooks
	{
		FUMGModuleHooks()
		{
			FViewportWidgetHost& Host = FViewportWidgetHost::Get();
			Host.Add = [](const TSharedRef<SWidget>& Widget, int32 ZOrder) {
				if (FSlateApplication::IsInitialized())
				{
					FSlateApplication::Get().AddViewportContent(Widget, ZOrder);
				}
			};
			Host.Remove = [](const TSharedRef<SWidget>& Widget) {
				if (FSlateApplication::IsInitialized())
				{
					FSlateApplication::Get().RemoveViewportContent(Widget);
				}
			};
			Host.Focus = [](const TSharedPtr<SWidget>& Widget) {
				if (FSlateApplication::IsInitialized())
				{
					FSlateApplication::Get().SetKeyboardFocus(Widget, EFocusCause::SetDirectly);
				}
			};
		}
	};

	const FUMGModuleHooks GUMGModuleHooks;
}
