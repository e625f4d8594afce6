/*
 * Defines the small shared enums for alignment, orientation, focus, text commits, timers and draw
 * effects, each stored in one byte.
 */
#pragma once

#include "CoreMinimal.h"

/* Unscoped, so the prefix is what keeps HAlign_Fill and HAlign_Center from clashing with other
   names. */
enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

enum EOrientation : uint8
{
	Orient_Horizontal,
	Orient_Vertical,
};

enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

namespace ETextCommit
{
	enum Type : uint8
	{
		Default,
		OnEnter,
		OnUserMovedFocus,
		OnCleared,
	};
}

enum class EActiveTimerReturnType : uint8
{
	Stop,
	Continue,
};

enum class ESlateDrawEffect : uint8
{
	None,
	DisabledEffect,
};
