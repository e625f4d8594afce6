/*
 * Keeps a line of text with a caret and a selection anchor, and turns keys, characters and clicks
 * into edits. The selection is the span between anchor and caret, in either order, and is empty
 * when they are equal. Typed edits go through InsertAtCaret and DeleteAtCaret, which raise
 * OnTextChanged, whereas OnTextCommitted is raised by Enter, by an Escape that reverts and by loss
 * of focus. Gaining focus takes the snapshot that Escape can restore.
 */
#include "Widgets/Input/SEditableText.h"

#include "Application/SlateApplicationBase.h"
#include "Fonts/FontMeasure.h"
#include "Styling/CoreStyle.h"

void SEditableText::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? *InArgs._Style : FCoreStyle::Get().GetWidgetStyle<FEditableTextStyle>(TEXT("NormalEditableText"));
	HintText = InArgs._HintText;
	Font = InArgs._Font.IsSet() ? InArgs._Font : TAttribute<FSlateFontInfo>(Style.Font);
	ColorAndOpacity = InArgs._ColorAndOpacity.IsSet() ? InArgs._ColorAndOpacity : TAttribute<FSlateColor>(Style.ColorAndOpacity);
	bIsReadOnly = InArgs._IsReadOnly;
	bSelectAllTextWhenFocused = InArgs._SelectAllTextWhenFocused;
	bRevertTextOnEscape = InArgs._RevertTextOnEscape;
	bClearKeyboardFocusOnCommit = InArgs._ClearKeyboardFocusOnCommit;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	OnKeyDownHandler = InArgs._OnKeyDownHandler;
	// Written directly rather than through SetText, so construction raises no OnTextChanged.
	EditedText = InArgs._Text.Get().ToString();
	CaretPosition = SelectionAnchor = EditedText.Len();
}

// Both positions move to the end because the old ones may lie beyond a shorter text. Setting an
// identical text still moves the caret but raises no change.
void SEditableText::SetText(const TAttribute<FText>& InNewText)
{
	const FString NewText = InNewText.Get().ToString();
	const bool bChanged = NewText != EditedText;
	EditedText = NewText;
	CaretPosition = SelectionAnchor = EditedText.Len();
	if (bChanged)
	{
		NotifyTextChanged();
	}
}

void SEditableText::SelectAllText()
{
	SelectionAnchor = 0;
	CaretPosition = EditedText.Len();
}

void SEditableText::NotifyTextChanged()
{
	OnTextChanged.ExecuteIfBound(GetText());
}

// Replaces the selection, or just inserts when it is empty. With "hello", anchor 1 and caret 4,
// inserting "X" keeps "h" and "o", giving "hXo" with the caret at 2.
void SEditableText::InsertAtCaret(const FString& Text)
{
	const int32 Start = FMath::Min(SelectionAnchor, CaretPosition);
	const int32 End = FMath::Max(SelectionAnchor, CaretPosition);
	EditedText = EditedText.Left(Start) + Text + EditedText.Mid(End);
	CaretPosition = SelectionAnchor = Start + Text.Len();
	NotifyTextChanged();
}

// Removes the selection if there is one and ignores Count; otherwise a negative Count deletes
// before the caret and a positive one after it. In "abcd" with the caret at 2, -1 gives the range
// 1 to 2 and leaves "acd", while 1 gives 2 to 3 and leaves "abd".
void SEditableText::DeleteAtCaret(int32 Count)
{
	int32 Start = FMath::Min(SelectionAnchor, CaretPosition);
	int32 End = FMath::Max(SelectionAnchor, CaretPosition);
	if (Start == End)
	{
		Start = FMath::Clamp(CaretPosition + FMath::Min(Count, 0), 0, EditedText.Len());
		End = FMath::Clamp(CaretPosition + FMath::Max(Count, 0), 0, EditedText.Len());
	}
	// Nothing to delete, as with backspace at position 0, so no change is announced.
	if (Start == End)
	{
		return;
	}
	EditedText = EditedText.Left(Start) + EditedText.Mid(End);
	CaretPosition = SelectionAnchor = Start;
	NotifyTextChanged();
}

