/*
 * Checks that the medium font is null until a started engine exists, and that its Regular and Bold
 * faces then come from the DejaVu Sans files.
 */
#include "Engine/Font.h"
#include "StartedEngine.h"

#include <gtest/gtest.h>

TEST(EngineFonts, TheMediumFontIsARuntimeFontWithRegularAndBoldFaces)
{
	EXPECT_EQ(UEngine::GetMediumFont(), nullptr);
	FStartedEngine Engine;
	const UFont* Font = UEngine::GetMediumFont();
	ASSERT_NE(Font, nullptr);
	EXPECT_EQ(Font->FontCacheType, EFontCacheType::Runtime);
	EXPECT_TRUE(Font->GetTypefaceFilename(FName(TEXT("Regular"))).EndsWith(TEXT("DejaVuSans.ttf")));
	EXPECT_TRUE(Font->GetTypefaceFilename(FName(TEXT("Bold"))).EndsWith(TEXT("DejaVuSans-Bold.ttf")));
}
