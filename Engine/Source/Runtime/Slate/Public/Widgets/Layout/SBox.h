/*
 * Declares a container that adjusts the desired size of its one child, and the optional size type
 * it uses for that. Each limit is an attribute holding an optional value, so it can be absent,
 * fixed or bound. The limits act on the size reported to the parent, while padding and alignment
 * sit in the child slot and place the child within the area granted.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** A size that may be left unset. */
struct FOptionalSize
{
	FOptionalSize() = default;
	/* Not explicit, so a plain float can be passed as a size. A size of 0 counts as set, unlike a
	   default-constructed one. */
	FOptionalSize(float InSize) : Size(InSize), bIsSet(true) {}

	bool IsSet() const { return bIsSet; }
	/* Gives 0 when unset, so test IsSet first; otherwise an absent maximum would read as a limit
	   of 0. */
	float Get() const { return Size; }

private:
	float Size = 0.f;
	bool bIsSet = false;
};

/** One child with fixed, minimum or maximum desired sizes. */
class SLATE_API SBox : public SPanel
{
public:
	SLATE_BEGIN_ARGS(SBox)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.f))
		{}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override { return &ChildSlot; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }
	void SetWidthOverride(const TAttribute<FOptionalSize>& InSize) { WidthOverride = InSize; }
	void SetHeightOverride(const TAttribute<FOptionalSize>& InSize) { HeightOverride = InSize; }
	void SetMinDesiredWidth(const TAttribute<FOptionalSize>& InSize) { MinDesiredWidth = InSize; }
	void SetMinDesiredHeight(const TAttribute<FOptionalSize>& InSize) { MinDesiredHeight = InSize; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.Padding(InPadding); }
	void SetHAlign(EHorizontalAlignment InHAlign) { ChildSlot.HAlign(InHAlign); }
	void SetVAlign(EVerticalAlignment InVAlign) { ChildSlot.VAlign(InVAlign); }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

	FSimpleSlot ChildSlot;
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	/* The two maximums have no setter here, so they come in as construction arguments; bind them
	   if they must change later. */
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
