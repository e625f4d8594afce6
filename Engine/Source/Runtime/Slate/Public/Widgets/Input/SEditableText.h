/*
 * Declares a single-line text editor that keeps its own string and two indices into it, the caret
 * and the selection anchor. Key, character and mouse events come in through the widget overrides,
 * while the private helpers insert, delete, move the caret and commit. Listeners hear of changes
 * and commits through separate delegates. Gaining and losing focus bracket an edit, with the
 * earlier text kept for a revert.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
/* The second parameter says how the edit ended, so a handler can tell Enter from a loss of focus. */
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);
/* The returned reply lets the handler claim a key. */
DECLARE_DELEGATE_RetVal_TwoParams(FReply, FOnKeyDown, const FGeometry&, const FKeyEvent&);

/** One line of editable text with a caret and a selection, typed into while it has keyboard focus. */
class SLATE_API SEditableText : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableText)
		: _Style(nullptr)
		, _IsReadOnly(false)
		, _SelectAllTextWhenFocused(false)
		, _RevertTextOnEscape(false)
		, _ClearKeyboardFocusOnCommit(true)
		, _MinDesiredWidth(0.f)
		{}
		SLATE_STYLE_ARGUMENT(FEditableTextStyle, Style)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_ATTRIBUTE(bool, SelectAllTextWhenFocused)
		SLATE_ATTRIBUTE(bool, RevertTextOnEscape)
		SLATE_ATTRIBUTE(bool, ClearKeyboardFocusOnCommit)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
		SLATE_EVENT(FOnKeyDown, OnKeyDownHandler)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* Returns the text as it stands now, including edits not yet committed. */
	FText GetText() const { return FText::FromString(EditedText); }
	/** Replaces the text; the caret goes to its end. Raises OnTextChanged when the text differs. */
	void SetText(const TAttribute<FText>& InNewText);
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor) { ColorAndOpacity = InColor; }
	void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly) { bIsReadOnly = InIsReadOnly; }
	void SetOnKeyDownHandler(FOnKeyDown InHandler) { OnKeyDownHandler = MoveTemp(InHandler); }

	void SelectAllText();
	/* Brings the anchor to the caret, so the caret stays put and no text is deleted. */
	void ClearSelection() { SelectionAnchor = CaretPosition; }
	/* Either index may be the larger: anchor 5 with caret 2 selects the three characters at 2, 3
	   and 4, so order the two before cutting a range. */
	bool AnyTextSelected() const { return SelectionAnchor != CaretPosition; }
	int32 GetCaretPosition() const { return CaretPosition; }

	/* Does not depend on bIsReadOnly, so read-only text can take focus too. */
	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent) override;

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	/** Replaces the selection (or inserts at the caret) with Text. */
	void InsertAtCaret(const FString& Text);
	/** Deletes the selection, or Count characters from the caret (negative: before it). */
	void DeleteAtCaret(int32 Count);
	void MoveCaret(int32 NewPosition);
	void CommitText(ETextCommit::Type CommitType);
	void NotifyTextChanged();
	float MeasureWidth(const FString& Text, float Scale) const;

	/* Holds a plain string; no member here keeps the attribute passed to SetText. */
	FString EditedText;
	/** The text when focus arrived, restored by Escape when RevertTextOnEscape is set. */
	FString OriginalText;
	/* Must stay between 0 and the length of EditedText, as must the anchor, so code that shortens
	   the string has to adjust both. */
	int32 CaretPosition = 0;
	int32 SelectionAnchor = 0;

	FEditableTextStyle Style;
	TAttribute<FText> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	/* May be bound, so the answer can change while the text has focus; read it at each edit. */
	TAttribute<bool> bIsReadOnly;
	TAttribute<bool> bSelectAllTextWhenFocused;
	TAttribute<bool> bRevertTextOnEscape;
	TAttribute<bool> bClearKeyboardFocusOnCommit;
	TAttribute<float> MinDesiredWidth;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	FOnKeyDown OnKeyDownHandler;
};
