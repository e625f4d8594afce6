/*
 * Builds a small game world, lets FWorldSceneCollector turn it into a scene frame, and checks the
 * rendered pixels, the collected draws or the renderer's counters. The fixture sets up the world,
 * a player controller and a camera actor, and RenderWorld runs the path from collecting to reading
 * pixels. The view comes from the player camera manager, so a test that moves the camera or
 * changes the view target must call UpdateCamera before rendering. Two tests work on a canvas
 * instead, one turning it into a draw list for the renderer and one checking which debug draw
 * callbacks run.
 */
#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "CanvasDrawListBuilder.h"
#include "Components/BoxComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PostProcessComponent.h"
#include "Debug/DebugDrawService.h"
#include "CoreGlobals.h"
#include "Engine/Canvas.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "ProceduralMeshComponent.h"
#include "RenderTextureCache.h"
#include "RendererTestFixture.h"
#include "UObject/UObjectGlobals.h"
#include "WorldSceneCollector.h"

namespace
{
	/** A cube of that half size around the origin, all six faces, one section. */
	FStaticMeshGeometry CubeGeometry(float Half)
	{
		FStaticMeshGeometry Geometry;
		// The bits of the corner number choose the signs: bit 0 for X, bit 1 for Y, bit 2 for Z.
		// Corner 5 is binary 101, so it is (Half, -Half, Half).
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			Geometry.Positions.Add(FVector(Corner & 1 ? Half : -Half, Corner & 2 ? Half : -Half, Corner & 4 ? Half : -Half));
		}
		// Six indices a face, in the order low Z, high Z, low Y, high Y, low X, high X. The 36
		// indices make the 12 triangles given to the section, and the corner numbers depend on the
		// bit order above.
		Geometry.Indices = {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5};
		Geometry.Sections.Add(FStaticMeshSection{0, 0, 12});
		return Geometry;
	}

	// Accepts a difference of up to 2 in red, green and blue, and ignores alpha.
	bool IsNear(const FColor& Color, uint8 R, uint8 G, uint8 B)
	{
		return FMath::Abs(int32(Color.R) - R) <= 2 && FMath::Abs(int32(Color.G) - G) <= 2 && FMath::Abs(int32(Color.B) - B) <= 2;
	}
}

/** A game world with a player whose camera sits at the origin looking along +X, drawn through the collector. */
class FSceneWorldTest : public FRendererTest
{
protected:
	void SetUp() override
	{
		FRendererTest::SetUp();
		// A fatal failure or skip in the base SetUp only returns from that function, so it has to
		// be checked here before the renderer is used. World then stays null, which TearDown
		// allows for.
		if (IsSkipped() || HasFatalFailure())
		{
			return;
		}
		World = UWorld::CreateWorld(EWorldType::Game);
		World->SetGameMode(FString());
		World->InitializeActorsForPlay(FString());
		World->BeginPlay();
		// The collector is given the texture cache, so the cache must be made first and released
		// last.
		Textures.Reset(new FRenderTextureCache(*Renderer));
		Collector.Reset(new FWorldSceneCollector(*Renderer, *Textures));

		Controller = World->SpawnActor<APlayerController>();
		ASSERT_TRUE(Controller && Controller->PlayerCameraManager);
		CameraActor = World->SpawnActor<AActor>();
		UCameraComponent* Camera = AddComponent<UCameraComponent>(CameraActor);
		Camera->SetFieldOfView(90.0f);
		Controller->PlayerCameraManager->SetViewTarget(CameraActor);
		// A zero-length update makes the manager take up the new view target at once, without
		// ticking the world.
		Controller->PlayerCameraManager->UpdateCamera(0.0f);
	}

	void TearDown() override
	{
		// Runs in the reverse order of SetUp: the collector, the cache it uses, the world, and
		// last the base fixture with the renderer that both were built on.
		Collector.Reset();
		Textures.Reset();
		// Still null when SetUp stopped early, because GoogleTest calls TearDown even then.
		if (World)
		{
			World->DestroyWorld();
			// Collecting now frees the objects of the destroyed world before the next test makes
			// its own.
			CollectGarbage();
		}
		FRendererTest::TearDown();
	}

