#include "SlateTestFixture.h"

#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SWeakWidget.h"

namespace
{
	/** A focusable panel of a button and a text box that counts the keys that bubble up to it. */
	class SKeyCatcher : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(SKeyCatcher) {}
			SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs)
		{
			ChildSlot.HAlign(HAlign_Left).VAlign(VAlign_Top)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					SAssignNew(Button, SButton).OnClicked(InArgs._OnClicked)[SNew(SBox).WidthOverride(80.f).HeightOverride(20.f)]
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					SAssignNew(TextBox, SEditableTextBox)
					.MinDesiredWidth(100.f)
					.SelectAllTextWhenFocused(true)
					.ClearKeyboardFocusOnCommit(false)
					.OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type Commit) { Commits.Add(Text.ToString()); CommitTypes.Add(Commit); })
				]
			];
		}

		virtual bool SupportsKeyboardFocus() const override { return true; }
		virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override
		{
			KeysSeen.Add(InKeyEvent.GetKey());
			return InKeyEvent.GetKey() == SlateKeys::Escape() ? FReply::Handled() : FReply::Unhandled();
		}

		TSharedPtr<SButton> Button;
		TSharedPtr<SEditableTextBox> TextBox;
		TArray<FName> KeysSeen;
		TArray<FString> Commits;
		TArray<ETextCommit::Type> CommitTypes;
	};
}

TEST_F(FSlateAppTest, ButtonClickedThroughPointerEventsFiresOnceAndOnlyWhenReleasedOverIt)
{
	int32 Clicks = 0;
	TSharedRef<SKeyCatcher> Panel = SNew(SKeyCatcher).OnClicked_Lambda([&Clicks]() { ++Clicks; return FReply::Handled(); });
	App().AddViewportContent(Panel, 0);
	App().Tick(0.f);

	const FVector2D Centre = CentreOf(*Panel->Button);
	Click(Centre);
	EXPECT_EQ(Clicks, 1);
	EXPECT_FALSE(App().HasAnyMouseCaptor());
	EXPECT_FALSE(Panel->Button->IsPressed());

	// Pressed over the button, released elsewhere: no click, and the capture ends.
	App().ProcessMouseButtonDownEvent(nullptr, Pointer(Centre, true, true));
	EXPECT_TRUE(Panel->Button->HasMouseCapture());
	App().ProcessMouseButtonUpEvent(Pointer(FVector2D(700.f, 500.f), false, true));
	EXPECT_EQ(Clicks, 1);
	EXPECT_FALSE(App().HasAnyMouseCaptor());

	// Disabled: neither pressed nor clicked.
	Panel->Button->SetEnabled(false);
	Click(Centre);
	EXPECT_EQ(Clicks, 1);

	// Nothing under the cursor: nothing handles the click.
	EXPECT_FALSE(App().ProcessMouseButtonDownEvent(nullptr, Pointer(FVector2D(700.f, 500.f), true, true)));
}

TEST_F(FSlateAppTest, FocusedTextBoxReceivesTypedCharactersAndEditingKeys)
{
	TSharedRef<SKeyCatcher> Panel = SNew(SKeyCatcher);
	App().AddViewportContent(Panel, 0);
	Panel->TextBox->SetText(FText::FromString(TEXT("old")));

	// Focus given to the box goes to its text, which selects everything, so typing replaces it.
	App().SetKeyboardFocus(Panel->TextBox, EFocusCause::SetDirectly);
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), TSharedPtr<SWidget>(Panel->TextBox->GetEditableText()));
	EXPECT_TRUE(Panel->TextBox->HasKeyboardFocusInText());
	Type(TEXT("islanx"));
	EXPECT_TRUE(Key(SlateKeys::BackSpace()));
	Type(TEXT("d\t"));
	EXPECT_EQ(Panel->TextBox->GetText().ToString(), TEXT("island"));

	EXPECT_TRUE(Key(SlateKeys::Home()));
	Type(TEXT("my "));
	EXPECT_EQ(Panel->TextBox->GetText().ToString(), TEXT("my island"));

	EXPECT_TRUE(Key(SlateKeys::Enter()));
	ASSERT_EQ(Panel->Commits.Num(), 1);
	EXPECT_EQ(Panel->Commits[0], TEXT("my island"));
	EXPECT_EQ(Panel->CommitTypes[0], ETextCommit::OnEnter);
	EXPECT_TRUE(Panel->TextBox->HasKeyboardFocusInText());

	// Clicking the button moves focus to it; the text commits as the user moved focus.
	App().Tick(0.f);
	Click(CentreOf(*Panel->Button));
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), TSharedPtr<SWidget>(Panel->Button));
	ASSERT_EQ(Panel->CommitTypes.Num(), 2);
	EXPECT_EQ(Panel->CommitTypes[1], ETextCommit::OnUserMovedFocus);

	// Clicking the text box gives it focus again.
	Click(CentreOf(*Panel->TextBox));
	EXPECT_TRUE(Panel->TextBox->HasKeyboardFocusInText());
}

