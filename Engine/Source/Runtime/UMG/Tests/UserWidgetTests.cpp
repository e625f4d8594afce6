/*
 * Runs user widgets from creation to garbage collection inside a real toolkit application, without
 * a window on the test's side. The fixture builds an engine, a world and a viewport for each test
 * and takes them down again. The tests then tick the application and read back what it laid out
 * and drew, so a geometry or draw check needs a tick before it. Weak pointers combined with forced
 * collections show who keeps an object alive.
 */
#include "UserWidgetTests.h"

#include "CanvasDrawList.h"
#include "Components/Image.h"
#include "Engine/Engine.h"
#include "Engine/GameEngine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "IImageWrapperModule.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SWidget.h"
#include <gtest/gtest.h>

namespace
{
	/** An engine with one game world shown in a game viewport, and the toolkit application running. */
	class FUserWidgetTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The initializer of a function's static runs once per process, so classes are
			// registered before the first test and not again for later ones.
			static const bool bBuilt = [] {
				ProcessNewlyLoadedUObjects();
				return true;
			}();
			(void)bBuilt;
			FSlateApplication::Create();
			Engine = NewObject<UGameEngine>(GetTransientPackage());
			// The tests force garbage collections and the fixture's pointers are invisible to the
			// collector, so the engine and the viewport are rooted.
			Engine->AddToRoot();
			GEngine = Engine;
			World = UWorld::CreateWorld(EWorldType::Game);
			FWorldContext& Context = Engine->CreateNewWorldContext(EWorldType::Game);
			// The context ties the world to its viewport; a world without one has no game
			// viewport, as the overlay test checks.
			Context.SetCurrentWorld(World);
			Context.GameViewport = NewObject<UGameViewportClient>(Engine);
			Context.GameViewport->AddToRoot();
			Viewport = Context.GameViewport;
		}

		void TearDown() override
		{
			Viewport->RemoveFromRoot();
			Engine->DestroyWorldContext(World);
			Engine->RemoveFromRoot();
			GEngine = nullptr;
			// Collects after the roots and GEngine are gone, but while the application still
			// exists for objects that let go of their widgets.
			CollectGarbage();
			FSlateApplication::Shutdown();
		}

		UGameEngine* Engine = nullptr;
		UWorld* World = nullptr;
		UGameViewportClient* Viewport = nullptr;
	};

	// Looks for an exact match of the whole string among the elements of the latest tick.
	bool DrawsText(const FString& Text)
	{
		for (const FSlateDrawElement& Element : FSlateApplication::Get().GetDrawElements().GetDrawElements())
		{
			if (Element.Type == FSlateDrawElement::EElementType::Text && Element.Text == Text)
			{
				return true;
			}
		}
		return false;
	}
}