	// Creates a component inside Owner and registers it. The first component of an actor becomes
	// its root; a later one is not attached to anything, so its world location does not follow the
	// root.
	template <class TComponent>
	TComponent* AddComponent(AActor* Owner)
	{
		TComponent* Component = NewObject<TComponent>(Owner);
		if (!Owner->GetRootComponent())
		{
			Owner->SetRootComponent(Component);
		}
		Component->RegisterComponent();
		return Component;
	}

	// Selects the shader by name and stores the colour as the BaseColor parameter. The default
	// white leaves a tint or another effect to show its own value.
	UMaterial* MakeMaterial(const TCHAR* ShaderName, FLinearColor BaseColor = FLinearColor(1, 1, 1, 1))
	{
		UMaterial* Material = NewObject<UMaterial>();
		Material->ShaderName = ShaderName;
		Material->VectorParameters.Add(FVectorParameterValue{FName(TEXT("BaseColor")), BaseColor});
		return Material;
	}

	UStaticMesh* MakeCube(float Half)
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>();
		// One slot name, to go with the single section that CubeGeometry makes.
		Mesh->SetGeometry(CubeGeometry(Half), {FName(TEXT("Cube"))});
		return Mesh;
	}

	/** A black, fogless, sunless sky, so that only the world's meshes show. */
	TArray<FColor> RenderWorld()
	{
		// Only the lighting is replaced after collecting. The view, the draws and the post
		// processing remain those of the world, which is what the tests are about.
		FSceneFrame Frame;
		Collector->Collect(World, Frame);
		const FSceneFrame Plain = PlainFrame();
		Frame.Lighting = Plain.Lighting;
		// Kept so that a test can look at the collected draws as well as the pixels.
		LastFrame = Frame;
		return Render(Frame);
	}

	// Created in SetUp and destroyed in TearDown. Controller and CameraActor are spawned in it and
	// must not be used after that.
	UWorld* World = nullptr;
	APlayerController* Controller = nullptr;
	AActor* CameraActor = nullptr;
	// Declared before Collector, so that members destroyed in reverse order also drop the
	// collector first.
	TUniquePtr<FRenderTextureCache> Textures;
	TUniquePtr<FWorldSceneCollector> Collector;
	// The frame of the latest RenderWorld call; it is empty until the first one.
	FSceneFrame LastFrame;
};

TEST_F(FSceneWorldTest, StaticMeshCubeShowsWhereTheCameraLooks)
{
	AActor* Actor = World->SpawnActor<AActor>();
	UStaticMeshComponent* Component = AddComponent<UStaticMeshComponent>(Actor);
	Component->SetStaticMesh(MakeCube(50.0f));
	Component->SetMaterial(0, MakeMaterial(TEXT("Unlit"), FLinearColor(1, 0, 0, 1)));
	Component->SetWorldLocation(FVector(300.0f, 0.0f, 0.0f));

	// The near face at 250 spans 50 / 250 of the half width: 16 pixels either side of the centre.
	TArray<FColor> Pixels = RenderWorld();
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), 255, 0, 0, 1);
	// 12 pixels off the centre is inside the 16 pixel half size of the face, and the 24 used below
	// is outside it.
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 + 12, Height / 2 - 12), 255, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 + 24, Height / 2), 0, 0, 0, 1);

	struct FCase
	{
		const TCHAR* Name;
		FVector CameraLocation;
		FRotator CameraRotation;
		// A negative X means that no red pixel is expected, as when the camera is turned away.
		FIntPoint RedPixel;
		FIntPoint BlackPixel;
	};
	// The cube seen from its side (it moves to the left of the picture) and from behind a turned camera.
	const FCase Cases[] = {
		{TEXT("shifted right"), FVector(0, 60, 0), FRotator::ZeroRotator, FIntPoint(Width / 2 - 19, Height / 2), FIntPoint(Width / 2, Height / 2)},
		{TEXT("turned away"), FVector::ZeroVector, FRotator(0, 90, 0), FIntPoint(-1, -1), FIntPoint(Width / 2, Height / 2)},
	};
	// For the shifted case the cube's centre is 60 to the left at 250, which is 60 / 250 of 80
	// pixels, or about 19. The right edge of the near face is 10 to the left, about 3 pixels, so
	// the middle of the picture is already black.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		CameraActor->GetRootComponent()->SetWorldLocationAndRotation(Case.CameraLocation, Case.CameraRotation);
		// Moving the actor alone does not change the view that the camera manager holds.
		Controller->PlayerCameraManager->UpdateCamera(0.0f);
		Pixels = RenderWorld();
		if (Case.RedPixel.X >= 0)
		{
			EXPECT_COLOR_NEAR(At(Pixels, Case.RedPixel.X, Case.RedPixel.Y), 255, 0, 0, 1);
		}
		EXPECT_COLOR_NEAR(At(Pixels, Case.BlackPixel.X, Case.BlackPixel.Y), 0, 0, 0, 1);
	}

	// Hidden in game, the cube is not drawn at all.
	CameraActor->GetRootComponent()->SetWorldLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
	Controller->PlayerCameraManager->UpdateCamera(0.0f);
	Component->SetHiddenInGame(true);
	Pixels = RenderWorld();
	EXPECT_TRUE(LastFrame.Draws.IsEmpty());
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), 0, 0, 0, 1);
}

