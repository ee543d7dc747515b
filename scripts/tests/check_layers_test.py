#!/usr/bin/env python3
"""scripts/check-layers on small trees: layers/clean keeps its layers; each
folder of layers/faults, laid over a copy of it, breaks them one way."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECKER = HERE.parent / "check-layers"
CLEAN = HERE / "layers" / "clean"


def check(tree):
    run = subprocess.run([sys.executable, str(CHECKER), str(tree)], capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class CheckLayers(unittest.TestCase):
    def check_with(self, fault):
        with tempfile.TemporaryDirectory() as folder:
            tree = pathlib.Path(folder) / "tree"
            shutil.copytree(CLEAN, tree)
            shutil.copytree(HERE / "layers" / "faults" / fault, tree, dirs_exist_ok=True)
            return check(tree)

    def test_a_tree_that_keeps_its_layers_passes(self):
        self.assertEqual(check(CLEAN), (0, []))

    def test_an_include_of_a_higher_folder_fails_with_its_place_and_the_cycle(self):
        status, lines = self.check_with("upward")
        self.assertEqual(status, 1)
        self.assertEqual(lines[0], "src/Base/Base.cpp:2: Base includes Top/Top.h of Top, "
                         "which is not below it")
        self.assertEqual(lines[1], "folder cycle among Base, Middle, Top: "
                         "Base -> Top (src/Base/Base.cpp:2), Middle -> Base (src/Middle/Middle.cpp:2), "
                         "Top -> Base (src/Top/Top.cpp:2), Top -> Middle (src/Top/Top.h:2)")
        self.assertEqual(len(lines), 2)

    def test_a_public_header_that_includes_a_higher_folders_header_fails(self):
        self.assertEqual(self.check_with("public-upward"), (1, [
            "include/velkora/Base.h:2: Base includes velkora/Middle.h of Middle, "
            "which is not below it",
            "folder cycle among Base, Middle: Base -> Middle (include/velkora/Base.h:2), "
            "Middle -> Base (src/Middle/Middle.cpp:2)"]))

    def test_an_include_within_one_level_fails(self):
        self.assertEqual(self.check_with("same-level"), (1, [
            "src/Side/Side.cpp:2: Side includes Middle/Middle.h of Middle, "
            "which is not below it"]))

    def test_the_umbrella_header_is_for_hosts_only(self):
        self.assertEqual(self.check_with("host-only"), (1, [
            "src/Top/Top.cpp:2: Top includes velkora/all.h, which only hosts include"]))

    def test_a_folder_missing_from_the_layers_fails(self):
        self.assertEqual(self.check_with("unlisted"), (1, [
            "src/Extra/Extra.cpp: belongs to no folder in the layers of docs/layers.txt"]))

    def test_a_public_header_of_no_folder_fails_where_it_is_included(self):
        self.assertEqual(self.check_with("unowned"), (1, [
            "src/Top/Top.cpp:2: velkora/New.h belongs to no folder in docs/layers.txt",
            "include/velkora/New.h: belongs to no folder in the layers of docs/layers.txt"]))

    def test_a_page_that_lets_a_folder_call_a_higher_one_fails(self):
        self.assertEqual(self.check_with("page-calls-up"), (1, [
            "docs/architecture.md: Middle calls Top, which is not below it"]))


if __name__ == "__main__":
    unittest.main()
