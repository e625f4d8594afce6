#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Templates/UniquePtr.h"

class SWidget;

/** The children of a widget, as the layout and routing code walks them. */
class SLATECORE_API FChildren
{
public:
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const = 0;
};

class SLATECORE_API FNoChildren : public FChildren
{
public:
	virtual int32 Num() const override { return 0; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const override;
};

/** The null widget: the content of an empty slot, zero-sized, drawing nothing. */
class SLATECORE_API SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};

/** A slot holds one child widget; SlotType is the concrete slot, for the fluent setters. */
class SLATECORE_API FSlotBase
{
public:
	FSlotBase();
	virtual ~FSlotBase() = default;

	void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
	TSharedRef<SWidget> DetachWidget();
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }

private:
	TSharedRef<SWidget> Widget;
};

template <typename SlotType>
class TSlotBase : public FSlotBase
{
public:
	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
};

/** Padding and alignment of a child inside the room its parent gives it. */
template <typename SlotType>
class TAlignedSlot : public TSlotBase<SlotType>
{
public:
	SlotType& HAlign(EHorizontalAlignment InHAlign) { HAlignment = InHAlign; return static_cast<SlotType&>(*this); }
	SlotType& VAlign(EVerticalAlignment InVAlign) { VAlignment = InVAlign; return static_cast<SlotType&>(*this); }
	SlotType& Padding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; return static_cast<SlotType&>(*this); }
	SlotType& Padding(float Uniform) { return Padding(FMargin(Uniform)); }
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
	SlotType& Padding(float Left, float Top, float Right, float Bottom) { return Padding(FMargin(Left, Top, Right, Bottom)); }

	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
	TAttribute<FMargin> SlotPadding = FMargin(0.f);
};

/** The single aligned child of a compound widget or a border. */
class FSimpleSlot : public TAlignedSlot<FSimpleSlot>, public FChildren
{
public:
	virtual int32 Num() const override { return 1; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const override { return GetWidget(); }
};

/** Slots owned by a panel, in order. */
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	virtual int32 Num() const override { return Slots.Num(); }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

	int32 Add(SlotType* Slot) { return Slots.Add(TUniquePtr<SlotType>(Slot)); }
	void Insert(SlotType* Slot, int32 Index) { Slots.Insert(TUniquePtr<SlotType>(Slot), Index); }
	void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
	void Empty() { Slots.Empty(); }
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

	/** Removes the slot holding the widget; its index, or INDEX_NONE when no slot holds it. */
	int32 Remove(const TSharedRef<SWidget>& Widget)
	{
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index]->GetWidget() == Widget)
			{
				Slots.RemoveAt(Index);
				return Index;
			}
		}
		return INDEX_NONE;
	}

private:
	TArray<TUniquePtr<SlotType>> Slots;
};