TEST_F(FSceneWorldTest, InstancesDrawAtTheirTransformsSkippingZeroScaleAndCulled)
{
	AActor* Actor = World->SpawnActor<AActor>();
	UInstancedStaticMeshComponent* Component = AddComponent<UInstancedStaticMeshComponent>(Actor);
	Component->SetStaticMesh(MakeCube(10.0f));
	Component->SetMaterial(0, MakeMaterial(TEXT("Unlit"), FLinearColor(0, 1, 0, 1)));
	Component->AddInstance(FTransform(FVector(200, -120, 0)));
	// A Y scale of 0 flattens this instance, which should be counted as skipped and not drawn.
	Component->AddInstance(FTransform(FRotator::ZeroRotator, FVector(200, 0, 0), FVector(1, 0, 1)));
	Component->AddInstance(FTransform(FVector(200, 120, 0)));
	// At this distance the cube is about a third of a pixel wide, so its presence is checked
	// through the counters and not in the picture.
	Component->AddInstance(FTransform(FVector(5000, 0, 0)));

	TArray<FColor> Pixels = RenderWorld();
	// The near faces at 190: 120 across is 0.63 of the half width.
	const int32 Offset = FMath::RoundToInt(120.0f / 190.0f * Width / 2);
	// The offset is 120 / 190 of 80 pixels, about 51, and the near face reaches some 4 pixels to
	// either side of its centre.
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 - Offset, Height / 2), 0, 255, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 + Offset, Height / 2), 0, 255, 0, 1);
	EXPECT_EQ(Renderer->GetFrameStats().InstancesDrawn, 3);
	EXPECT_EQ(Renderer->GetFrameStats().InstancesSkipped, 1);

	// Past the end cull distance the far instance is not drawn; the zero-scale one stays skipped.
	Component->SetCullDistances(1000, 2000);
	Pixels = RenderWorld();
	// Down from 3, since 5000 is beyond the end distance of 2000.
	EXPECT_EQ(Renderer->GetFrameStats().InstancesDrawn, 2);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), 0, 0, 0, 1);
}

