/*
 * Loads assets of several kinds from text files and checks the objects that come out: static
 * meshes with their OBJ files, materials and instances, PNG textures, float curves and a font.
 * Apart from the font, which comes from the engine's own content, the fixture writes the asset and
 * any source file beside it into a folder, and LoadObject reads it by the path that WriteAsset
 * returns. The source file shares the asset's name and must be there before the load. Broken
 * source files are expected to leave an empty object and a message on stderr, not a null pointer.
 */
#include <gtest/gtest.h>

#include "Components/StaticMeshComponent.h"
#include "ContentTestFolder.h"
#include "Curves/CurveFloat.h"
#include "Engine/Font.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture2D.h"
#include "IImageWrapperModule.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"

using ContentAssets = FContentTestFolder;

TEST_F(ContentAssets, StaticMeshReadsItsObjFileWithSectionsPerMaterialAndBounds)
{
	const FString MaterialPath = WriteAsset(TEXT("M_Bark"), TEXT("Class=/Script/Engine.Material\nShaderName=\"Lit\"\n"));
	// The first face gives position, UV and normal for each corner; the second gives positions
	// only. Its -1 counts back from the newest vertex and so means the fifth, the apex at Z = 50.
	WriteFile(TEXT("SM_Post.obj"), TEXT(
		"# a quad and a triangle\n"
		"v -10 -20 0\nv 10 -20 0\nv 10 20 0\nv -10 20 0\nv 0 0 50\n"
		"vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
		"vn 0 0 1\n"
		"usemtl Bark\n"
		"f 1/1/1 2/2/1 3/3/1 4/4/1\n"
		"usemtl Leaves\n"
		"f -1 1 2\n"));
	// Only Bark gets a material here. Leaves is named by the OBJ file alone, which tests how a
	// section without a configured slot is treated.
	const FString MeshPath = WriteAsset(TEXT("SM_Post"), FString(TEXT(
		"Class=/Script/Engine.StaticMesh\n"
		"+StaticMaterials=(MaterialInterface=")) + MaterialPath + TEXT(",MaterialSlotName=Bark)\n"
		"AggGeom=(BoxElems=((Center=(X=0,Y=0,Z=25),X=20,Y=40,Z=50)))\n"));

	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *MeshPath);
	ASSERT_NE(Mesh, nullptr);
	const FStaticMeshGeometry& Geometry = Mesh->GetGeometry();
	// The quad is split into two triangles, and the second face adds one.
	EXPECT_EQ(Mesh->GetNumTriangles(), 3);
	// The quad's four corners, then the apex and two corners again without UV or normal: new vertices.
	EXPECT_EQ(Geometry.Positions.Num(), 7);
	EXPECT_EQ(Geometry.Normals[0], FVector(0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Geometry.UVs[2], FVector2D(1.0f, 1.0f));
	// Vertex 4 is the first corner of the face without normals, so a unit normal has to be
	// generated for it.
	EXPECT_NEAR(Geometry.Normals[4].Size(), 1.0f, 1e-5f);

	ASSERT_EQ(Geometry.Sections.Num(), 2);
	EXPECT_EQ(Geometry.Sections[0].MaterialIndex, 0);
	EXPECT_EQ(Geometry.Sections[0].NumTriangles, 2);
	EXPECT_EQ(Geometry.Sections[1].MaterialIndex, 1);
	// The first section's two triangles use indices 0 to 5.
	EXPECT_EQ(Geometry.Sections[1].FirstIndex, 6);
	ASSERT_EQ(Mesh->GetStaticMaterials().Num(), 2);
	EXPECT_EQ(Mesh->GetMaterial(0), LoadObject<UMaterialInterface>(nullptr, *MaterialPath));
	// The slot missing from the asset is added after the configured one, under the OBJ name and
	// with no material.
	EXPECT_EQ(Mesh->GetMaterialIndex(FName(TEXT("Leaves"))), 1);
	EXPECT_EQ(Mesh->GetMaterial(1), nullptr);

	EXPECT_EQ(Mesh->GetBoundingBox().Min, FVector(-10.0f, -20.0f, 0.0f));
	EXPECT_EQ(Mesh->GetBoundingBox().Max, FVector(10.0f, 20.0f, 50.0f));
	ASSERT_EQ(Mesh->AggGeom.BoxElems.Num(), 1);
	EXPECT_EQ(Mesh->AggGeom.BoxElems[0].Z, 50.0f);

	// A component takes the mesh's slots and bounds, and its overrides win.
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>();
	Component->SetStaticMesh(Mesh);
	EXPECT_EQ(Component->GetNumMaterials(), 2);
	EXPECT_EQ(Component->GetMaterial(0), Mesh->GetMaterial(0));
	// The mesh's minimum X of -10 is moved by the component's 100 to 90.
	EXPECT_EQ(Component->CalcBounds(FTransform(FVector(100.0f, 0.0f, 0.0f))).GetBox().Min, FVector(90.0f, -20.0f, 0.0f));
}