TEST_F(FUserWidgetTest, UserWidgetAddedToTheViewportIsShownTickedAndRemoved)
{
	// UUserWidget is the parent of the requested type, not a child of it, so no widget is made.
	EXPECT_EQ(CreateWidget<UTestPanelWidget>(World, UUserWidget::StaticClass()), nullptr);

	UTestPanelWidget* Panel = CreateWidget<UTestPanelWidget>(World, UTestPanelWidget::StaticClass());
	ASSERT_NE(Panel, nullptr);
	EXPECT_EQ(Panel->GetWorld(), World);
	EXPECT_EQ(Panel->WidgetTree->FindWidget(FName(TEXT("Label"))), Panel->Label);
	EXPECT_FALSE(Panel->IsInViewport());

	Panel->AddToViewport(10);
	EXPECT_TRUE(Panel->IsInViewport());
	// Lays out and paints the widget; the cached geometry read below comes from this tick.
	FSlateApplication::Get().Tick(0.1f);
	EXPECT_TRUE(DrawsText(TEXT("Oak 80%")));
	EXPECT_FLOAT_EQ(Panel->TickedSize.X, 1280.f);

	// The bar sits in its padded panel, centred under the label.
	const FGeometry& BarGeometry = Panel->Bar->GetCachedWidget()->GetCachedGeometry();
	const float LabelHeight = Panel->Label->GetCachedWidget()->GetDesiredSize().Y;
	// The panel is 220 + 2 * 12 = 244 wide and centred in 1280, so it starts at 518 and the bar at
	// 530.
	EXPECT_FLOAT_EQ(BarGeometry.GetAbsolutePosition().X, (1280.f - 244.f) * 0.5f + 12.f);
	// Half of 720 plus the 40 offset puts the column at 400; the label's height and the panel's
	// top padding of 6 follow.
	EXPECT_FLOAT_EQ(BarGeometry.GetAbsolutePosition().Y, 720.f * 0.5f + 40.f + LabelHeight + 6.f);
	EXPECT_FLOAT_EQ(BarGeometry.GetLocalSize().X, 220.f);
	EXPECT_FLOAT_EQ(BarGeometry.GetLocalSize().Y, 8.f);
	// The panel is the widest child and so sets the column's width; the row is left aligned at 518
	// and its padding moves the label to 524.
	EXPECT_FLOAT_EQ(Panel->Label->GetCachedWidget()->GetCachedGeometry().GetAbsolutePosition().X, (1280.f - 244.f) * 0.5f + 6.f);

	// Changes to the wrapped widgets reach the toolkit.
	Panel->Label->SetText(FText::FromString(TEXT("Birch")));
	FSlateApplication::Get().Tick(0.1f);
	EXPECT_TRUE(DrawsText(TEXT("Birch")));

	// A second add does nothing; removal ends it, and nothing is drawn or ticked afterwards.
	Panel->AddToViewport(10);
	Panel->RemoveFromParent();
	EXPECT_FALSE(Panel->IsInViewport());
	FSlateApplication::Get().Tick(0.1f);
	EXPECT_EQ(FSlateApplication::Get().GetDrawElements().GetDrawElements().Num(), 0);
	// One Construct shows that the second add was ignored, and two Ticks that the third
	// application tick did not reach the widget.
	EXPECT_EQ(Panel->Calls, (TArray<FString>{ TEXT("Initialized"), TEXT("Construct"), TEXT("Tick"), TEXT("Tick"), TEXT("Destruct") }));

	// Off the viewport the toolkit no longer holds the object, so garbage collection frees it.
	TWeakObjectPtr<UTestPanelWidget> Weak(Panel);
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(FUserWidgetTest, ImageDrawsItsTextureThroughTheRenderersResolverAndKeepsItAlive)
{
	// Six texels fill the 3 by 2 image; FColor lies in memory as blue, green, red, alpha, hence
	// the BGRA format.
	const TArray<FColor> Texels = { FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(1, 2, 3), FColor(4, 5, 6), FColor(7, 8, 9) };
	TSharedPtr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Png->SetRaw(Texels.GetData(), Texels.Num() * sizeof(FColor), 3, 2, ERGBFormat::BGRA, 8));
	UTexture2D* Texture = NewObject<UTexture2D>();
	ASSERT_TRUE(Texture->ImportPNG(Png->GetCompressed()));
	TWeakObjectPtr<UTexture2D> WeakTexture(Texture);

	UImage* Image = NewObject<UImage>();
	Image->AddToRoot();
	// The second argument makes the brush take the texture's size.
	Image->SetBrushFromTexture(Texture, true);
	EXPECT_EQ(Image->Brush.ImageSize, FVector2D(3.f, 2.f));
	// Neither the raw nor the weak pointer holds the texture, so only the rooted image's brush can
	// carry it through this collection.
	CollectGarbage();
	ASSERT_TRUE(WeakTexture.IsValid());

	FSlateApplication& Slate = FSlateApplication::Get();
	// Left and top alignment keep the image at its desired size instead of stretching it over the
	// viewport, so its far corner lands at (3, 2).
	Slate.AddViewportContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Image->TakeWidget()], 0);
	// The number 7 is arbitrary; finding it in the quad proves that the resolver was asked about
	// this texture.
	Slate.GetRenderer()->SetTextureResolver([Texture](const UObject* Resource) { return Resource == Texture ? 7 : 0; });
	Slate.Tick(0.1f);
	FCanvasDrawList DrawList(FIntPoint(1280, 720));
	Slate.DrawToCanvas(DrawList);
	ASSERT_EQ(DrawList.Quads.Num(), 1);
	EXPECT_EQ(DrawList.Quads[0].Texture, 7);
	EXPECT_EQ(DrawList.Quads[0].Corners[2], FVector2D(3.f, 2.f));

	// Without a resolver the brush draws flat; once the image goes, so may its texture.
	Slate.GetRenderer()->SetTextureResolver(nullptr);
	// Empties the list so that the first quad below comes from the second drawing.
	DrawList.Reset();
	Slate.DrawToCanvas(DrawList);
	EXPECT_EQ(DrawList.Quads[0].Texture, CanvasTexture::White);
	// The viewport content and the root flag both have to go before the collection can free the
	// image and its texture.
	Slate.RemoveAllViewportContent();
	Image->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakTexture.IsValid());
}

