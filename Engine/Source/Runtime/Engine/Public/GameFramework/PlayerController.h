#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "PlayerController.generated.h"

class UPlayer;
class ULocalPlayer;
class AHUD;
class APlayerCameraManager;
class UInputComponent;
class UNetConnection;
class UCameraShakeBase;
class UPlayerInput;
class SWidget;

// How input reaches the game and the interface toolkit; the input system reads it.
enum class EInputModeKind : uint8
{
	GameOnly,
	UIOnly,
	GameAndUI,
};

// Whether the window keeps the mouse in while the interface has the input: never, while a widget has captured
// the mouse, always, or only in full screen (the window here is never full screen).
enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen,
};

struct ENGINE_API FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	virtual EInputModeKind GetKind() const = 0;

	// The widget that gets keyboard focus when the mode is set; none gives the keyboard to the game.
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
};

struct ENGINE_API FInputModeGameOnly : public FInputModeDataBase
{
	virtual EInputModeKind GetKind() const override { return EInputModeKind::GameOnly; }
};

// The setters of the modes that give the interface input.
template <typename ModeType>
struct TInputModeWithWidgets : public FInputModeDataBase
{
	ModeType& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = MoveTemp(InWidgetToFocus);
		return static_cast<ModeType&>(*this);
	}
	ModeType& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return static_cast<ModeType&>(*this);
	}
};

struct ENGINE_API FInputModeUIOnly : public TInputModeWithWidgets<FInputModeUIOnly>
{
	FInputModeUIOnly() { MouseLockMode = EMouseLockMode::LockInFullscreen; }
	virtual EInputModeKind GetKind() const override { return EInputModeKind::UIOnly; }
};

struct ENGINE_API FInputModeGameAndUI : public TInputModeWithWidgets<FInputModeGameAndUI>
{
	virtual EInputModeKind GetKind() const override { return EInputModeKind::GameAndUI; }
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}
	bool bHideCursorDuringCapture = true;
};

// The controller of a human player: its camera manager, HUD, input components and view.
UCLASS(NotPlaceable)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController();

	virtual void PostInitializeComponents() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Destroyed() override;
	// Turns the local player's pawn to the control rotation.
	virtual void Tick(float DeltaSeconds) override;

	// Makes the camera manager and (for local players) the HUD.
	virtual void SpawnPlayerCameraManager();
	// Runs where the player is: at once for a local player, on its client for a remote one.
	UFUNCTION(Client, Reliable, BlueprintCallable, Category = "HUD")
	void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);
	UFUNCTION(BlueprintPure, Category = "HUD")
	AHUD* GetHUD() const { return MyHUD; }
	template <class T>
	T* GetHUD() const { return Cast<T>(MyHUD); }
	virtual void UpdateCameraManager(float DeltaSeconds);

	// The player this controller belongs to: a local player, or a net connection on a server.
	virtual void SetPlayer(UPlayer* InPlayer);
	UPlayer* GetPlayer() const { return Player; }
	ULocalPlayer* GetLocalPlayer() const;
	virtual bool IsLocalController() const override;
	// The connection of a remote player; set by the net driver on the server, null for local players.
	virtual UNetConnection* GetNetConnection() const override { return NetConnection; }
	UNetConnection* NetConnection = nullptr;

	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	virtual void OnPossess(APawn* InPawn) override;
	virtual void OnUnPossess() override;
	// On a client: the pawn the server gave this controller becomes the one its local player views and drives.
	virtual void AcknowledgePossession(APawn* P);
	APawn* GetAcknowledgedPawn() const { return AcknowledgedPawn; }

	// Input components on the stack, the last pushed first; the input system reads them.
	virtual void PushInputComponent(UInputComponent* Input);
	virtual bool PopInputComponent(UInputComponent* Input);
	const TArray<TWeakObjectPtr<UInputComponent>>& GetInputComponentStack() const { return CurrentInputStack; }
	void SetInputMode(const FInputModeDataBase& InData);
	EInputModeKind GetInputMode() const { return InputMode; }
	EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }

	// A local player's input: the player input (made by SetPlayer) holds the key state; devices and synthetic
	// input send events through InputKey/InputAxis, and each tick fires the bindings of the input stack.
	virtual void InitInputSystem();
	virtual void SetupInputComponent();
	virtual bool InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad);
	virtual bool InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad);
	virtual void ProcessPlayerInput(const float DeltaTime, const bool bGamePaused);
	// The stack from the bottom: the pawn's input components, this controller's, then the pushed ones; a higher
	// priority moves a component up.
	virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
	bool IsInputKeyDown(FKey Key) const;
	bool WasInputKeyJustPressed(FKey Key) const;
	bool WasInputKeyJustReleased(FKey Key) const;
	float GetInputKeyTimeDown(FKey Key) const;
	float GetInputAnalogKeyState(FKey Key) const;
	// The sum of the axis mappings' key values times their scales.
	float GetInputAxisValue(const FName InputAxisName) const;
	void FlushPressedKeys();
	// In viewport pixels; false without a local player's viewport that has seen the mouse.
	bool GetMousePosition(float& LocationX, float& LocationY) const;
	// Runs a console command as typed ("r.ScreenPercentage 50") in this controller's world; returns its output.
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	UPROPERTY(Transient)
	UPlayerInput* PlayerInput = nullptr;

	UFUNCTION(BlueprintCallable, Category = "Game")
	void SetPause(bool bPause);
	UFUNCTION(BlueprintPure, Category = "Game")
	bool IsPaused() const;

	UFUNCTION(BlueprintCallable, Category = "Game")
	void ClientMessage(const FString& S, FName Type = NAME_None, float MsgLifeTime = 0.0f);
	const TArray<FString>& GetClientMessages() const { return ClientMessages; }

	UFUNCTION(BlueprintCallable, Category = "Game")
	void SetViewTarget(AActor* NewViewTarget);
	UFUNCTION(BlueprintPure, Category = "Game")
	AActor* GetViewTarget() const;
	// Recorded in FPlayedEffectsLog at the pawn's location; the view is not moved.
	UFUNCTION(BlueprintCallable, Category = "Game|Feedback")
	void ClientStartCameraShake(TSubclassOf<UCameraShakeBase> Shake, float Scale = 1.0f);

	UPROPERTY(Transient)
	APlayerCameraManager* PlayerCameraManager = nullptr;

	UPROPERTY(EditAnywhere, Category = "PlayerController")
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	UPROPERTY(Transient)
	AHUD* MyHUD = nullptr;

	UPROPERTY(Transient)
	UInputComponent* InputComponent = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MouseInterface")
	bool bShowMouseCursor = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "MouseInterface")
	bool bEnableClickEvents = false;

protected:
	UPROPERTY(Transient)
	UPlayer* Player = nullptr;

	UPROPERTY(Transient)
	APawn* AcknowledgedPawn = nullptr;

private:
	// A local player's pawn takes its input from this controller.
	void SetupPawnInput(APawn* InPawn);
	// The camera manager and the HUD: owned by this controller, never saved; Class when set, else Fallback.
	AActor* SpawnOwnedHelper(UClass* Class, UClass* Fallback);

	TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
	TArray<FString> ClientMessages;
	EInputModeKind InputMode = EInputModeKind::GameOnly;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
};