TEST_F(ContentAssets, MalformedObjFilesLeaveTheMeshEmptyWithAMessageNamingTheLine)
{
	struct FCase
	{
		const TCHAR* Obj;
		const char* Line;
	};
	// Each row breaks one rule: a face using a vertex that does not exist, a missing coordinate, a
	// value that is not finite, a face of two corners, index 0 where OBJ counts from 1, a UV index
	// out of range, a corner that is not a number, and usemtl without a name. The last also shows
	// that blank lines count. The colons on both sides keep ":1:" from matching a longer line
	// number.
	const FCase Cases[] = {
		{ TEXT("v 0 0 0\nv 1 0 0\nf 1 2 3\n"), ":3:" },
		{ TEXT("v 0 0\n"), ":1:" },
		{ TEXT("v 0 0 nan\n"), ":1:" },
		{ TEXT("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n"), ":4:" },
		{ TEXT("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n"), ":4:" },
		{ TEXT("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/9 2 3\n"), ":4:" },
		{ TEXT("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n"), ":4:" },
		{ TEXT("\n\nusemtl\n"), ":3:" },
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		// A fresh name per case keeps a load from finding the mesh of an earlier one.
		const FString Name = FString::Printf(TEXT("SM_Bad%d"), Index++);
		WriteFile(Name + TEXT(".obj"), Case.Obj);
		const FString Path = WriteAsset(Name, TEXT("Class=/Script/Engine.StaticMesh\n"));
		// Capture surrounds only the load, so the message can come from nothing else.
		testing::internal::CaptureStderr();
		UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *Path);
		const std::string Message = testing::internal::GetCapturedStderr();
		ASSERT_NE(Mesh, nullptr) << Utf8(Name);
		EXPECT_EQ(Mesh->GetNumTriangles(), 0) << Utf8(Name);
		EXPECT_NE(Message.find(Utf8(Name) + ".obj" + Case.Line), std::string::npos) << Message;
	}

	// Without its file the mesh loads empty, bounded by its simple collision.
	const FString Path = WriteAsset(TEXT("SM_NoFile"), TEXT("Class=/Script/Engine.StaticMesh\nAggGeom=(SphereElems=((Radius=30)))\n"));
	testing::internal::CaptureStderr();
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *Path);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("SM_NoFile.obj"), std::string::npos);
	ASSERT_NE(Mesh, nullptr);
	// The sphere's radius of 30 becomes the half extent on each axis.
	EXPECT_EQ(Mesh->GetBounds().BoxExtent, FVector(30.0f));
}