TEST_F(FSceneWorldTest, ProceduralTerrainSectionShowsTheDebugLayerAndFollowsChanges)
{
	AActor* Actor = World->SpawnActor<AActor>();
	UProceduralMeshComponent* Component = AddComponent<UProceduralMeshComponent>(Actor);
	const TArray<FVector> Vertices = {FVector(100, -200, -200), FVector(100, 200, -200), FVector(100, 200, 200), FVector(100, -200, 200)};
	const TArray<int32> Triangles = {0, 1, 2, 0, 2, 3};
	// Gives the same value to the four vertices, so interpolation cannot change the weight read at
	// the centre.
	auto Uniform = [](FVector2D Value) { return TArray<FVector2D>{Value, Value, Value, Value}; };
	const TArray<FColor> Colors = {FColor(77, 128, 51, 255), FColor(77, 128, 51, 255), FColor(77, 128, 51, 255), FColor(77, 128, 51, 255)};
	// The two empty arrays stand for the normals and UV0, so the weights arrive in UV1, UV2 and
	// UV3. Leaving one out would move the weights to the wrong channels.
	Component->CreateMeshSection(0, Vertices, Triangles, {}, {}, Uniform(FVector2D(0.1f, 0.2f)), Uniform(FVector2D(0.3f, 0.15f)),
		Uniform(FVector2D(0.9f, 0.5f)), Colors, {}, false);
	UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(MakeMaterial(TEXT("Terrain")), nullptr);
	Component->SetMaterial(0, Material);

	// Rock is UV1.x, sand UV2.x, snow UV1.y; a new value of the dynamic instance shows on the next frame.
	const TPair<float, float> Layers[] = {{3.f, 0.1f}, {4.f, 0.3f}, {5.f, 0.2f}};
	for (const TPair<float, float>& Layer : Layers)
	{
		SCOPED_TRACE(Layer.Key);
		// The component keeps the same material instance throughout, so the new value has to be
		// picked up without setting the material again.
		Material->SetScalarParameterValue(FName(TEXT("Debug Layer")), Layer.Key);
		const uint8 Grey = SRGB(Layer.Value);
		EXPECT_COLOR_NEAR(At(RenderWorld(), Width / 2, Height / 2), Grey, Grey, Grey, 1);
	}

	// A changed section is uploaded again.
	Component->UpdateMeshSection_LinearColor(0, {}, {}, {}, Uniform(FVector2D(0.4f, 0.2f)), {}, {}, {}, {});
	// The layer is still 5 from the loop, and the new UV1 keeps 0.2 in Y, so this grey is
	// unchanged; the new 0.4 in X shows once layer 3 is chosen. The quad still covering the centre
	// shows that the empty arrays left the other vertex data alone.
	EXPECT_COLOR_NEAR(At(RenderWorld(), Width / 2, Height / 2), SRGB(0.2f), SRGB(0.2f), SRGB(0.2f), 1);
	Material->SetScalarParameterValue(FName(TEXT("Debug Layer")), 3.f);
	EXPECT_COLOR_NEAR(At(RenderWorld(), Width / 2, Height / 2), SRGB(0.4f), SRGB(0.4f), SRGB(0.4f), 1);

	// A hidden section, and then a cleared one, draw nothing.
	Component->SetMeshSectionVisible(0, false);
	RenderWorld();
	EXPECT_TRUE(LastFrame.Draws.IsEmpty());
	// Made visible again first, so that the black picture below is due to clearing and not to the
	// hidden flag.
	Component->SetMeshSectionVisible(0, true);
	Component->ClearMeshSection(0);
	EXPECT_COLOR_NEAR(At(RenderWorld(), Width / 2, Height / 2), 0, 0, 0, 1);
}

