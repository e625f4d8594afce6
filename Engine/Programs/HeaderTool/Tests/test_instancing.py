import os
import tempfile
import unittest

from Tests.support import parse
import instancing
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


class InstancingTests(unittest.TestCase):
    def test_component_references_across_targets_are_instanced(self):
        with tempfile.TemporaryDirectory() as engine_dir:
            with open(os.path.join(engine_dir, instancing.INDEX_NAME), "w", encoding="utf-8") as f:
                f.write(instancing.class_index([parse(ENGINE)]))
            header = parse(PLUGIN)
            instancing.apply([header], instancing.read_indexes([engine_dir, "/nonexistent"]))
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


if __name__ == "__main__":
    unittest.main()