TEST_F(ContentAssets, MaterialInstancesOverrideTheirParentsAndDynamicInstancesSetParameters)
{
	const FString BasePath = WriteAsset(TEXT("M_Base"), TEXT(
		"Class=/Script/Engine.Material\n"
		"ShaderName=\"Terrain\"\n"
		"+ScalarParameters=(ParameterName=Roughness,ParameterValue=0.5)\n"
		"+ScalarParameters=(ParameterName=Metallic,ParameterValue=0.0)\n"
		"+VectorParameters=(ParameterName=Tint,ParameterValue=(R=1,G=1,B=1,A=1))\n"));
	// Overrides Roughness alone, so Metallic has to come from the parent.
	const FString InstancePath = WriteAsset(TEXT("MI_Wet"), FString(TEXT("Class=/Script/Engine.MaterialInstanceConstant\nParent=")) + BasePath
		+ TEXT("\n+ScalarParameterValues=(ParameterName=Roughness,ParameterValue=0.1)\n"));

	UMaterialInstanceConstant* Wet = LoadObject<UMaterialInstanceConstant>(nullptr, *InstancePath);
	ASSERT_NE(Wet, nullptr);
	UMaterial* Base = LoadObject<UMaterial>(nullptr, *BasePath);
	EXPECT_EQ(Wet->GetMaterial(), Base);
	EXPECT_EQ(Utf8(Base->ShaderName), "Terrain");
	// Starts at a value no parameter has, so that a lookup which writes nothing can be told from
	// one which writes 0. It is set again before the missing name for the same reason.
	float Value = -1.0f;
	EXPECT_TRUE(Wet->GetScalarParameterValue(FName(TEXT("Roughness")), Value));
	EXPECT_EQ(Value, 0.1f);
	EXPECT_TRUE(Wet->GetScalarParameterValue(FName(TEXT("Metallic")), Value));
	EXPECT_EQ(Value, 0.0f);
	Value = -1.0f;
	EXPECT_FALSE(Wet->GetScalarParameterValue(FName(TEXT("Missing")), Value));
	EXPECT_EQ(Value, -1.0f);

	UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Wet, nullptr);
	ASSERT_NE(Dynamic, nullptr);
	EXPECT_EQ(Dynamic->K2_GetScalarParameterValue(FName(TEXT("Roughness"))), 0.1f);
	Dynamic->SetScalarParameterValue(FName(TEXT("Roughness")), 0.9f);
	Dynamic->SetVectorParameterValue(FName(TEXT("Tint")), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Dynamic->K2_GetScalarParameterValue(FName(TEXT("Roughness"))), 0.9f);
	EXPECT_EQ(Dynamic->K2_GetVectorParameterValue(FName(TEXT("Tint"))), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// Setting a value on the dynamic instance must not reach its parent, which other users may
	// share.
	EXPECT_TRUE(Wet->GetScalarParameterValue(FName(TEXT("Roughness")), Value));
	EXPECT_EQ(Value, 0.1f);
	// Clearing drops the instance's own values, so the lookup falls to the nearest parent: 0.1
	// from Wet, not 0.5 from the base.
	Dynamic->ClearParameterValues();
	EXPECT_EQ(Dynamic->K2_GetScalarParameterValue(FName(TEXT("Roughness"))), 0.1f);
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);

	// A component's element gets one dynamic instance, reused while no other source is asked for.
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>();
	// With no material on the element there is nothing to make an instance from.
	EXPECT_EQ(Component->CreateDynamicMaterialInstance(0), nullptr);
	Component->SetMaterial(0, Wet);
	UMaterialInstanceDynamic* ElementInstance = Component->CreateDynamicMaterialInstance(0);
	ASSERT_NE(ElementInstance, nullptr);
	EXPECT_EQ(ElementInstance->Parent, Wet);
	EXPECT_EQ(Component->GetMaterial(0), ElementInstance);
	EXPECT_EQ(Component->CreateDynamicMaterialInstance(0), ElementInstance);
	// Naming another source material gives a new instance in place of the reused one.
	EXPECT_NE(Component->CreateDynamicMaterialInstance(0, Base), ElementInstance);
}