TEST_F(FSceneWorldTest, PostProcessComponentTintsThePicture)
{
	AActor* Actor = World->SpawnActor<AActor>();
	UStaticMeshComponent* Wall = AddComponent<UStaticMeshComponent>(Actor);
	Wall->SetStaticMesh(MakeCube(500.0f));
	Wall->SetMaterial(0, MakeMaterial(TEXT("Unlit")));
	// The near face is at 500 and reaches 500 to each side, which just fills the 90 degree view
	// with white, so the centre pixel shows the tint alone.
	Wall->SetWorldLocation(FVector(1000.0f, 0.0f, 0.0f));
	AActor* Volume = World->SpawnActor<AActor>();
	UPostProcessComponent* PostProcess = AddComponent<UPostProcessComponent>(Volume);
	PostProcess->Settings.bOverride_SceneColorTint = true;
	PostProcess->Settings.SceneColorTint = FLinearColor(0.5f, 1.0f, 0.0f, 1.0f);

	struct FCase
	{
		float BlendWeight;
		bool bEnabled;
		float ExpectedR;
		float ExpectedB;
	};
	// The expected values move from 1 towards the tint by the weight: at 0.5 red is 1 - 0.5 * 0.5
	// = 0.75 and blue is 1 - 0.5 * 1 = 0.5. The last case has full weight but is disabled, so it
	// must leave white.
	const FCase Cases[] = {{1.0f, true, 0.5f, 0.0f}, {0.5f, true, 0.75f, 0.5f}, {0.0f, true, 1.0f, 1.0f}, {1.0f, false, 1.0f, 1.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.BlendWeight);
		PostProcess->BlendWeight = Case.BlendWeight;
		PostProcess->bEnabled = Case.bEnabled;
		const FColor Centre = At(RenderWorld(), Width / 2, Height / 2);
		EXPECT_COLOR_NEAR(Centre, SRGB(Case.ExpectedR), 255, SRGB(Case.ExpectedB), 2);
	}

	// Bound to a box 400 away, the volume tints nothing until the camera is within its blend radius, fully inside it.
	AActor* BoundVolume = World->SpawnActor<AActor>();
	UBoxComponent* Box = AddComponent<UBoxComponent>(BoundVolume);
	Box->SetBoxExtent(FVector(100.0f, 100.0f, 100.0f));
	Box->SetWorldLocation(FVector(0.0f, -500.0f, 0.0f));
	// Made by hand because AddComponent would not attach it, and the attachment to the box is what
	// gives the volume its bounds.
	UPostProcessComponent* Bound = NewObject<UPostProcessComponent>(BoundVolume);
	Bound->SetupAttachment(Box);
	Bound->RegisterComponent();
	Bound->bUnbound = false;
	Bound->BlendRadius = 200.0f;
	Bound->Settings = PostProcess->Settings;
	// The unbound volume would tint the picture from anywhere and hide the effect of the distance.
	PostProcess->bEnabled = false;
	// The near side of the box is at Y = -400. From 0 the distance is 400, beyond the radius of
	// 200, so the weight is 0. From -300 it is 100, giving 1 - 100 / 200 = 0.5. At -500 the camera
	// is inside, giving 1.
	const TPair<float, float> CameraYAndWeight[] = {{0.0f, 0.0f}, {-300.0f, 0.5f}, {-500.0f, 1.0f}};
	for (const TPair<float, float>& Case : CameraYAndWeight)
	{
		SCOPED_TRACE(Case.Key);
		CameraActor->GetRootComponent()->SetWorldLocation(FVector(0.0f, Case.Key, 0.0f));
		Controller->PlayerCameraManager->UpdateCamera(0.0f);
		// With the camera at Y = -500 the view axis runs along the wall's left edge. Pixel Width /
		// 2 has its centre half a pixel to the right, about 3 units at that distance, so it still
		// hits the wall.
		const FColor Centre = At(RenderWorld(), Width / 2, Height / 2);
		EXPECT_COLOR_NEAR(Centre, SRGB(1.0f - 0.5f * Case.Value), 255, SRGB(1.0f - Case.Value), 2);
	}
}

TEST_F(FSceneWorldTest, HudTextCoversTheBoxItMeasures)
{
	UCanvas* Canvas = NewObject<UCanvas>();
	Canvas->Init(Width, Height);
	Canvas->SetDrawColor(0, 255, 0);
	const FString Text = TEXT("Hud 42");
	float XL = 0.0f;
	float YL = 0.0f;
	Canvas->TextSize(nullptr, Text, XL, YL);
	// Guards the later checks, which would mean little for an empty or tiny box.
	ASSERT_GT(XL, 10.0f);
	ASSERT_GT(YL, 5.0f);
	EXPECT_EQ(Canvas->DrawText(nullptr, Text, 30.0f, 40.0f), YL);
	// A plain tile as a control: it shows that the canvas reaches the picture even if the text
	// check fails.
	Canvas->DrawTile(nullptr, 120.0f, 90.0f, 10.0f, 10.0f, 0.0f, 0.0f, 1.0f, 1.0f);

	FCanvasDrawList DrawList;
	BuildCanvasDrawList(*Canvas, *Textures, DrawList);
	EXPECT_EQ(DrawList.ClipSize, FIntPoint(Width, Height));
	const TArray<FColor> Pixels = Render(PlainFrame(), &DrawList, true);

	// Every inked pixel above the tile lies in the measured box, and the ink spans the box's width.
	const int32 Right = 30 + FMath::CeilToInt(XL);
	const int32 Bottom = 40 + FMath::CeilToInt(YL);
	int32 InkOutside = 0;
	// The extremes start out of range, so a picture with no ink fails the checks on MinX and MaxX
	// instead of passing unnoticed.
	int32 MinX = Width;
	int32 MaxX = -1;
	// Stops at row 88, short of the tile that begins at 90, so the tile's green is not counted as
	// text.
	for (int32 Y = 0; Y < 88; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			// Faint pixels, such as smoothed glyph edges, do not count as ink.
			if (At(Pixels, X, Y).G <= 60)
			{
				continue;
			}
			const bool bInside = X >= 30 && X < Right && Y >= 40 && Y < Bottom;
			InkOutside += bInside ? 0 : 1;
			MinX = FMath::Min(MinX, X);
			MaxX = FMath::Max(MaxX, X);
		}
	}
	EXPECT_EQ(InkOutside, 0);
	// Allows 3 pixels of blank space before the first glyph, and the next check allows a similar
	// gap at the end.
	EXPECT_LE(MinX, 33);
	EXPECT_GE(MaxX, Right - 4);
	EXPECT_TRUE(IsNear(At(Pixels, 125, 95), 0, 255, 0));
}

