#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Geometry.h"
#include "Layout/PaintArgs.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/SlateEnums.h"

class FChildren;
struct FSlateBaseNamedArgs;

DECLARE_DELEGATE_RetVal_TwoParams(EActiveTimerReturnType, FWidgetActiveTimerDelegate, double, float);

/** A timer a widget runs while it is alive: every TickPeriod seconds (every frame for 0) until it returns Stop. */
class FActiveTimerHandle
{
public:
	FActiveTimerHandle(float InTickPeriod, FWidgetActiveTimerDelegate InDelegate, double InNextExecutionTime)
		: TickPeriod(InTickPeriod), NextExecutionTime(InNextExecutionTime), LastExecutionTime(InNextExecutionTime - InTickPeriod), Delegate(MoveTemp(InDelegate))
	{
	}

	bool IsPendingRemoval() const { return bPendingRemoval; }
	/** Runs the delegate when it is due; false when the timer is finished. */
	bool ExecuteIfDue(double CurrentTime, float FrameDeltaTime);
	void MarkForRemoval() { bPendingRemoval = true; }

private:
	float TickPeriod;
	double NextExecutionTime;
	double LastExecutionTime;
	FWidgetActiveTimerDelegate Delegate;
	bool bPendingRemoval = false;
};

/**
 * The base of every widget. Layout is two passes: SlatePrepass computes desired sizes bottom-up, then painting
 * arranges children top-down (OnArrangeChildren) and paints them, caching each widget's geometry.
 */
class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** Applies the arguments every widget takes (visibility, enabled state, render opacity). */
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

	// Layout

	/** Computes and caches the desired size of this widget and all its visible descendants. */
	void SlatePrepass(float InLayoutScaleMultiplier = 1.f);
	const FVector2D& GetDesiredSize() const { return DesiredSize; }
	virtual FChildren* GetChildren() = 0;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	/** Arranges the visible children, skipping collapsed ones. */
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;

	// Paint

	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	/** Geometry of the last paint; zero-sized before the widget has been laid out. */
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }

	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) {}

	// State

	void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = InVisibility; }
	EVisibility GetVisibility() const { return Visibility.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState) { EnabledState = InEnabledState; }
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetRenderOpacity(float InOpacity) { RenderOpacity = InOpacity; }
	float GetRenderOpacity() const { return RenderOpacity; }
	bool IsHovered() const { return bIsHovered; }
	bool IsDirectlyHovered() const { return bIsDirectlyHovered; }
	void SetTag(FName InTag) { Tag = InTag; }
	FName GetTag() const { return Tag; }
	/** The class name the widget was declared with (SNew, SAssignNew); "SWidget" for one made otherwise. */
	FName GetType() const { return Type; }
	FString GetTypeAsString() const { return Type.ToString(); }
	void SetWidgetType(const ANSICHAR* InType);

	// Focus and capture (the application's state seen from the widget)

	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	bool HasMouseCapture() const;

	// Events; the defaults leave the event unhandled so that it bubbles to the parent.

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { return FReply::Unhandled(); }
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { bIsHovered = true; }
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent) { bIsHovered = false; }
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) { return FReply::Unhandled(); }
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent) {}
	virtual void OnMouseCaptureLost() {}

	/** Only the application sets the hover state, on its way in and out of the hovered path. */
	void SetHoveredByApplication(bool bInHovered, bool bInDirectly) { bIsHovered = bInHovered; bIsDirectlyHovered = bInDirectly; }

	// Active timers

	TSharedRef<FActiveTimerHandle> RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction);
	void UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle);
	/** Runs the due timers and drops the finished ones. */
	void ExecuteActiveTimers(double CurrentTime, float DeltaTime);
	bool HasActiveTimers() const { return ActiveTimers.Num() > 0; }

	/** Current time of the application that ticks the widgets; set by it every frame. */
	static double GetCurrentTime();
	static void SetCurrentTime(double InTime);

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const = 0;
	/** The draw effect for a widget drawn enabled or not. */
	static ESlateDrawEffect DrawEffectFor(bool bEnabled) { return bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect; }

	TAttribute<EVisibility> Visibility;
	TAttribute<bool> EnabledState;
	float RenderOpacity = 1.f;
	bool bIsHovered = false;
	bool bIsDirectlyHovered = false;

private:
	FVector2D DesiredSize = FVector2D(0.f, 0.f);
	mutable FGeometry CachedGeometry;
	FName Tag;
	FName Type;
	TArray<TSharedRef<FActiveTimerHandle>> ActiveTimers;
};