TEST_F(FSlateAppTest, UnhandledKeysBubbleFromTheFocusedWidgetToItsParents)
{
	TSharedRef<SKeyCatcher> Panel = SNew(SKeyCatcher);
	App().AddViewportContent(Panel, 0);
	App().Tick(0.f);
	App().SetKeyboardFocus(Panel->TextBox);
	// The focused widget is known by the class it was declared with.
	EXPECT_EQ(App().GetKeyboardFocusedWidget()->GetTypeAsString(), TEXT("SEditableText"));
	EXPECT_EQ(Panel->GetType(), FName(TEXT("SKeyCatcher")));

	// The text box handles editing keys itself; Escape (nothing selected) and unknown keys reach the panel.
	Type(TEXT("a"));
	EXPECT_TRUE(Key(SlateKeys::Left()));
	EXPECT_TRUE(Key(SlateKeys::Escape()));
	EXPECT_FALSE(Key(FName(TEXT("F5"))));
	EXPECT_EQ(Panel->KeysSeen, (TArray<FName>{ SlateKeys::Escape(), FName(TEXT("F5")) }));

	// Focus handed back to the game leaves no widget to see keys.
	App().SetAllUserFocusToGameViewport();
	EXPECT_EQ(App().GetKeyboardFocusedWidget(), nullptr);
	EXPECT_FALSE(Key(SlateKeys::Escape()));
	EXPECT_EQ(Panel->KeysSeen.Num(), 2);
}

TEST_F(FSlateAppTest, WidgetClosedFromItsOwnClickHandlerIsFreedAfterTheEvent)
{
	TWeakPtr<SWidget> WeakPanel;
	FVector2D Centre;
	{
		TSharedPtr<SKeyCatcher> Panel;
		TSharedPtr<SWidget> Host;
		Panel = SNew(SKeyCatcher).OnClicked_Lambda([&Panel, &Host]() {
			FSlateApplication::Get().RemoveViewportContent(Host.ToSharedRef());
			Host.Reset();
			Panel.Reset();
			return FReply::Handled();
		});
		// The overlay holds the menu only through a weak holder, as a game viewport does.
		Host = SNew(SWeakWidget).PossiblyNullContent(Panel);
		App().AddViewportContent(Host.ToSharedRef(), 50);
		App().Tick(0.f);
		App().SetKeyboardFocus(Panel->TextBox);
		WeakPanel = Panel;
		Centre = CentreOf(*Panel->Button);
		Click(Centre);
		EXPECT_FALSE(Panel.IsValid());
	}
	EXPECT_FALSE(WeakPanel.IsValid());
	EXPECT_FALSE(App().GetKeyboardFocusedWidget().IsValid());
	EXPECT_FALSE(App().HasAnyMouseCaptor());
	App().Tick(0.f);
	EXPECT_EQ(App().GetDrawElements().GetDrawElements().Num(), 0);
	Click(Centre);
}

TEST_F(FSlateAppTest, ATimerSetBeforeANewApplicationsFirstTickRunsOnItsClock)
{
	for (int32 Frame = 0; Frame < 100; ++Frame)
	{
		App().Tick(0.1f);
	}
	FSlateApplication::Shutdown();
	FSlateApplication::Create();
	TSharedRef<SBox> Box = SNew(SBox);
	App().AddViewportContent(Box, 0);
	int32 Runs = 0;
	Box->RegisterActiveTimer(0.5f, FWidgetActiveTimerDelegate::CreateLambda([&Runs](double, float) {
		++Runs;
		return EActiveTimerReturnType::Stop;
	}));
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		App().Tick(0.1f);
	}
	EXPECT_EQ(Runs, 1);
}

TEST_F(FSlateAppTest, ActiveTimerRunsEveryFrameUntilItStops)
{
	TSharedRef<SBox> Box = SNew(SBox);
	App().AddViewportContent(Box, 0);
	TArray<float> Deltas;
	Box->RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateLambda([&Deltas](double, float DeltaTime) {
		Deltas.Add(DeltaTime);
		return Deltas.Num() < 3 ? EActiveTimerReturnType::Continue : EActiveTimerReturnType::Stop;
	}));
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		App().Tick(0.05f);
	}
	EXPECT_EQ(Deltas, (TArray<float>{ 0.05f, 0.05f, 0.05f }));
	EXPECT_FALSE(Box->HasActiveTimers());
}