TEST_F(FSceneWorldTest, DebugDrawChannelDrawsOnTheCanvasUntilUnregistered)
{
	UCanvas* Canvas = NewObject<UCanvas>();
	int32 Calls = 0;
	// The callback refers to the local Calls, so it must be unregistered before the test ends; the
	// service is static and would otherwise still hold it.
	const FDelegateHandle Handle = UDebugDrawService::Register(TEXT("Game"),
		FDebugDrawDelegate::CreateLambda([&Calls](UCanvas* InCanvas, APlayerController*) {
			++Calls;
			InCanvas->DrawTile(nullptr, 0.0f, 0.0f, 8.0f, 8.0f, 0.0f, 0.0f, 1.0f, 1.0f);
		}));
	Canvas->Init(Width, Height);
	// A draw on another channel must not reach the callback.
	UDebugDrawService::Draw(FName(TEXT("Other")), Canvas, Controller);
	EXPECT_EQ(Calls, 0);
	UDebugDrawService::Draw(FName(TEXT("Game")), Canvas, Controller);
	EXPECT_EQ(Calls, 1);
	// The single tile drawn by the callback is the only item on the canvas.
	EXPECT_EQ(Canvas->GetDrawList().Num(), 1);

	UDebugDrawService::Unregister(Handle);
	UDebugDrawService::Draw(FName(TEXT("Game")), Canvas, Controller);
	EXPECT_EQ(Calls, 1);
}

TEST_F(FSceneWorldTest, OwnerOnlyAndOwnerHiddenMeshesFollowTheViewTarget)
{
	// A held tool seen only from its owner's view, and a body hidden from it; the owner is reached through the
	// owner chain as well.
	AActor* Holder = World->SpawnActor<AActor>();
	// The view target is Holder's owner and not Holder itself, so the visibility test has to
	// follow the owner chain to match.
	Holder->SetOwner(CameraActor);
	const auto AddCube = [this](AActor* Owner, bool bOnlyOwnerSee, float Y) {
		UStaticMeshComponent* Component = AddComponent<UStaticMeshComponent>(Owner);
		Component->SetStaticMesh(MakeCube(20.0f));
		Component->SetMaterial(0, MakeMaterial(TEXT("Unlit")));
		Component->SetWorldLocation(FVector(300.0f, Y, 0.0f));
		// The two flags are set to opposites, so a cube is visible either to the owner's view only
		// or to other views only.
		Component->SetOnlyOwnerSee(bOnlyOwnerSee);
		Component->SetOwnerNoSee(!bOnlyOwnerSee);
		return Component;
	};
	const UStaticMeshComponent* Tool = AddCube(Holder, true, -60.0f);
	// The first cube is Holder's root, but AddComponent leaves this one unattached, so placing it
	// at Y = 60 does not move the tool.
	AddCube(Holder, false, 60.0f);

	RenderWorld();
	ASSERT_EQ(LastFrame.Draws.Num(), 1);
	// The cubes differ in Y, so the origin of the draw tells which one was collected.
	EXPECT_EQ(LastFrame.Draws[0].LocalToWorld.GetOrigin(), Tool->GetComponentLocation());

	// Seen from another actor, only the body shows.
	AActor* Other = World->SpawnActor<AActor>();
	// The new view target needs a camera of its own; it is not an owner of Holder, so the two
	// cubes swap visibility.
	AddComponent<UCameraComponent>(Other);
	Controller->PlayerCameraManager->SetViewTarget(Other);
	Controller->PlayerCameraManager->UpdateCamera(0.0f);
	RenderWorld();
	ASSERT_EQ(LastFrame.Draws.Num(), 1);
	EXPECT_NE(LastFrame.Draws[0].LocalToWorld.GetOrigin(), Tool->GetComponentLocation());
}
