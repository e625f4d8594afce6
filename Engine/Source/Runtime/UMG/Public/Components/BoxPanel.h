/*
 * Declares a shared base for row and column panels, with the direction left to subclasses. A
 * subclass supplies two things: MakeBox picks the Slate box and GetSlotClass picks the slot type
 * that AddChild creates. The base then builds, adds and removes children the same way for both.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/BoxPanelSlot.h"
#include "Components/PanelWidget.h"
#include "BoxPanel.generated.h"

// Children in a row or a column.
UCLASS(Abstract)
class UMG_API UBoxPanelWidget : public UPanelWidget
{
	GENERATED_BODY()

protected:
	// The toolkit box of this panel's direction.
	virtual TSharedRef<SBoxPanel> MakeBox() const;

	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void OnSlotAdded(UPanelSlot* InSlot) override;
	virtual void OnSlotRemoved(UPanelSlot* InSlot) override;

	// Null until RebuildWidget runs; the slot hooks do nothing before that.
	TSharedPtr<SBoxPanel> MyBox;
};

// Children in a column.
UCLASS()
class UMG_API UVerticalBox : public UBoxPanelWidget
{
	GENERATED_BODY()

public:
	// Null when Content is null.
	UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content) { return Cast<UVerticalBoxSlot>(AddChild(Content)); }

protected:
	virtual UClass* GetSlotClass() const override { return UVerticalBoxSlot::StaticClass(); }
	virtual TSharedRef<SBoxPanel> MakeBox() const override;
};

// Children in a row.
UCLASS()
class UMG_API UHorizontalBox : public UBoxPanelWidget
{
	GENERATED_BODY()

public:
	UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content) { return Cast<UHorizontalBoxSlot>(AddChild(Content)); }

protected:
	virtual UClass* GetSlotClass() const override { return UHorizontalBoxSlot::StaticClass(); }
	virtual TSharedRef<SBoxPanel> MakeBox() const override;
};
