/*
 * Measures and draws text that BreakLines has split into lines. Layout and painting each break the
 * text anew, with the same rule for the wrap width but each with its own scale. With auto-wrap the
 * width comes from the cached geometry of an earlier arrangement, so the size can need a further
 * layout pass to settle.
 */
#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Styling/CoreStyle.h"

void STextBlock::Construct(const FArguments& InArgs)
{
	const FTextBlockStyle& Style = InArgs._TextStyle ? *InArgs._TextStyle : FCoreStyle::Get().GetWidgetStyle<FTextBlockStyle>(TEXT("NormalText"));
	BoundText = InArgs._Text;
	Font = InArgs._Font.IsSet() ? InArgs._Font : TAttribute<FSlateFontInfo>(Style.Font);
	ColorAndOpacity = InArgs._ColorAndOpacity.IsSet() ? InArgs._ColorAndOpacity : TAttribute<FSlateColor>(Style.ColorAndOpacity);
	AutoWrapText = InArgs._AutoWrapText;
	WrapTextAt = InArgs._WrapTextAt;
	Justification = InArgs._Justification;
	ShadowOffset = InArgs._ShadowOffset;
	ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
}

// Splits at newlines, then fills each line greedily. If each character is 10 wide and WrapWidth is
// 100, "aaaa bbbb cccc" measures 90 after two words and 140 after three, so it becomes "aaaa bbbb"
// and "cccc".
TArray<FString> STextBlock::BreakLines(const FString& Text, const FSlateFontInfo& InFont, float WrapWidth, float FontScale)
{
	TArray<FString> Lines;
	const FSlateFontMeasure Measure;
	TArray<FString> Paragraphs;
	// Empty entries are kept, so blank lines in the text survive.
	Text.ParseIntoArray(Paragraphs, TEXT("\n"), false);
	for (const FString& Paragraph : Paragraphs)
	{
		if (WrapWidth <= 0.f)
		{
			Lines.Add(Paragraph);
			continue;
		}
		TArray<FString> Words;
		// Empty entries are dropped here, so runs of spaces shrink to one when wrapping, unlike in
		// the unwrapped case above.
		Paragraph.ParseIntoArray(Words, TEXT(" "), true);
		FString Line;
		for (const FString& Word : Words)
		{
			const FString Candidate = Line.IsEmpty() ? Word : Line + TEXT(" ") + Word;
			// The emptiness test lets a word wider than WrapWidth stand on its own line without an
			// empty line before it.
			if (!Line.IsEmpty() && Measure.Measure(Candidate, InFont, FontScale).X > WrapWidth)
			{
				Lines.Add(Line);
				Line = Word;
			}
			else
			{
				Line = Candidate;
			}
		}
		// Adds the unfinished last line, which for an empty paragraph is the blank line itself.
		Lines.Add(Line);
	}
	return Lines;
}

// A positive explicit width wins over auto-wrap, and 0 tells BreakLines not to wrap.
float STextBlock::GetWrapWidth() const
{
	const float At = WrapTextAt.Get();
	if (At > 0.f)
	{
		return At;
	}
	return AutoWrapText.Get() ? GetCachedGeometry().GetLocalSize().X : 0.f;
}

FVector2D STextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const_cast<STextBlock*>(this)->LayoutScale = LayoutScaleMultiplier;
	const FString Text = BoundText.Get().ToString();
	if (Text.IsEmpty())
	{
		// Empty text still asks for one line of height, so the block does not collapse.
		return FVector2D(0.f, FSlateFontMeasure().GetMaxCharacterHeight(Font.Get(), LayoutScaleMultiplier));
	}
	const FString Joined = FString::Join(BreakLines(Text, Font.Get(), GetWrapWidth(), LayoutScaleMultiplier), TEXT("\n"));
	return FSlateFontMeasure().Measure(Joined, Font.Get(), LayoutScaleMultiplier);
}

int32 STextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const FSlateFontInfo FontInfo = Font.Get();
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get().GetColor(InWidgetStyle);
	const FSlateFontMeasure Measure;
	const float LineHeight = Measure.GetMaxCharacterHeight(FontInfo, AllottedGeometry.Scale);
	const TArray<FString> Lines = BreakLines(BoundText.Get().ToString(), FontInfo, GetWrapWidth(), AllottedGeometry.Scale);
	const ETextJustify::Type Justify = Justification.Get();
	const FVector2D Shadow = ShadowOffset.Get();
	const bool bShadow = (Shadow.X != 0.f || Shadow.Y != 0.f) && ShadowColorAndOpacity.Get().A > 0.f;
	FLinearColor ShadowTint = ShadowColorAndOpacity.Get();
	// The shadow fades along with the text.
	ShadowTint.A *= Tint.A;
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const float Slack = AllottedGeometry.GetLocalSize().X - Measure.Measure(Lines[Index], FontInfo, AllottedGeometry.Scale).X;
		const float X = Justify == ETextJustify::Left ? 0.f : Justify == ETextJustify::Center ? Slack * 0.5f : Slack;
		const FGeometry LineGeometry = AllottedGeometry.MakeChild(FVector2D(X, LineHeight * float(Index)), FVector2D(AllottedGeometry.GetLocalSize().X, LineHeight));
		if (bShadow)
		{
			const FGeometry ShadowGeometry = AllottedGeometry.MakeChild(LineGeometry.Position + Shadow, LineGeometry.GetLocalSize());
			// Shadows lie one layer below the text of all lines, so the shadow of one line cannot
			// cover the glyphs of the next.
			FSlateDrawElement::MakeText(OutDrawElements, LayerId, ShadowGeometry, Lines[Index], FontInfo, DrawEffectFor(bParentEnabled), ShadowTint);
		}
		FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1, LineGeometry, Lines[Index], FontInfo, DrawEffectFor(bParentEnabled), Tint);
	}
	return LayerId + 1;
}