// Clamping here lets the arrow keys pass a position one step beyond either end. Any selection
// collapses.
void SEditableText::MoveCaret(int32 NewPosition)
{
	CaretPosition = SelectionAnchor = FMath::Clamp(NewPosition, 0, EditedText.Len());
}

void SEditableText::CommitText(ETextCommit::Type CommitType)
{
	OnTextCommitted.ExecuteIfBound(GetText(), CommitType);
}

FReply SEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	// A bound handler sees each key first, and a handled reply suppresses the built-in behaviour
	// below.
	if (OnKeyDownHandler.IsBound())
	{
		const FReply Reply = OnKeyDownHandler.Execute(MyGeometry, InKeyEvent);
		if (Reply.IsEventHandled())
		{
			return Reply;
		}
	}

	const FName Key = InKeyEvent.GetKey();
	const bool bEditable = !bIsReadOnly.Get();
	// Enter commits in read-only mode too; only the deleting keys test bEditable.
	if (Key == SlateKeys::Enter())
	{
		CommitText(ETextCommit::OnEnter);
		FReply Reply = FReply::Handled();
		if (bClearKeyboardFocusOnCommit.Get())
		{
			Reply.ClearUserFocus(EFocusCause::SetDirectly);
		}
		return Reply;
	}
	if (Key == SlateKeys::Escape())
	{
		// The first Escape only drops the selection and a further one reverts. With neither to do,
		// the key stays unhandled so that a parent can react to it.
		if (AnyTextSelected())
		{
			ClearSelection();
			return FReply::Handled();
		}
		if (bRevertTextOnEscape.Get() && EditedText != OriginalText)
		{
			EditedText = OriginalText;
			MoveCaret(EditedText.Len());
			NotifyTextChanged();
			CommitText(ETextCommit::OnCleared);
			return FReply::Handled();
		}
		return FReply::Unhandled();
	}
	if (Key == SlateKeys::BackSpace() && bEditable)
	{
		DeleteAtCaret(-1);
		return FReply::Handled();
	}
	if (Key == SlateKeys::Delete() && bEditable)
	{
		DeleteAtCaret(1);
		return FReply::Handled();
	}
	if (Key == SlateKeys::Left())
	{
		// A selection collapses to its edge instead of stepping: with anchor 2 and caret 5, Left
		// goes to 2 and Right to 5.
		MoveCaret(AnyTextSelected() ? FMath::Min(CaretPosition, SelectionAnchor) : CaretPosition - 1);
		return FReply::Handled();
	}
	if (Key == SlateKeys::Right())
	{
		MoveCaret(AnyTextSelected() ? FMath::Max(CaretPosition, SelectionAnchor) : CaretPosition + 1);
		return FReply::Handled();
	}
	if (Key == SlateKeys::Home())
	{
		MoveCaret(0);
		return FReply::Handled();
	}
	if (Key == SlateKeys::End())
	{
		MoveCaret(EditedText.Len());
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SEditableText::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
	const TCHAR Character = InCharacterEvent.GetCharacter();
	// Control characters (backspace, tab, enter, escape...) arrive as keys, not as text.
	if (bIsReadOnly.Get() || Character < 32 || Character == 127)
	{
		return FReply::Unhandled();
	}
	InsertAtCaret(FString::Chr(Character));
	return FReply::Handled();
}

