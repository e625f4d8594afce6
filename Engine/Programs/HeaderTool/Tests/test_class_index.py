import os
import tempfile
import unittest

from Tests.support import parse
import class_index
import model

ENGINE = ("UCLASS(DefaultToInstanced, Abstract) class UActorComponent : public UObject { GENERATED_BODY() };\n"
          "UCLASS() class USceneComponent : public UActorComponent { GENERATED_BODY() };\n"
          "UCLASS() class UStaticMesh : public UObject { GENERATED_BODY() };\n")

PLUGIN = ("UCLASS() class UMeshPart : public USceneComponent { GENERATED_BODY() };\n"
          "UCLASS() class AThing : public AActor { GENERATED_BODY()\n"
          "UPROPERTY(VisibleAnywhere) USceneComponent* Root;\n"
          "UPROPERTY() TObjectPtr<class UMeshPart> Part;\n"
          "UPROPERTY() UStaticMesh* Mesh;\n"
          "UPROPERTY() TArray<USceneComponent*> Many; };\n"
          "USTRUCT() struct FSlot { GENERATED_BODY() UPROPERTY() UMeshPart* Part = nullptr; };\n"
          "USTRUCT() struct FPlain { GENERATED_BODY() UPROPERTY() UStaticMesh* Mesh = nullptr; };\n")


class ClassIndexTests(unittest.TestCase):
    def test_component_references_across_targets_are_instanced(self):
        with tempfile.TemporaryDirectory() as engine_dir:
            with open(os.path.join(engine_dir, class_index.INDEX_NAME), "w", encoding="utf-8") as f:
                f.write(class_index.write([parse(ENGINE, path="Engine.h")]))
            header = parse(PLUGIN)
            classes = {**class_index.read([engine_dir, "/nonexistent"]), **class_index.entries([header])}
            class_index.apply_instancing([header], classes)
        types = {t.name: t for t in header.of(model.ReflectedType)}
        instanced = {p.name: p.flags[-2:] == ["CPF_ExportObject", "CPF_InstancedReference"]
                     for p in types["AThing"].properties}
        self.assertEqual(instanced, {"Root": True, "Part": True, "Mesh": False, "Many": False})
        self.assertEqual(types["AThing"].properties[0].flags, ["CPF_Edit", "CPF_EditConst",
                                                               "CPF_NativeAccessSpecifierPrivate",
                                                               "CPF_ExportObject", "CPF_InstancedReference"])
        self.assertIn("CLASS_HasInstancedReference", types["AThing"].flags)
        self.assertIn("STRUCT_HasInstancedReference", types["FSlot"].flags)
        self.assertNotIn("STRUCT_HasInstancedReference", types["FPlain"].flags)


class StructDefaultsTests(unittest.TestCase):
    def test_functions_passing_structs_have_defaults(self):
        header = parse("USTRUCT() struct FHit { GENERATED_BODY() };\n"
                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnHit, const FHit&, Hit);\n"
                       "DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCount, int32, Count);\n"
                       "UCLASS() class AThing : public AActor { GENERATED_BODY()\n"
                       "UFUNCTION() void Spawned(AActor* By, FIntVector Key);\n"
                       "UFUNCTION() FVector GetWhere() const;\n"
                       "UFUNCTION() void Took(const FHit& Hit);\n"
                       "UFUNCTION() void Many(const TArray<FVector>& Points, FString Name, int32 Count);\n"
                       "UFUNCTION() void Remote(FNetStruct Value); };")
        class_index.apply_struct_defaults([header], class_index.entries([header]))
        decl = header.of(model.ReflectedType)[1]
        got = {f.name: "FUNC_HasDefaults" in f.flags for f in decl.functions + header.of(model.Delegate)}
        self.assertEqual(got, {"Spawned": True, "GetWhere": True, "Took": True, "Many": False, "Remote": False,
                               "FOnHit": True, "FOnCount": False})


class ReferencedHeaderTests(unittest.TestCase):
    def test_classes_declared_ahead_are_included_from_their_defining_headers(self):
        engine = parse(ENGINE, path="/engine/Components.h")
        plugin = parse("UCLASS() class AThing : public AActor { GENERATED_BODY()\n"
                       "UPROPERTY() TSubclassOf<USceneComponent> Kind;\n"
                       "UFUNCTION() UStaticMesh* Pick(const TArray<UMeshPart*>& Parts, AActor* Owner);\n"
                       "UPROPERTY() UThingPart* Local; };\n"
                       "UCLASS() class UThingPart : public UObject { GENERATED_BODY() };",
                       path="/plugin/Thing.h")
        classes = {**class_index.entries([engine]), "UMeshPart": class_index.ClassEntry("-", "/plugin/Part.h", set()),
                   **class_index.entries([plugin])}
        self.assertEqual(class_index.referenced_headers([plugin], classes), ["/engine/Components.h",
                                                                             "/plugin/Part.h"])


if __name__ == "__main__":
    unittest.main()
