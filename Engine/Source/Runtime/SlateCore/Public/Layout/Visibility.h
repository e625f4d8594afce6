/*
 * Wraps a private enum, so other code picks one of the named constants and asks the predicates
 * what that state means for drawing, layout and hit testing.
 */
#pragma once

#include "CoreMinimal.h"

/** Whether a widget is drawn, takes room and receives the mouse. */
struct SLATECORE_API EVisibility
{
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;

	EVisibility() : Value(EValue::Visible) {}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

	bool IsVisible() const { return Value != EValue::Collapsed && Value != EValue::Hidden; }
	/** Collapsed widgets take no room in their parent's layout. */
	bool TakesSpace() const { return Value != EValue::Collapsed; }
	bool IsHitTestVisible() const { return Value == EValue::Visible; }
	/* Differs from IsHitTestVisible only for SelfHitTestInvisible, where the widget itself is
	   passed over but its children can still be hit. HitTestInvisible rules out both. */
	bool AreChildrenHitTestVisible() const { return Value == EValue::Visible || Value == EValue::SelfHitTestInvisible; }

private:
	enum class EValue : uint8
	{
		Visible,
		Collapsed,
		Hidden,
		HitTestInvisible,
		SelfHitTestInvisible,
	};

	explicit EVisibility(EValue InValue) : Value(InValue) {}

	EValue Value;
};
