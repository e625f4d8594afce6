#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "HollinHarvestExampleCharacter.generated.h"

class UCameraComponent;
class UHollinHarvesterComponent;
class UInputComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UTexture2D;

/** One tool the example character can hold: what the harvester hits with, and how it looks. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestExampleTool
{
	GENERATED_BODY()

	// Shown as a notice when the tool is chosen.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	UStaticMesh* Mesh = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	FRotator MeshRotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	UTexture2D* Icon = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	FName ToolTag;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	int32 ToolTier = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	float ToolDamage = 25.0f;
};

/**
 * A first-person character that shows harvesting at work: it carries a harvester with a manual tool, switches
 * between example tools, sprints, and swings the held tool in time with the harvester's hit, with a head bob and a
 * small view kick at the impact. Tool choice and sprinting replicate.
 */
UCLASS(Config = Game)
class HOLLINHARVESTING_API AHollinHarvestExampleCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	AHollinHarvestExampleCharacter();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

	// Nothing for an index outside the tools or the tool already held.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Example")
	void SelectTool(int32 Index);

	UFUNCTION(BlueprintPure, Category = "Harvest|Example")
	int32 GetSelectedTool() const { return SelectedTool; }

	UFUNCTION(BlueprintCallable, Category = "Harvest|Example")
	void SetSprinting(bool bSprint);

	UFUNCTION(BlueprintPure, Category = "Harvest|Example")
	bool IsSprinting() const { return bIsSprinting; }

	// Starts the swing animation from its beginning.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Example")
	void PlaySwing();

	UFUNCTION(Server, Reliable)
	void ServerSelectTool(int32 Index);
	virtual void ServerSelectTool_Implementation(int32 Index);

	UFUNCTION(Server, Reliable)
	void ServerSetSprinting(bool bSprint);
	virtual void ServerSetSprinting_Implementation(bool bSprint);

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Harvest|Example")
	UCameraComponent* FirstPersonCamera = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Harvest|Example")
	USceneComponent* ToolPivot = nullptr;

	// Seen only by the owner.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Harvest|Example")
	UStaticMeshComponent* ToolMesh = nullptr;

	// Hidden from the owner.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Harvest|Example")
	UStaticMeshComponent* BodyMesh = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Harvest|Example")
	UHollinHarvesterComponent* Harvester = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float WalkSpeed = 450.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float SprintSpeed = 750.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float GamepadLookRate = 140.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float MouseSensitivity = 1.0f;

	// Seconds of the whole swing; at least 0.1 counts.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float SwingDuration = 0.6f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	FRotator WindUpRotation = FRotator(38.0f, 10.0f, -16.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	FVector WindUpOffset = FVector(2.0f, 6.0f, 10.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	FRotator StrikeRotation = FRotator(-55.0f, -14.0f, 10.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	FVector StrikeOffset = FVector(22.0f, -10.0f, -12.0f);

	// Degrees the view kicks up at the impact.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float ImpactViewKick = 1.2f;

	// Centimetres.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	float HeadBobAmount = 1.4f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Example")
	TArray<FHollinHarvestExampleTool> Tools;

protected:
	UFUNCTION()
	void HandleSwing();

	UFUNCTION()
	void OnRep_SelectedTool();

	UFUNCTION()
	void OnRep_Sprinting();

	// -1 until a tool is chosen.
	UPROPERTY(ReplicatedUsing = OnRep_SelectedTool)
	int32 SelectedTool = -1;

	UPROPERTY(ReplicatedUsing = OnRep_Sprinting)
	bool bIsSprinting = false;

private:
	void ApplySelectedTool();
	void SelectNextTool();
	void SelectPreviousTool();
	void StartSprint() { SetSprinting(true); }
	void StopSprint() { SetSprinting(false); }
	void StartHarvestInput();
	void StopHarvestInput();
	void AddMoveInput(float Forward, float Right);
	void MouseLookX(float Value);
	void MouseLookY(float Value);
	void MoveForwardAxis(float Value) { AddMoveInput(Value, 0.0f); }
	void MoveRightAxis(float Value) { AddMoveInput(0.0f, Value); }
	void GamepadLookX(float Value);
	void GamepadLookY(float Value);
	void ApplyWalkSpeed();
	void UpdateToolAnimation(float DeltaSeconds);
	// The swing's pivot rotation and offset at this moment; zero when no swing runs.
	void UpdateSwing(float DeltaSeconds, FRotator& OutRotation, FVector& OutOffset);

	FTransform ToolPivotRest = FTransform::Identity;
	float SwingTime = -1.0f;
	float BobPhase = 0.0f;
	float BobAlpha = 0.0f;
	float ViewKick = 0.0f;
	bool bKickApplied = false;
};
