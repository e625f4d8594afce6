/*
 * Runs the per-frame life of a widget: SlatePrepass measures the tree from the leaves up,
 * ArrangeChildren places the children, and Paint ticks the widget, records it for hit testing and
 * draws it through OnPaint. Prepass must precede painting, because arranging relies on the desired
 * sizes it stores. Active timers run separately through ExecuteActiveTimers, against a clock
 * shared by all widgets that SetCurrentTime moves.
 */
#include "Widgets/SWidget.h"

#include "Application/SlateApplicationBase.h"
#include "Containers/StringConv.h"
#include "Layout/Children.h"
#include "Layout/HittestGrid.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

namespace
{
	double GSlateCurrentTime = 0.0;
}

TAlwaysValidWidget::TAlwaysValidWidget() : Widget(SNullWidget::NullWidget) {}

bool FActiveTimerHandle::ExecuteIfDue(double CurrentTime, float FrameDeltaTime)
{
	// A timer unregistered earlier in the same pass is still in the snapshot being run, and stops
	// here.
	if (bPendingRemoval)
	{
		return false;
	}
	if (CurrentTime < NextExecutionTime)
	{
		return true;
	}
	// A periodic timer gets the time since its own last run, not the frame time. With a period of
	// 0.5, a last run at 10.0 and a call at 10.6, it gets 0.6 and is next due at 11.1; missed
	// periods are not made up.
	const float DeltaTime = TickPeriod > 0.f ? float(CurrentTime - LastExecutionTime) : FrameDeltaTime;
	LastExecutionTime = CurrentTime;
	NextExecutionTime = CurrentTime + TickPeriod;
	if (Delegate.IsBound() && Delegate.Execute(CurrentTime, DeltaTime) == EActiveTimerReturnType::Continue)
	{
		// The delegate may have unregistered its own timer while running, which overrides its
		// Continue.
		return !bPendingRemoval;
	}
	bPendingRemoval = true;
	return false;
}

SWidget::SWidget() : Visibility(EVisibility::Visible), EnabledState(true), Type(TEXT("SWidget")) {}

SWidget::~SWidget() = default;

void SWidget::SetWidgetType(const ANSICHAR* InType)
{
	Type = FName(UTF8_TO_TCHAR(InType));
}

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	Visibility = Args._Visibility;
	EnabledState = Args._IsEnabled;
	RenderOpacity = Args._RenderOpacity;
	Tag = Args._Tag;
}

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	if (FChildren* Children = GetChildren())
	{
		for (int32 Index = 0; Index < Children->Num(); ++Index)
		{
			// Holding a strong reference keeps the child alive while it is measured.
			const TSharedRef<SWidget> Child = Children->GetChildAt(Index);
			// A skipped child keeps the desired size of an earlier prepass, so a parent must check
			// visibility before using that size.
			if (Child->GetVisibility().TakesSpace())
			{
				Child->SlatePrepass(InLayoutScaleMultiplier);
			}
		}
	}
	// Comes after the loop because ComputeDesiredSize may read the children's new sizes.
	DesiredSize = GetVisibility().TakesSpace() ? ComputeDesiredSize(InLayoutScaleMultiplier) : FVector2D(0.f, 0.f);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// OnArrangeChildren may add every child; collapsed ones are filtered out here, so overrides
	// need not check. Children that take space without being visible stay in the list, and Paint
	// returns early for them.
	FArrangedChildren All;
	OnArrangeChildren(AllottedGeometry, All);
	for (const FArrangedWidget& Arranged : All.GetInternalArray())
	{
		if (Arranged.Widget->GetVisibility().TakesSpace())
		{
			ArrangedChildren.AddWidget(Arranged);
		}
	}
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const EVisibility MyVisibility = GetVisibility();
	SWidget* MutableThis = const_cast<SWidget*>(this);
	// Stored before the visibility test, so a hidden widget that is painted still has its geometry
	// updated.
	CachedGeometry = AllottedGeometry;
	if (!MyVisibility.IsVisible())
	{
		return LayerId;
	}

	MutableThis->Tick(AllottedGeometry, Args.GetCurrentTime(), Args.GetDeltaTime());

	FPaintArgs ChildArgs = Args;
	if (FHittestGrid* Grid = Args.GetGrid())
	{
		const bool bHitTestable = Args.AreChildrenHitTestable() && MyVisibility.IsHitTestVisible();
		const int32 MyIndex = Grid->AddWidget(MutableThis->AsShared(), AllottedGeometry, Args.GetParentIndex(), bHitTestable);
		// The inherited flag is combined with this widget's own, so once an ancestor shuts its
		// children out of hit testing, nothing deeper can turn it on again. The new index makes
		// this widget the parent in the children's grid entries.
		ChildArgs = Args.WithNewParent(MyIndex, Args.AreChildrenHitTestable() && MyVisibility.AreChildrenHitTestVisible());
	}

	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendOpacity(RenderOpacity);
	return OnPaint(ChildArgs, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled && IsEnabled());
}

bool SWidget::HasKeyboardFocus() const
{
	// Get() dereferences the application pointer, so the IsInitialized() test must come first.
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().HasFocus(this);
}

bool SWidget::HasMouseCapture() const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().DoesWidgetHaveMouseCapture(this);
}

TSharedRef<FActiveTimerHandle> SWidget::RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction)
{
	// The first run is due one period after the shared clock's time, so ExecuteActiveTimers must
	// be given times from that same clock.
	TSharedRef<FActiveTimerHandle> Handle = MakeShared<FActiveTimerHandle>(TickPeriod, MoveTemp(TickFunction), GetCurrentTime() + TickPeriod);
	ActiveTimers.Add(Handle);
	return Handle;
}

void SWidget::UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle)
{
	// Removal from the list alone would not stop a pass of ExecuteActiveTimers that already copied
	// the handle.
	ActiveTimerHandle->MarkForRemoval();
	ActiveTimers.Remove(ActiveTimerHandle);
}

void SWidget::ExecuteActiveTimers(double CurrentTime, float DeltaTime)
{
	// A timer may register or remove timers, so run a snapshot.
	const TArray<TSharedRef<FActiveTimerHandle>> Timers = ActiveTimers;
	for (const TSharedRef<FActiveTimerHandle>& Timer : Timers)
	{
		if (!Timer->ExecuteIfDue(CurrentTime, DeltaTime))
		{
			ActiveTimers.Remove(Timer);
		}
	}
}

double SWidget::GetCurrentTime()
{
	return GSlateCurrentTime;
}

void SWidget::SetCurrentTime(double InTime)
{
	GSlateCurrentTime = InTime;
}
