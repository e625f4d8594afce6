/*
 * Translates widget visibility to Slate's EVisibility case by case; Visible has no case of its
 * own, so it and any unlisted value become Visible.
 */
#include "Components/SlateWrapperTypes.h"

EVisibility UMGVisibility::ToSlate(ESlateVisibility Visibility)
{
	switch (Visibility)
	{
	case ESlateVisibility::Collapsed: return EVisibility::Collapsed;
	case ESlateVisibility::Hidden: return EVisibility::Hidden;
	case ESlateVisibility::HitTestInvisible: return EVisibility::HitTestInvisible;
	case ESlateVisibility::SelfHitTestInvisible: return EVisibility::SelfHitTestInvisible;
	default: return EVisibility::Visible;
	}
}
