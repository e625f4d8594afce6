/*
 * Wraps an editable text in a border and forwards the text calls to it, so the string, caret and
 * selection live in the inner widget alone. The box itself adds a style, with a background and
 * foreground picked by its private getters. Construct must run before the forwarding methods,
 * which use the inner pointer without a null check.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Input/SEditableText.h"
#include "Widgets/Layout/SBorder.h"

/** An editable text on a background that shows whether the text is hovered or focused. */
class SLATE_API SEditableTextBox : public SBorder
{
public:
	/* Font, ForegroundColor and Padding get no default here, so Construct can tell by IsSet
	   whether the caller gave them. */
	SLATE_BEGIN_ARGS(SEditableTextBox)
		: _Style(nullptr)
		, _IsReadOnly(false)
		, _SelectAllTextWhenFocused(false)
		, _RevertTextOnEscape(false)
		, _ClearKeyboardFocusOnCommit(true)
		, _MinDesiredWidth(0.f)
		{}
		SLATE_STYLE_ARGUMENT(FEditableTextBoxStyle, Style)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(FMargin, Padding)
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

	FText GetText() const { return EditableText->GetText(); }
	void SetText(const TAttribute<FText>& InNewText) { EditableText->SetText(InNewText); }
	void SetHintText(const TAttribute<FText>& InHintText) { EditableText->SetHintText(InHintText); }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { EditableText->SetFont(InFont); }
	void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly) { EditableText->SetIsReadOnly(InIsReadOnly); }
	void SetStyle(const FEditableTextBoxStyle* InStyle);
	void SelectAllText() { EditableText->SelectAllText(); }
	TSharedRef<SEditableText> GetEditableText() const { return EditableText.ToSharedRef(); }

	/** Focus given to the box goes to its text. */
	virtual bool SupportsKeyboardFocus() const override { return true; }
	/* The box has to accept focus itself, or a request aimed at it could not be passed on to the
	   inner text. */
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	/** True when the box's text has keyboard focus. */
	bool HasKeyboardFocusInText() const { return EditableText->HasKeyboardFocus(); }

private:
	const FSlateBrush* GetBorderImage() const;
	FSlateColor GetForegroundColor() const;

	FEditableTextBoxStyle Style;
	TAttribute<FSlateColor> ForegroundOverride;
	/* Null until it is assigned; ToSharedRef in GetEditableText also needs it to be non-null. */
	TSharedPtr<SEditableText> EditableText;
};