TEST_F(ContentAssets, TexturesDecodeThePngBesideThem)
{
	// One opaque red pixel and one blue pixel with alpha 128. The differing channels and alpha
	// reveal a swapped byte order.
	const uint8 Rgba[2 * 1 * 4] = { 255, 0, 0, 255, 0, 0, 255, 128 };
	TSharedPtr<IImageWrapper> Writer = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Writer->SetRaw(Rgba, sizeof(Rgba), 2, 1, ERGBFormat::RGBA, 8));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Writer->GetCompressed(), *(Folder / TEXT("T_Pixels.png"))));
	UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, *WriteAsset(TEXT("T_Pixels"), TEXT("Class=/Script/Engine.Texture2D\n")));
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 2);
	EXPECT_EQ(Texture->GetSizeY(), 1);
	const TArray<uint8>& Bgra = Texture->GetPixelsBGRA8();
	ASSERT_EQ(Bgra.Num(), 8);
	// Pixels are stored blue first: red of the first pixel is byte 2, blue of the second is byte 4
	// and its alpha byte 7.
	EXPECT_EQ(Bgra[2], 255);
	EXPECT_EQ(Bgra[4], 255);
	EXPECT_EQ(Bgra[7], 128);

	// Data that does not decode leaves a texture of size 0 and a message naming the file.
	WriteFile(TEXT("T_Broken.png"), TEXT("not a png"));
	testing::internal::CaptureStderr();
	UTexture2D* Broken = LoadObject<UTexture2D>(nullptr, *WriteAsset(TEXT("T_Broken"), TEXT("Class=/Script/Engine.Texture2D\n")));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("T_Broken.png"), std::string::npos);
	ASSERT_NE(Broken, nullptr);
	EXPECT_EQ(Broken->GetSizeX(), 0);
}

TEST_F(ContentAssets, FloatCurvesHoldTheirEndsAndInterpolateByKeyMode)
{
	// A key's mode governs the stretch up to the next key. From 0 to 2 the default is linear, so
	// time 1 gives 15; from 2 to 4 the value holds at 20; from 4 to 6 it is cubic.
	UCurveFloat* Curve = LoadObject<UCurveFloat>(nullptr, *WriteAsset(TEXT("C_Falloff"), TEXT(
		"Class=/Script/Engine.CurveFloat\n"
		"FloatCurve=(Keys=((Time=0,Value=10),(Time=2,Value=20,InterpMode=RCIM_Constant),(Time=4,Value=0,InterpMode=RCIM_Cubic),(Time=6,Value=8)))\n")));
	ASSERT_NE(Curve, nullptr);
	EXPECT_EQ(Curve->GetFloatValue(-1.0f), 10.0f);
	EXPECT_EQ(Curve->GetFloatValue(1.0f), 15.0f);
	EXPECT_EQ(Curve->GetFloatValue(3.0f), 20.0f);
	// Flat tangents: the cubic segment passes half way at its middle.
	EXPECT_EQ(Curve->GetFloatValue(5.0f), 4.0f);
	// Past the last key its value holds, as the first key's does before time 0.
	EXPECT_EQ(Curve->GetFloatValue(100.0f), 8.0f);

	FRichCurve Added;
	// A curve without keys returns the default passed in.
	EXPECT_EQ(Added.Eval(1.0f, 3.0f), 3.0f);
	Added.AddKey(2.0f, 1.0f);
	Added.AddKey(0.0f, 5.0f);
	// A second key at time 2 replaces the first, which leaves two keys, and they stay sorted by
	// time although 0 was added after 2.
	Added.AddKey(2.0f, 4.0f);
	ASSERT_EQ(Added.Keys.Num(), 2);
	EXPECT_EQ(Added.Keys[0].Time, 0.0f);
	EXPECT_EQ(Added.Eval(2.0f), 4.0f);
}

TEST_F(ContentAssets, TheEngineFontNamesItsTypefaceFiles)
{
	UFont* Font = LoadObject<UFont>(nullptr, TEXT("/Engine/Fonts/DejaVuSans.DejaVuSans"));
	ASSERT_NE(Font, nullptr);
	EXPECT_EQ(Font->LegacyFontSize, 12);
	// The path must name the bold face and also exist on disk, so a wrong folder fails the test as
	// well.
	const FString Bold = Font->GetTypefaceFilename(FName(TEXT("Bold")));
	EXPECT_TRUE(Bold.EndsWith(TEXT("Fonts/DejaVuSans-Bold.ttf"))) << Utf8(Bold);
	EXPECT_TRUE(FPaths::FileExists(Bold)) << Utf8(Bold);
	// A face the font lacks falls back to its first.
	EXPECT_EQ(Font->GetTypefaceFilename(FName(TEXT("Italic"))), Font->GetTypefaceFilename(FName(TEXT("Regular"))));
	// No face name at all must still lead to a file that exists.
	EXPECT_TRUE(FPaths::FileExists(Font->GetTypefaceFilename(NAME_None)));
}
