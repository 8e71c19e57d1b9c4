"""Tests of the damage sweep (tools/damage_sweep): its judge, on a stand-in
program built to trip each class, and its damaged archives, read back by
the pipeline's own reader.

python3 damage_sweep_test.py RESPACK RES_DIR
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "damage_sweep"))
import archive_damage  # noqa: E402
import sweep  # noqa: E402

RESPACK = None
RES_DIR = None

# Plays a walk as the program would, in the way the file "act" in its
# resource folder says: writes the frame log, the pictures the script asks
# for and a trace line, then misbehaves.
STAND_IN = r'''#!/usr/bin/env python3
import os, signal, sys, time
args = sys.argv[1:]
def option(name):
    return args[args.index(name) + 1]
res = option("--res-dir")
act = open(os.path.join(res, "act")).read().strip()
if act == "hang":
    time.sleep(60)
if act == "crash":
    os.kill(os.getpid(), signal.SIGSEGV)
picture = b"other picture" if act == "pixels" else b"picture"
for line in open(option("--script")):
    fields = line.split()
    if len(fields) == 3 and fields[1] == "shot":
        open(fields[2], "wb").write(picture)
screen = "menu 2" if act == "flow" else "menu 1"
with open(option("--frame-log"), "w") as log:
    log.write("# frame\tcpu\twall\twhat changed\n0\t%d\t%d\t%s\n" % (os.getpid(), os.getpid(), screen))
sys.stderr.write("trace: %s\n" % screen)
if act == "named":
    sys.stderr.write('tovali: the resource archive "%s/Shell.erc" is damaged: its entry BUTTON (id 7) '
                     'holds a value that cannot be used: [button] x\n' % res)
if act == "named by id":
    sys.stderr.write('tovali: the resource archive "%s/Shell.erc" is damaged: its entry #7 (id 7) does not load\n' % res)
if act == "named another":
    sys.stderr.write('tovali: the resource archive "%s/Shell.erc" is damaged: its entry LABEL (id 8) does not load\n' % res)
if act == "other archive":
    sys.stderr.write('tovali: the resource archive "%s/Games.erc" is damaged: its entry BUTTON (id 7) does not load\n' % res)
if act == "file named":
    sys.stderr.write('tovali: the resource archive "%s/Sound.erc" is damaged: it is missing\n' % res)
if act == "refused":
    sys.stderr.write("tovali: cannot start: the entry BUTTON is missing from the installation\n")
    sys.exit(1)
if act == "sanitizer":
    sys.stderr.write("==1==ERROR: AddressSanitizer: heap-buffer-overflow\n")
    sys.exit(1)
if act == "status":
    sys.exit(3)
if act == "warning":
    sys.stderr.write("tovali: warning: the sound device is busy\n")
'''


class JudgeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="damage_sweep_test_")
        self.program = os.path.join(self.dir, "tovali")
        with open(self.program, "w") as out:
            out.write(STAND_IN)
        os.chmod(self.program, stat.S_IRWXU)
        self.fixtures = os.path.join(self.dir, "fixtures")
        os.makedirs(os.path.join(self.fixtures, "fresh"))
        self.walk = sweep.make_walks([("title", "fresh", ["3 tap 240 700"], 10, 1)], {"fresh"})[0]
        self.res = os.path.join(self.dir, "res")
        os.makedirs(self.res)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def play(self, act):
        with open(os.path.join(self.res, "act"), "w") as out:
            out.write(act)
        return sweep.run_walk(self.program, self.walk, self.res, os.path.join(self.dir, "run"), self.fixtures, 2)

    def test_each_class_is_given_by_what_the_program_did(self):
        baseline = self.play("same")
        entry = {"name": "BUTTON", "id": 7}
        table = [
            ("same", "no effect"),
            ("hang", "hang"),
            ("crash", "crash"),
            ("sanitizer", "crash"),
            ("named", "named"),
            ("named by id", "named"),
            ("refused", "named"),
            ("named another", "named another"),
            ("other archive", "named another"),
            ("flow", "silent flow"),
            ("status", "silent flow"),
            ("warning", "silent flow"),
            ("pixels", "silent pixels"),
        ]
        for act, expected in table:
            with self.subTest(act=act):
                verdict, _line = sweep.judge_walk(self.play(act), baseline, "Shell.erc", entry)
                self.assertEqual(verdict, expected)

    def test_a_whole_file_is_named_only_by_a_line_about_the_file_itself(self):
        baseline = self.play("same")
        entry = {"name": "Sound.erc", "id": 0, "whole": True}
        for act, archive, expected in (("file named", "Sound.erc", "named"),
                                       ("file named", "Shell.erc", "named another"),
                                       ("named", "Sound.erc", "named another"),
                                       ("same", "Sound.erc", "no effect")):
            with self.subTest(act=act, archive=archive):
                verdict, _line = sweep.judge_walk(self.play(act), baseline, archive, entry)
                self.assertEqual(verdict, expected)

    def test_pictures_are_taken_before_inputs_after_a_pause_and_at_the_end(self):
        starts = [
            ("list", "returning", ["3 key Return", "40 key Down"], 60, 1),
            ("game", "returning", ["3 key Return", "40 key Down", "42 key Down", "60 key Return"], 90, 1),
            ("other_seed", "returning", ["3 key Return"], 30, 7),
            ("no_folder", "missing", ["3 key Return"], 30, 1),
        ]
        walks = {walk["name"]: walk for walk in sweep.make_walks(starts, {"returning"})}
        # "list" is continued by "game", which takes its pictures.
        self.assertEqual(sorted(walks), ["game", "other_seed"])
        shots = [line.split()[0] for line in walks["game"]["script"].splitlines() if " shot " in line]
        self.assertEqual(shots, ["3", "40", "60", "90"])


class WalkChoiceTest(unittest.TestCase):
    """A damage runs in the walks that read what it damaged: a walk that
    skips one it reads would count a fault as no effect."""

    def test_a_damage_runs_the_walks_that_read_it(self):
        class Args:
            no_prune = False
        chooser = sweep.Sweep.__new__(sweep.Sweep)
        chooser.args = Args()
        chooser.walks = [{"name": "title", "frames": 10}, {"name": "game", "frames": 90},
                         {"name": "list", "frames": 40}]
        chooser.loads = {
            "title": {"loads": ["Shell.erc|1", "Shell.erc|2"], "values": ["[main] x"], "sections": []},
            "game": {"loads": ["Shell.erc|2", "Games.erc|0"], "values": ["[base] y"], "sections": ["board"]},
            "list": {"loads": ["Shell.erc|2"], "values": ["[list] x"], "sections": []},
        }
        layout = {"archive": "Shell.erc", "index": 2, "kind": "layout"}
        table = [
            ("a changed entry: the walks that load it", {"archive": "Shell.erc", "index": 1, "kind": "byte"},
             ["title"]),
            ("a removal: those and the shortest", {"archive": "Games.erc", "index": 0, "kind": "remove"},
             ["title", "game"]),
            ("an entry no walk loads", {"archive": "Games.erc", "index": 5, "kind": "byte"}, []),
            ("a value: the walks that read it", dict(layout, section="main", key="x"), ["title"]),
            ("a value read through a child section", dict(layout, section="base", key="y"), ["game"]),
            ("a value of a section read whole", dict(layout, section="board", key="z"), ["game"]),
            ("a value no walk reads", dict(layout, section="main", key="y"), []),
            ("a list's count: the walks that read it", dict(layout, kind="count", section="main", key="x"),
             ["title"]),
            ("a whole file: the shortest walk", {"archive": "Sound.erc", "index": -1, "kind": "file"}, ["title"]),
            ("the loose text: the shortest walk", {"archive": "KESTROTovali_en.txt", "index": -1, "kind": "text"},
             ["title"]),
        ]
        for what, case, expected in table:
            with self.subTest(what):
                self.assertEqual([walk["name"] for walk in chooser.walks_for(case)], expected)


class BuildFolderTest(unittest.TestCase):
    def test_a_relative_build_folder_names_its_programs_from_anywhere(self):
        class Args:
            build = "build"
            res = None
            out = "out"
        made = sweep.Sweep(Args())
        for path, tail in ((made.program, "build/program/tovali"), (made.respack, "build/tools/respack/respack")):
            self.assertTrue(os.path.isabs(path), path)
            self.assertTrue(path.endswith(tail), path)


class ArchiveDamageTest(unittest.TestCase):
    """The damaged copies are archives the pipeline's reader takes, which
    differ from the built one only where the damage is."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="damage_sweep_archive_")
        self.path = os.path.join(RES_DIR, "Shell_R_480x800.erc")
        self.archive = archive_damage.Archive(archive_damage.read_bytes(self.path))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def extract(self, data, name):
        path = os.path.join(self.dir, "damaged.erc")
        with open(path, "wb") as out:
            out.write(data)
        target = os.path.join(self.dir, "entry")
        done = subprocess.run([RESPACK, "extract", path, name, target], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return archive_damage.read_bytes(target), path

    def test_an_unchanged_rebuild_is_the_built_archive(self):
        for name in sorted(os.listdir(RES_DIR)):
            if name.endswith(".erc"):
                with self.subTest(archive=name):
                    data = archive_damage.read_bytes(os.path.join(RES_DIR, name))
                    self.assertEqual(archive_damage.Archive(data).build(), data)

    def test_a_removed_entry_leaves_the_others_whole(self):
        victim = 5
        damaged = self.archive.build(skip=victim)
        names = [e.name for i, e in enumerate(self.archive.entries) if i != victim]
        self.assertEqual([e.name for e in archive_damage.Archive(damaged).entries], names)
        for index in (0, victim, len(names) - 1):
            data, _ = self.extract(damaged, names[index])
            original = next(e for e in self.archive.entries if e.name == names[index])
            self.assertEqual(data, original.unpack())

    def test_a_changed_byte_is_the_only_change_under_a_valid_stream(self):
        index = next(i for i, e in enumerate(self.archive.entries) if e.packing != 0)
        entry = self.archive.entries[index]
        data = bytearray(entry.unpack())
        data[len(data) // 2] ^= 0xFF
        read, _ = self.extract(self.archive.build(replace=(index, bytes(data))), entry.name)
        self.assertEqual(read, bytes(data))

    def test_a_layout_value_is_damaged_alone(self):
        index = next(i for i, e in enumerate(self.archive.entries) if e.name == "CONTROLS_LAYOUT")
        image = self.archive.entries[index].unpack()
        records = archive_damage.read_records(image)
        self.assertEqual(archive_damage.write_records(records), image)
        key = next(i for i, r in enumerate(records) if r[0] == "key")
        records[key][2] = "2147483647"
        _, path = self.extract(self.archive.build(replace=(index, archive_damage.write_records(records))),
                               "CONTROLS_LAYOUT")
        dumped = subprocess.run([RESPACK, "dump", path, "CONTROLS_LAYOUT"], capture_output=True, text=True)
        self.assertEqual(dumped.returncode, 0, dumped.stderr)
        self.assertIn("%s = 2147483647" % records[key][1], dumped.stdout)

    def test_a_lists_count_is_raised_above_its_items_and_nothing_else(self):
        self.assertEqual(sweep.counted_list_damages("2 1010 1020"),
                         [("count+1", "3 1010 1020"), ("2147483647", "2147483647 1010 1020")])
        for value in ("x", "2 1", "0", "12", "1 2 3", None):
            with self.subTest(value=value):
                self.assertEqual(sweep.counted_list_damages(value), [])
        cases = [c for c in sweep.enumerate_cases(RES_DIR, ["count"], [0]) if c["entry"] == "MINI_GAMES_LAYOUT"
                 and c["key"] == "def_opened_gmid_arr"]
        self.assertEqual(sorted(c["damage"] for c in cases), sorted(sweep.COUNT_DAMAGES))
        case = next(c for c in cases if c["damage"] == "count+1")
        damaged = archive_damage.Archive(sweep.damaged_archive(RES_DIR, case, {}))
        records = archive_damage.read_records(damaged.entries[case["index"]].unpack())
        self.assertEqual(records[case["record"]][2], case["value"])
        self.assertEqual(int(case["value"].split()[0]), len(case["value"].split()))

    def test_whole_files_are_taken_out_and_the_loose_text_damaged_without_the_text_archive(self):
        files = sweep.enumerate_cases(RES_DIR, ["file", "text"], [0])
        taken = sorted(c["archive"] for c in files if c["kind"] == "file")
        self.assertEqual(taken, sorted(n for n in os.listdir(RES_DIR) if sweep.is_built_file(n)))
        self.assertIn("KESTROTovali_en.txt", taken)
        self.assertEqual(sweep.damaged_files(RES_DIR, files[0], {}), {files[0]["archive"]: None})
        built = archive_damage.read_bytes(os.path.join(RES_DIR, "KESTROTovali_en.txt"))
        texts = {c["damage"]: sweep.damaged_files(RES_DIR, c, {}) for c in files if c["kind"] == "text"}
        self.assertEqual(sorted(texts), sorted(sweep.TEXT_DAMAGES))
        for damage, changed in texts.items():
            with self.subTest(damage=damage):
                self.assertIsNone(changed["languages.erc"])
                self.assertNotEqual(changed["KESTROTovali_en.txt"], built)
        middle = len(built) // 2 & ~1
        self.assertEqual(texts["zero@0.5"]["KESTROTovali_en.txt"][middle:middle + 2], b"\0\0")
        self.assertEqual(len(texts["zero@0.5"]["KESTROTovali_en.txt"]), len(built))
        self.assertEqual(texts["mark"]["KESTROTovali_en.txt"][:1], built[:1])
        self.assertNotEqual(texts["mark"]["KESTROTovali_en.txt"][1:2], built[1:2])
        self.assertEqual(texts["empty"]["KESTROTovali_en.txt"], b"")

    def test_an_edited_layout_goes_in_under_another_builds_stamp_only_as_an_edit(self):
        index = next(i for i, e in enumerate(self.archive.entries) if e.name == "CONTROLS_LAYOUT")
        records = archive_damage.read_records(self.archive.entries[index].unpack())
        record = next(i for i, r in enumerate(records) if r[0] == "key")
        built_stamp = self.archive.header[sweep.STAMP_OFFSET:sweep.STAMP_OFFSET + 4]
        for as_edit, kind in ((False, "layout"), (True, "layout"), (True, "byte")):
            with self.subTest(as_edit=as_edit, kind=kind):
                case = dict(archive="Shell_R_480x800.erc", index=index, kind=kind, record=record,
                            damage="x", at=0)
                sweep.AS_EDIT = as_edit
                try:
                    damaged = sweep.damaged_archive(RES_DIR, case, {})
                finally:
                    sweep.AS_EDIT = False
                stamp = damaged[sweep.STAMP_OFFSET:sweep.STAMP_OFFSET + 4]
                if as_edit and kind == "layout":
                    self.assertNotEqual(stamp, built_stamp)
                    self.assertNotEqual(stamp, bytes(4))
                else:
                    self.assertEqual(stamp, built_stamp)


if __name__ == "__main__":
    RESPACK, RES_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
