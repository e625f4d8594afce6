import contextlib
import io
import os
import tempfile
import unittest

import Tests.support  # noqa: F401  (puts the tool on the path)
import HeaderTool

STRUCT_HEADER = """#pragma once
#include "CoreMinimal.h"
#include "{name}.generated.h"

USTRUCT()
struct F{name}
{{
	GENERATED_BODY()
	UPROPERTY() int32 Value = 0;
}};
"""


class GeneratedFileTests(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.out = os.path.join(self.root, "Generated")
        self.headers = [self.write("Alpha.h", STRUCT_HEADER.format(name="Alpha")),
                        self.write("Beta.h", STRUCT_HEADER.format(name="Beta")),
                        self.write("Plain.h", "#pragma once\nstruct FPlain { int X; };\n")]
        self.list_file = self.write("Headers.txt", "\n".join(self.headers) + "\n")
        self.manifest = os.path.join(self.out, "ReflectedHeaders.txt")
        self.stamp = os.path.join(self.out, "Sample.stamp")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run_tool(self):
        stderr = io.StringIO()
        with contextlib.redirect_stderr(stderr):
            code = HeaderTool.main(["--target", "Sample", "--output-dir", self.out, "--headers", self.list_file,
                                    "--manifest", self.manifest, "--stamp", self.stamp])
        return code, stderr.getvalue()

    def snapshot(self):
        return {name: os.stat(os.path.join(self.out, name)).st_mtime_ns for name in os.listdir(self.out)
                if not name.endswith(".stamp")}

    def test_outputs_are_rewritten_only_when_their_content_changes(self):
        self.assertEqual(self.run_tool(), (0, ""))
        self.assertEqual(sorted(os.listdir(self.out)), ["Alpha.generated.h", "Beta.generated.h", "Classes.txt",
                                                        "ReflectedHeaders.txt", "Sample.gen.cpp", "Sample.stamp"])
        first = self.snapshot()

        with open(self.headers[0], "a", encoding="utf-8") as f:
            f.write("// a trailing comment changes no reflected shape\n")
        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual(self.snapshot(), first)

        text = "// a comment that moves the body down a line\n" + STRUCT_HEADER.format(name="Alpha")
        self.write("Alpha.h", text)
        self.assertEqual(self.run_tool()[0], 0)
        changed = {name for name, mtime in self.snapshot().items() if mtime != first[name]}
        self.assertEqual(changed, {"Alpha.generated.h"})
        with open(os.path.join(self.out, "Alpha.generated.h"), encoding="utf-8") as f:
            self.assertIn("#define FID_Sample_Alpha_h_9_GENERATED_BODY", f.read())

    def test_a_header_that_loses_reflection_loses_its_output_and_updates_the_manifest(self):
        self.run_tool()
        self.write("Beta.h", "#pragma once\nstruct FBeta { int X; };\n")
        self.assertEqual(self.run_tool()[0], 0)
        self.assertFalse(os.path.exists(os.path.join(self.out, "Beta.generated.h")))
        with open(self.manifest, encoding="utf-8") as f:
            self.assertEqual(f.read(), self.headers[0] + "\n")

    def test_errors_fail_the_run_and_write_nothing(self):
        self.write("Beta.h", STRUCT_HEADER.format(name="Beta").replace("UPROPERTY()", "UPROPERTY(Shiny)"))
        code, stderr = self.run_tool()
        self.assertEqual(code, 1)
        self.assertEqual(stderr, f"{self.headers[1]}:9: error: unknown UPROPERTY specifier 'Shiny'\n")
        self.assertEqual(sorted(os.listdir(self.out)), ["ReflectedHeaders.txt"])

    def test_a_header_that_is_not_utf8_is_refused_by_line_and_byte(self):
        with open(self.headers[1], "wb") as f:
            f.write(b"#pragma once\n// caf\xe9\n")
        code, stderr = self.run_tool()
        self.assertEqual((code, stderr), (1, f"{self.headers[1]}:2: error: byte 19 is not UTF-8; headers are read"
                                             " as UTF-8\n"))

    def test_two_reflected_headers_with_one_name_are_refused(self):
        os.makedirs(os.path.join(self.root, "Sub"))
        other = self.write(os.path.join("Sub", "Alpha.h"), STRUCT_HEADER.format(name="Alpha"))
        self.write("Headers.txt", "\n".join(self.headers + [other]) + "\n")
        code, stderr = self.run_tool()
        self.assertEqual(code, 1)
        self.assertIn("also named Alpha.h", stderr)


if __name__ == "__main__":
    unittest.main()