FReply SEditableText::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != SlateKeys::LeftMouseButton())
	{
		return FReply::Unhandled();
	}
	// Only a click on an already focused field places the caret. The first click just requests
	// focus, so a select-all done by OnFocusReceived is not undone.
	if (HasKeyboardFocus())
	{
		// Put the caret at the character boundary nearest the click.
		const float LocalX = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).X;
		int32 Best = 0;
		float BestDistance = FMath::Abs(LocalX);
		// Tries the width of each prefix. With boundaries at 0, 10 and 20, a click at 14 has
		// distances 14, 4 and 6 and picks 1; on a tie the strict comparison keeps the lower index.
		for (int32 Index = 1; Index <= EditedText.Len(); ++Index)
		{
			const float Distance = FMath::Abs(MeasureWidth(EditedText.Left(Index), MyGeometry.Scale) - LocalX);
			if (Distance < BestDistance)
			{
				Best = Index;
				BestDistance = Distance;
			}
		}
		MoveCaret(Best);
		return FReply::Handled();
	}
	return FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse);
}

FReply SEditableText::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	// Escape compares against this snapshot and restores it, so it has to be taken before typing
	// changes the text.
	OriginalText = EditedText;
	if (bSelectAllTextWhenFocused.Get())
	{
		SelectAllText();
	}
	return FReply::Handled();
}

// Commits even if nothing was edited, so receivers must expect an unchanged text.
void SEditableText::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	ClearSelection();
	CommitText(InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus);
}

float SEditableText::MeasureWidth(const FString& Text, float Scale) const
{
	return FSlateFontMeasure().Measure(Text, Font.Get(), Scale).X;
}

FVector2D SEditableText::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const FSlateFontMeasure Measure;
	const FString& Shown = EditedText.IsEmpty() ? HintText.Get().ToString() : EditedText;
	const FVector2D TextSize = Measure.Measure(Shown, Font.Get(), LayoutScaleMultiplier);
	// Keeps a full line of height even when both text and hint are empty.
	const float Height = FMath::Max(TextSize.Y, Measure.GetMaxCharacterHeight(Font.Get(), LayoutScaleMultiplier));
	// Room for the caret after the last character.
	return FVector2D(FMath::Max(TextSize.X + 2.f, MinDesiredWidth.Get()), Height);
}

int32 SEditableText::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FSlateFontInfo FontInfo = Font.Get();
	const FLinearColor TextColor = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get().GetColor(InWidgetStyle);
	const float Scale = AllottedGeometry.Scale;
	const float LineHeight = FSlateFontMeasure().GetMaxCharacterHeight(FontInfo, Scale);
	const bool bFocused = HasKeyboardFocus();

	// Highlight, text and caret use three successive layers, which puts the highlight beneath the
	// glyphs and the caret on top.
	if (bFocused && AnyTextSelected())
	{
		const float Start = MeasureWidth(EditedText.Left(FMath::Min(CaretPosition, SelectionAnchor)), Scale);
		const float End = MeasureWidth(EditedText.Left(FMath::Max(CaretPosition, SelectionAnchor)), Scale);
		FLinearColor SelectionColor(0.2f, 0.45f, 0.9f, 0.5f * TextColor.A);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.MakeChild(FVector2D(Start, 0.f), FVector2D(End - Start, LineHeight)),
			&Style.CaretImage, ESlateDrawEffect::None, SelectionColor);
	}

	if (EditedText.IsEmpty())
	{
		FLinearColor HintColor = TextColor;
		HintColor.A *= 0.5f;
		FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry, HintText.Get().ToString(), FontInfo, DrawEffectFor(bParentEnabled), HintColor);
	}
	else
	{
		FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, AllottedGeometry, EditedText, FontInfo, DrawEffectFor(bParentEnabled), TextColor);
	}

	if (bFocused)
	{
		const float CaretX = MeasureWidth(EditedText.Left(CaretPosition), Scale);
		const FLinearColor CaretColor = InWidgetStyle.GetColorAndOpacityTint() * Style.CaretImage.TintColor.GetColor(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 2, AllottedGeometry.MakeChild(FVector2D(CaretX, 0.f), FVector2D(1.f, LineHeight)),
			&Style.CaretImage, ESlateDrawEffect::None, CaretColor);
	}
	// The result is the same whether or not the caret was drawn, so later layers do not shift with
	// focus.
	return LayerId + 2;
}
