#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "UObject/Class.h"
#include "Engine.generated.h"

class FOutputDevice;
class UFont;
class UWorld;
class UGameInstance;
class UGameViewportClient;

// A world the engine keeps, and the travel that is pending for it.
struct ENGINE_API FWorldContext
{
	EWorldType::Type WorldType = EWorldType::None;
	UGameInstance* OwningGameInstance = nullptr;
	UGameViewportClient* GameViewport = nullptr;
	// The map to open at the next frame boundary, with its options ("/Game/Maps/A?listen").
	FString TravelURL;
	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

private:
	UWorld* ThisCurrentWorld = nullptr;
};

// The engine: its world contexts and the frame.
UCLASS(Abstract, Config = Engine, Transient)
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	virtual void BeginDestroy() override;

	virtual void Init();
	virtual void Start() {}
	virtual void PreExit();
	virtual void Tick(float DeltaSeconds, bool bIdleMode) {}

	// Runs a console command as typed ("r.ScreenPercentage 50"), its output to Ar; false when nothing took it.
	virtual bool Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);
	bool Exec(UWorld* InWorld, const TCHAR* Cmd);

	// Replaces the context's world by the map of URL (path and "?options"). The map is known when its package
	// exists or it is the engine's start map, which is an empty world; an unknown map changes nothing and
	// gives false with Error set.
	virtual bool LoadMap(FWorldContext& WorldContext, const FString& URL, FString& Error);
	// Queues the travel; it happens between frames.
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL);
	void TickWorldTravel(FWorldContext& WorldContext);

	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld);
	const TArray<FWorldContext*>& GetWorldContexts() const { return WorldContexts; }
	void DestroyWorldContext(UWorld* InWorld);

	// The map a game starts in when none is given.
	static FString GetDefaultMapName();
	// The first word of a command line that is not a switch: the map, or the address of a server.
	static FString GetStartURL(const TCHAR* CommandLine);
	static bool IsStartMap(const FString& MapName);

	// The font of canvas and widget text when none is chosen; loaded from MediumFontName by Init.
	static UFont* GetMediumFont();

	UPROPERTY(Transient)
	UFont* MediumFont = nullptr;

	UPROPERTY(Config)
	FString MediumFontName = TEXT("/Engine/Fonts/DejaVuSans.DejaVuSans");

	UPROPERTY(Config)
	FString GameDefaultMap;

	UPROPERTY(Config)
	FString GlobalDefaultGameMode;

protected:
	void TearDownWorld(FWorldContext& WorldContext);

	TArray<FWorldContext*> WorldContexts;
};

// The engine of this process; null before the launcher makes it.
extern ENGINE_API UEngine* GEngine;