TEST_F(FUserWidgetTest, OverlayStacksItsChildrenAndOnlyALocalPlayersWidgetGoesOnItsScreen)
{
	EXPECT_EQ(World->GetGameViewport(), Viewport);
	UWorld* Unshown = UWorld::CreateWorld(EWorldType::Game);
	EXPECT_EQ(Unshown->GetGameViewport(), nullptr);
	Unshown->DestroyWorld();
	APlayerController* Remote = World->SpawnActor<APlayerController>();
	APlayerController* Local = World->SpawnActor<APlayerController>();
	ASSERT_TRUE(Remote && Local);
	// Having a local player is what sets this controller apart from Remote.
	Local->SetPlayer(NewObject<ULocalPlayer>(Local, FName(TEXT("OverlayTestPlayer"))));
	UTestOverlayWidget* Unowned = CreateWidget<UTestOverlayWidget>(World, UTestOverlayWidget::StaticClass());
	UTestOverlayWidget* OfRemote = CreateWidget<UTestOverlayWidget>(Remote, UTestOverlayWidget::StaticClass());
	// A widget without an owning player is refused, and so is one whose owner has no local player.
	EXPECT_FALSE(Unowned->AddToPlayerScreen());
	EXPECT_FALSE(OfRemote->AddToPlayerScreen());
	EXPECT_FALSE(Unowned->IsInViewport() || OfRemote->IsInViewport());

	UTestOverlayWidget* Widget = CreateWidget<UTestOverlayWidget>(Local, UTestOverlayWidget::StaticClass());
	ASSERT_TRUE(Widget->AddToPlayerScreen(3));
	EXPECT_TRUE(Widget->IsInViewport());
	FSlateApplication::Get().Tick(0.1f);
	const FGeometry& Back = Widget->Back->GetCachedWidget()->GetCachedGeometry();
	const FGeometry& Badge = Widget->Badge->GetCachedWidget()->GetCachedGeometry();
	EXPECT_EQ(Back.GetAbsolutePosition(), FVector2D(0.f, 0.f));
	EXPECT_EQ(Back.GetAbsoluteSize(), FVector2D(1280.f, 720.f));
	// The padding of 5 and the badge's 20 by 10 size put its corner at (1255, 705).
	EXPECT_EQ(Badge.GetAbsolutePosition(), FVector2D(1280.f - 5.f - 20.f, 720.f - 5.f - 10.f));
	EXPECT_EQ(Badge.GetAbsoluteSize(), FVector2D(20.f, 10.f));
	// The later child draws above the earlier one.
	const TArray<FSlateDrawElement>& Elements = FSlateApplication::Get().GetDrawElements().GetDrawElements();
	// Only the two images draw; the overlay and the size box add no elements.
	ASSERT_EQ(Elements.Num(), 2);
	EXPECT_EQ(Elements[0].Size, FVector2D(1280.f, 720.f));
	EXPECT_GT(Elements[1].Layer, Elements[0].Layer);
	Widget->RemoveFromParent();
}
