#include "Engine/Font.h"
#include "Engine/GameViewportClient.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/Application/SlateApplication.h"

namespace
{
	/** When the module loads, the game viewport's widget overlay becomes the toolkit application's, and font assets resolve to their files. */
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
			FSlateFontInfo::SetFontObjectResolver([](const UObject* FontObject, FName Typeface) {
				const UFont* Font = Cast<UFont>(const_cast<UObject*>(FontObject));
				return Font ? Font->GetTypefaceFilename(Typeface) : FString();
			});
		}
	};

	const FUMGModuleHooks GUMGModuleHooks;
}
