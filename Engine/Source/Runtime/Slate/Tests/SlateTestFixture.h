/*
 * Gives each test a fresh application, shut down again afterwards, and helpers that feed it
 * synthetic input through its event entry points. A test adds its widgets and ticks before it aims
 * the pointer, since CentreOf relies on the geometry of the last tick.
 */
#pragma once

#include "Framework/Application/SlateApplication.h"
#include "Widgets/SWidget.h"
#include <gtest/gtest.h>

/** A running application with a 800x600 viewport at the given DPI scale. */
class FSlateAppTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		FSlateApplication::Get().SetViewportSize(FVector2D(800.f, 600.f));
	}
	void TearDown() override { FSlateApplication::Shutdown(); }

	static FSlateApplication& App() { return FSlateApplication::Get(); }

	/* The held buttons and the button that caused the event are separate: a press passes true and
	   true, a release false and true, a plain move false and false. */
	static FPointerEvent Pointer(const FVector2D& Position, bool bLeftDown, bool bLeftEffecting)
	{
		TSet<FName> Pressed;
		if (bLeftDown)
		{
			Pressed.Add(SlateKeys::LeftMouseButton());
		}
		return FPointerEvent(0, Position, Position, Pressed, bLeftEffecting ? SlateKeys::LeftMouseButton() : NAME_None, 0.f);
	}

	/** Move, press and release at Position, as synthetic input clicks. */
	static void Click(const FVector2D& Position)
	{
		App().ProcessMouseMoveEvent(Pointer(Position, false, false));
		App().ProcessMouseButtonDownEvent(nullptr, Pointer(Position, true, true));
		App().ProcessMouseButtonUpEvent(Pointer(Position, false, true));
	}

	/* Transforms the local centre into absolute coordinates, which is what Pointer and Click take. */
	static FVector2D CentreOf(const SWidget& Widget)
	{
		const FGeometry& Geometry = Widget.GetCachedGeometry();
		return Geometry.GetAccumulatedRenderTransform().TransformPoint(Geometry.GetLocalSize() * 0.5f);
	}

	/* The release is sent as well, but the result tells only whether the key press was handled. */
	static bool Key(FName KeyName)
	{
		const FKeyEvent Event(KeyName, FModifierKeysState(), 0, false);
		const bool bHandled = App().ProcessKeyDownEvent(Event);
		App().ProcessKeyUpEvent(Event);
		return bHandled;
	}

	/* Sends character events without key presses, so editing keys have to go through Key. */
	static void Type(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			App().ProcessKeyCharEvent(FCharacterEvent(Text[Index]));
		}
	}
};
