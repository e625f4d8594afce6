#include <gtest/gtest.h>

#include "CoreGlobals.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameViewportRenderer.h"
#include "LaunchEngineLoop.h"
#include "Renderer.h"
#include "Styling/SlateBrush.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"

namespace
{
	// The variable lives as long as the process; the next test starts from the full resolution.
	void ResetScreenPercentage()
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Set(100.0f, ECVF_SetByConsole);
	}
}

// A widget put on the game viewport is drawn in the frame at the viewport's DPI scale, above the game and only in
// the frame with the UI; the command line's console commands scale the scene's resolution, not the frame's.
TEST(EngineLoop, ViewportWidgetsAreDrawnOverTheGame)
{
	// The saved folder is the test's own (TESSARY_SAVED_DIR).
	ANSICHAR* ArgV[] = { const_cast<ANSICHAR*>("TessaryGame"), const_cast<ANSICHAR*>("-Headless"),
		const_cast<ANSICHAR*>("-UseFixedTimeStep"), const_cast<ANSICHAR*>("-ResX=320"), const_cast<ANSICHAR*>("-ResY=200"),
		const_cast<ANSICHAR*>("-ExecCmds=r.ScreenPercentage 50, no.SuchVariable 1") };
	FEngineLoop EngineLoop;
	ASSERT_EQ(EngineLoop.PreInit(UE_ARRAY_COUNT(ArgV), ArgV), 0);
	ASSERT_EQ(EngineLoop.Init(), 0);
	const UGameEngine* Engine = Cast<UGameEngine>(GEngine);
	ASSERT_TRUE(Engine && Engine->GameInstance);
	UGameViewportClient* Viewport = Engine->GameInstance->GetWorldContext()->GameViewport;
	ASSERT_NE(Viewport, nullptr);
	TArray<FColor> Pixels;
	EngineLoop.Tick();
	if (!EngineLoop.GetViewportRenderer()->GetRenderer().ReadFrame(true, Pixels))
	{
		EngineLoop.Exit();
		GTEST_SKIP() << "no headless rendering on this machine";
	}
	EXPECT_EQ(EngineLoop.GetViewportRenderer()->GetRenderer().GetSceneSize(), FIntPoint(160, 100));
	// 200 lines are below the scale curve's first key.
	const float Scale = FSlateApplication::Get().GetApplicationScale();
	EXPECT_NEAR(Scale, 0.444f, 1e-5f);

	const FSlateColorBrush Green(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
	Viewport->AddViewportWidgetContent(
		SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(40.0f, 20.0f, 0.0f, 0.0f))
		[
			SNew(SBox).WidthOverride(60.0f).HeightOverride(30.0f)
			[
				SNew(SBorder).BorderImage(&Green)
			]
		]);
	EngineLoop.Tick();

	FIntPoint Size;
	ASSERT_TRUE(EngineLoop.GetViewportRenderer()->GetRenderer().ReadFrame(true, Pixels, &Size));
	ASSERT_EQ(Size, FIntPoint(320, 200));
	const auto At = [&](float X, float Y) { return Pixels[FMath::FloorToInt(Y * Scale) * Size.X + FMath::FloorToInt(X * Scale)]; };
	EXPECT_EQ(At(70, 35).G, 255);
	EXPECT_EQ(At(70, 35).R, 0);
	EXPECT_EQ(At(70, 35).B, 0);
	EXPECT_NE(At(20, 10), FColor(0, 255, 0, 255));
	EXPECT_NE(At(110, 35), FColor(0, 255, 0, 255));
	TArray<FColor> GameOnly;
	ASSERT_TRUE(EngineLoop.GetViewportRenderer()->GetRenderer().ReadFrame(false, GameOnly));
	EXPECT_NE(GameOnly[FMath::FloorToInt(35 * Scale) * Size.X + FMath::FloorToInt(70 * Scale)], FColor(0, 255, 0, 255));
	EngineLoop.Exit();
	ResetScreenPercentage();
}
