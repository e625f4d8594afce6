#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"

/** The toolkit's built-in look: the named widget styles and the default font. */
class SLATECORE_API FCoreStyle
{
public:
	static const FCoreStyle& Get();

	/** The default sans face, "Regular" or "Bold", at Size points. */
	static FSlateFontInfo GetDefaultFontStyle(FName TypefaceFontName, float Size);

	/** A style by name ("Button", "NormalEditableTextBox", "NormalText", "ProgressBar"); a default one for any other name. */
	template <typename WidgetStyleType>
	const WidgetStyleType& GetWidgetStyle(FName PropertyName) const
	{
		return GetStyle<WidgetStyleType>(PropertyName);
	}

	/** A brush by name ("WhiteBrush", "GenericWhiteBox"); the white brush for any other name. */
	const FSlateBrush* GetBrush(FName PropertyName) const;

private:
	FCoreStyle();

	template <typename WidgetStyleType>
	const WidgetStyleType& GetStyle(FName PropertyName) const;

	FTextBlockStyle NormalText;
	FButtonStyle Button;
	FEditableTextBoxStyle NormalEditableTextBox;
	FEditableTextStyle NormalEditableText;
	FProgressBarStyle ProgressBar;
	FSlateColorBrush WhiteBrush;
};

template <> SLATECORE_API const FTextBlockStyle& FCoreStyle::GetStyle<FTextBlockStyle>(FName PropertyName) const;
template <> SLATECORE_API const FButtonStyle& FCoreStyle::GetStyle<FButtonStyle>(FName PropertyName) const;
template <> SLATECORE_API const FEditableTextBoxStyle& FCoreStyle::GetStyle<FEditableTextBoxStyle>(FName PropertyName) const;
template <> SLATECORE_API const FEditableTextStyle& FCoreStyle::GetStyle<FEditableTextStyle>(FName PropertyName) const;
template <> SLATECORE_API const FProgressBarStyle& FCoreStyle::GetStyle<FProgressBarStyle>(FName PropertyName) const;
