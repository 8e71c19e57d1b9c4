#!/usr/bin/env python3
"""The damage sweep: damages a copy of the built resource folder one way at a
time, plays the real program headless over it and counts what it did.

See tools/damage-sweep.sh for the command line and what each class means.
The walks are the crawls' start states (tests/program/crawl_starts.inc)
whose scripts no other start continues, with a screenshot before each
input that follows a pause and at the end, from data folders fixtures.cmake
makes; so a screen the crawls reach is a screen the sweep looks at.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import struct
import signal
import subprocess
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import archive_damage  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
START_TABLE = os.path.join(ROOT, "tests", "program", "crawl_starts.inc")
FIXTURE_SCRIPT = os.path.join(ROOT, "tools", "damage_sweep", "fixtures.cmake")

# Worst first: a case takes the worst class any of its walks had.
CLASSES = ["crash", "hang", "named", "named another", "silent flow", "silent pixels", "no effect", "not reached"]
KINDS = ["remove", "byte", "layout", "levels", "file", "text", "count"]
# Kinds that take a whole file of the folder rather than an entry: the
# program names them at its start, so the shortest walk sees them.
WHOLE_FILE_KINDS = ("file", "text")
# The archives whose text serves before the loose one: a damaged loose text
# is read only with them out of the way.
TEXT_ARCHIVES = ("languages.erc", "system.erc")
# How the loose text is damaged: a UTF-16 unit set to 0 (at a quarter and in
# the middle), the byte-order mark's second byte changed, cut in the middle,
# emptied.
TEXT_DAMAGES = ["zero@0.25", "zero@0.5", "mark", "cut@0.5", "empty"]
# How a list value's count ("3 1 2 3") is damaged: one above its items, and
# the largest count.
COUNT_DAMAGES = ["count+1", "2147483647"]
# Ini entries that hold a game's boards rather than a screen's layout: their
# values are damaged under the kind "levels", so that a sweep of layouts
# need not walk thousands of boards no walk deals.
LEVEL_DATA = {"GEOMETRY_FIGURES", "IV_VALUES", "MATCHES_LEVELS", "RB_LEVELS", "SUDOKU_BANK_LAYOUT"}
# Inputs closer than this are one sequence on one screen (see make_walks).
SETTLE_FRAMES = 10
LAYOUT_DAMAGES = ["-1", "2147483647", "x", "removed"]
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")
DAMAGE_LINE = re.compile(r'^tovali: the resource archive "([^"]*)" is damaged: (.*)$')


# ---------------------------------------------------------------- the walks

def read_starts(path):
    """The crawls' start states: (name, fixture, script lines, frames, seed)."""
    with open(path, encoding="utf-8") as table:
        text = table.read()
    starts = []
    for match in re.finditer(r'^\s*\{"([^"]+)", "([^"]+)", "((?:[^"\\]|\\.)*)", (\d+), "[^"]*"(?:, (\d+))?(?:, (\d+))?',
                             text, re.M):
        name, fixture, script, frames, _depth, seed = match.groups()
        lines = [line for line in script.replace("\\n", "\n").split("\n") if line.strip()]
        starts.append((name, fixture, lines, int(frames), int(seed) if seed else 1))
    return starts


def make_walks(starts, fixtures):
    """One walk per start whose input no other start of the same folder and
    seed continues: the continuing start passes through its state anyway."""
    walks = []
    # A picture of the screen is taken before each input that follows a
    # pause (inputs a few frames apart are moves on one board, or the
    # training list walked down to a game), once over all walks: walks from
    # one folder share their first inputs, and a picture costs more than
    # the frames between two inputs.
    shot = set()
    for name, fixture, lines, frames, seed in starts:
        if fixture not in fixtures:
            continue
        covered = any(
            other != name and f == fixture and s == seed and len(l) > len(lines) and l[: len(lines)] == lines
            for other, f, l, _fr, s in starts)
        if covered:
            continue
        script = []
        for at, line in enumerate(lines):
            frame = int(line.split()[0])
            state = (fixture, seed, tuple(lines[:at]))
            settled = at == 0 or frame - int(lines[at - 1].split()[0]) >= SETTLE_FRAMES
            if settled and state not in shot:
                shot.add(state)
                script.append("%d shot shot_%05d.png" % (frame, frame))
            script.append(line)
        script.append("%d shot shot_%05d.png" % (frames, frames))
        walks.append({"name": name, "fixture": fixture, "seed": seed, "frames": frames,
                      "script": "\n".join(script) + "\n"})
    return walks


# ---------------------------------------------------------------- one run

# Under gdb, every entry a walk loads, and every layout value it reads: all
# loads pass through LoadByIndex (an archive's bytes are read nowhere else,
# its index aside), and a section's values through GetValue (which looks in
# the section, then its parents: three of them are named), EnumKeys and
# IsEmpty (the whole section).
REACH_SCRIPT = """set pagination off
set breakpoint pending on
break CeResFile::LoadByIndex
commands
silent
printf "damage-sweep-load %ls|%d\\n", this->fileName_, index
continue
end
break SIniSectionInfo::GetValue
commands
silent
printf "damage-sweep-key %s|%s|%s|%s|%s\\n", key, this->name, this->parent ? this->parent->name : "", \\
  this->parent && this->parent->parent ? this->parent->parent->name : "", \\
  this->parent && this->parent->parent && this->parent->parent->parent ? this->parent->parent->parent->name : ""
continue
end
break SIniSectionInfo::EnumKeys
commands
silent
printf "damage-sweep-section %s\\n", this->name
continue
end
break SIniSectionInfo::IsEmpty
commands
silent
printf "damage-sweep-section %s\\n", this->name
continue
end
run
"""


def walk_reach(program, walk, res_dir, run_dir, fixtures, timeout):
    """What the undamaged walk reads: "loads" as "ARCHIVE|INDEX", "values"
    as "[SECTION] KEY" (a parent's too), "sections" read whole."""
    script = os.path.join(os.path.dirname(run_dir), "reach.gdb")
    with open(script, "w") as out:
        out.write(REACH_SCRIPT)
    outcome = run_walk(program, walk, res_dir, run_dir, fixtures, timeout, ["gdb", "-batch", "-x", script, "--args"])
    loads, values, sections = set(), set(), set()
    for line in outcome["lines"]:
        if line.startswith("damage-sweep-load "):
            path, _, index = line[len("damage-sweep-load "):].rpartition("|")
            loads.add("%s|%s" % (os.path.basename(path), index))
        elif line.startswith("damage-sweep-key "):
            key, *chain = line[len("damage-sweep-key "):].split("|")
            values.update("[%s] %s" % (section, key) for section in chain if section)
        elif line.startswith("damage-sweep-section "):
            sections.add(line[len("damage-sweep-section "):])
    if outcome["status"] != 0 or not loads or not values:
        sys.exit("damage-sweep: the walk %s under gdb ended with %s, loaded %d entries and read %d values" %
                 (walk["name"], outcome["status"], len(loads), len(values)))
    return {"loads": sorted(loads), "values": sorted(values), "sections": sorted(sections)}


def run_walk(program, walk, res_dir, run_dir, fixtures, timeout, wrapper=()):
    """Runs one walk; its outcome: status, stderr lines, frame trace, shots."""
    shutil.rmtree(run_dir, ignore_errors=True)
    data = os.path.join(run_dir, "data")
    shutil.copytree(os.path.join(fixtures, walk["fixture"]), data)
    os.chmod(data, 0o700)
    with open(os.path.join(run_dir, "walk.txt"), "w") as out:
        out.write(walk["script"])
    command = list(wrapper) + [program, "--headless", "--trace", "--offline", "--seed", str(walk["seed"]),
               "--frames", str(walk["frames"] + 1), "--res-dir", res_dir, "--data-dir", "data",
               "--script", "walk.txt", "--frame-log", "frames.tsv"]
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=run_dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout)
        status = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        status = "timeout"
    seconds = time.monotonic() - started
    err_text = (out + err).decode("utf-8", "replace").replace(res_dir, "RES").replace(run_dir, "RUN")
    frames = []
    try:
        with open(os.path.join(run_dir, "frames.tsv"), encoding="utf-8", errors="replace") as log:
            for line in log:
                if line.startswith("#"):
                    continue
                fields = line.rstrip("\n").split("\t")
                if len(fields) > 3:
                    frames.append(fields[0] + "\t" + "\t".join(fields[3:]))
    except OSError:
        pass
    shots = {}
    for name in sorted(os.listdir(run_dir)):
        if name.startswith("shot_") and name.endswith(".png"):
            shots[name] = hashlib.sha1(archive_damage.read_bytes(os.path.join(run_dir, name))).hexdigest()
    return {"status": status, "lines": err_text.splitlines(), "frames": frames, "shots": shots,
            "seconds": round(seconds, 3)}


def judge_walk(outcome, baseline, archive, entry):
    """The class of one walk of a case against the undamaged run of it, and
    the line that earned it (for the list)."""
    status = outcome["status"]
    if status == "timeout":
        return "hang", ""
    sanitizer = [line for line in outcome["lines"] if SANITIZER.search(line)]
    if (isinstance(status, int) and status < 0) or sanitizer:
        return "crash", sanitizer[0] if sanitizer else "signal %d" % -status
    new_lines = [line for line in outcome["lines"] if not line.startswith("trace: ")
                 and line not in baseline["lines"]]
    named_other = ""
    for line in new_lines:
        if names_entry(line, archive, entry):
            return "named", line
        if DAMAGE_LINE.match(line) and not named_other:
            named_other = line
    if named_other:
        return "named another", named_other
    if status != baseline["status"] or outcome["lines"] != baseline["lines"] or \
            outcome["frames"] != baseline["frames"]:
        return "silent flow", first_difference(outcome, baseline)
    if outcome["shots"] != baseline["shots"]:
        changed = [name for name in outcome["shots"] if outcome["shots"][name] != baseline["shots"].get(name)]
        changed += [name for name in baseline["shots"] if name not in outcome["shots"]]
        return "silent pixels", "pictures differ: " + " ".join(sorted(set(changed))[:4])
    return "no effect", ""


def names_entry(line, archive, entry):
    """Whether a line of the program names the damaged entry: the damaged-
    files road's line about it, or any other line of the program's own
    (a refusal to start) that names it. A whole file (entry "whole") is
    named by the road's line about the file itself ("it is missing")."""
    if entry is None:
        return False
    match = DAMAGE_LINE.match(line)
    if entry.get("whole"):
        return bool(match) and os.path.basename(match.group(1)) == archive and match.group(2).startswith("it ")
    if match:
        return os.path.basename(match.group(1)) == archive and (
            ("its entry %s " % entry["name"]) in match.group(2) or ("(id %d)" % entry["id"]) in match.group(2))
    return line.startswith("tovali: ") and (
        re.search(r"\b%s\b" % re.escape(entry["name"]), line) is not None or ("(id %d)" % entry["id"]) in line)


def first_difference(outcome, baseline):
    if outcome["status"] != baseline["status"]:
        return "exit status %s, not %s" % (outcome["status"], baseline["status"])
    for mine, theirs in ((outcome["frames"], baseline["frames"]), (outcome["lines"], baseline["lines"])):
        for index in range(max(len(mine), len(theirs))):
            a = mine[index] if index < len(mine) else "(nothing)"
            b = theirs[index] if index < len(theirs) else "(nothing)"
            if a != b:
                return ("%s, not %s" % (a, b)).replace("\t", " ")[:300]
    return ""


# ---------------------------------------------------------------- the cases

def enumerate_cases(res_dir, kinds, byte_at):
    """Every damage, as (id, description) in a fixed order: removals first,
    as the other kinds are run only in the walks a removal changed."""
    cases = []
    names = sorted(os.listdir(res_dir))
    for file_name in names:
        if not is_built_file(file_name):
            continue
        whole = {"archive": file_name, "index": -1, "entry": file_name, "entry_id": 0}
        cases.append(dict(whole, kind="file", id="file|%s" % file_name))
        if file_name.endswith(".txt"):
            for damage in TEXT_DAMAGES:
                cases.append(dict(whole, kind="text", damage=damage, id="text|%s|%s" % (file_name, damage)))
    for file_name in names:
        if not file_name.endswith(".erc"):
            continue
        archive = archive_damage.Archive(archive_damage.read_bytes(os.path.join(res_dir, file_name)))
        for index, entry in enumerate(archive.entries):
            base = {"archive": file_name, "index": index, "entry": entry.name, "entry_id": entry.id}
            cases.append(dict(base, kind="remove", id="remove|%s|%s" % (file_name, entry.name)))
            size = entry.unpacked
            for fraction in byte_at:
                if size == 0:
                    continue
                at = min(size - 1, int(size * fraction))
                cases.append(dict(base, kind="byte", at=at, id="byte|%s|%s|%d" % (file_name, entry.name, at)))
            if entry.tag != "INI" or entry.name == "manifest":
                continue
            section = ""
            seen = {}
            for record, (what, name, text) in enumerate(archive_damage.read_records(entry.unpack())):
                if what == "section":
                    section = name
                    continue
                place = "[%s] %s" % (section, name)
                seen[place] = seen.get(place, 0) + 1
                if seen[place] > 1:
                    place += " #%d" % seen[place]
                kind = "levels" if entry.name in LEVEL_DATA else "layout"
                for damage in LAYOUT_DAMAGES:
                    cases.append(dict(base, kind=kind, record=record, section=section, key=name, damage=damage,
                                      id="layout|%s|%s|%s|%s" % (file_name, entry.name, place, damage)))
                for damage, value in counted_list_damages(text):
                    cases.append(dict(base, kind="count", record=record, section=section, key=name, damage=damage,
                                      value=value, id="count|%s|%s|%s|%s" % (file_name, entry.name, place, damage)))
    return [case for case in cases if case["kind"] in kinds]


def is_built_file(name):
    """An archive or a loose text of the folder: the files the build wrote."""
    return name.endswith(".erc") or (name.startswith("KESTROTovali_") and name.endswith(".txt"))


def counted_list_damages(value):
    """For a value that reads as a list (a count, then that many numbers):
    (damage, the value so damaged) for each of COUNT_DAMAGES; none for any
    other value."""
    fields = (value or "").split()
    try:
        numbers = [int(field) for field in fields]
    except ValueError:
        return []
    if len(numbers) < 2 or numbers[0] != len(numbers) - 1:
        return []
    rest = " ".join(fields[1:])
    return [(damage, "%d %s" % (numbers[0] + 1 if damage == "count+1" else int(damage), rest))
            for damage in COUNT_DAMAGES]


def damaged_text(data, damage):
    """The loose text's bytes damaged as `damage` (TEXT_DAMAGES) says."""
    data = bytearray(data)
    if damage.startswith("zero@"):
        at = int(len(data) * float(damage[5:])) & ~1
        data[at:at + 2] = b"\0\0"
    elif damage == "mark":
        data[1] ^= 0xFF
    elif damage.startswith("cut@"):
        del data[int(len(data) * float(damage[4:])) & ~1:]
    elif damage == "empty":
        data = bytearray()
    return bytes(data)


def damaged_files(res_dir, case, cache):
    """The files of the case's folder that are not those of `res_dir`: file
    name -> bytes, or None for a file taken out. A damaged loose text goes
    with the text archives taken out, as it is read only without them."""
    if case["kind"] == "file":
        return {case["archive"]: None}
    if case["kind"] == "text":
        files = {name: None for name in TEXT_ARCHIVES if os.path.exists(os.path.join(res_dir, name))}
        files[case["archive"]] = damaged_text(archive_damage.read_bytes(os.path.join(res_dir, case["archive"])),
                                              case["damage"])
        return files
    return {case["archive"]: damaged_archive(res_dir, case, cache)}


# With --as-edit a changed layout goes in as a hand edit packed again by
# another build of the pipeline would: under that build's stamp, which the
# program does not hold to its own build's table, so that only the layouts'
# readers can find the value (without it the table names every such edit).
STAMP_OFFSET = 36
AS_EDIT = False


def damaged_archive(res_dir, case, cache):
    archive = cache.get(case["archive"])
    if archive is None:
        archive = archive_damage.Archive(archive_damage.read_bytes(os.path.join(res_dir, case["archive"])))
        cache[case["archive"]] = archive
    if case["kind"] == "remove":
        return archive.build(skip=case["index"])
    entry = archive.entries[case["index"]]
    data = bytearray(entry.unpack())
    if case["kind"] == "byte":
        data[case["at"]] ^= 0xFF
    else:
        records = archive_damage.read_records(bytes(data))
        if case["kind"] == "count":
            records[case["record"]][2] = case["value"]
        elif case["damage"] == "removed":
            del records[case["record"]]
        else:
            records[case["record"]][2] = case["damage"]
        data = archive_damage.write_records(records)
    built = archive.build(replace=(case["index"], bytes(data)))
    if AS_EDIT and case["kind"] in ("layout", "levels", "count"):
        built = bytearray(built)
        stamp = struct.unpack_from("<I", built, STAMP_OFFSET)[0]
        struct.pack_into("<I", built, STAMP_OFFSET, (stamp ^ 0xA5A5A5A5) or 1)
        built = bytes(built)
    return built


def overlay(res_dir, target, files):
    """A resource folder that is `res_dir` but for `files` (damaged_files)."""
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for name in os.listdir(res_dir):
        if name not in files:
            os.symlink(os.path.join(res_dir, name), os.path.join(target, name))
        elif files[name] is not None:
            with open(os.path.join(target, name), "wb") as out:
                out.write(files[name])


# ---------------------------------------------------------------- the sweep

class Sweep:
    def __init__(self, args):
        self.args = args
        # The fixtures' script runs the program from folders of its own: a
        # build folder given relative to here must still name it.
        self.program = os.path.abspath(os.path.join(args.build, "program", "tovali"))
        self.respack = os.path.abspath(os.path.join(args.build, "tools", "respack", "respack"))
        self.res_dir = os.path.abspath(args.res or os.path.join(args.build, "res"))
        self.out = os.path.abspath(args.out)
        self.work = os.path.join(self.out, "work")
        self.fixtures = os.path.join(self.work, "fixtures")
        self.results_path = os.path.join(self.out, "results.jsonl")
        self.lock = threading.Lock()
        self.local = threading.local()
        self.results = {}

    def make_fixtures(self):
        if os.path.isdir(self.fixtures):
            return
        fixture_work = os.path.join(self.work, "fixture_work")
        subprocess.run(["cmake", "-DTOVALI=" + self.program, "-DRESPACK=" + self.respack, "-DRES_DIR=" + self.res_dir,
                        "-DWORK=" + fixture_work, "-DSCRIPTS=" + os.path.join(ROOT, "tests", "scenarios"),
                        "-P", FIXTURE_SCRIPT], check=True, stdout=subprocess.DEVNULL)
        os.rename(os.path.join(fixture_work, "fixtures"), self.fixtures)
        shutil.rmtree(fixture_work, ignore_errors=True)

    def baseline(self):
        """The undamaged run of every walk, twice: a walk that differs from
        itself cannot judge a damage and stops the sweep."""
        runs = []
        for attempt in range(2):
            run = {}
            for walk in self.walks:
                run[walk["name"]] = run_walk(self.program, walk, self.res_dir,
                                             os.path.join(self.work, "baseline"), self.fixtures, self.args.timeout)
            runs.append(run)
        unsteady = [name for name in runs[0] if judge_walk(runs[1][name], runs[0][name], "", None)[0] != "no effect"]
        for name in runs[0]:
            outcome = runs[0][name]
            if outcome["status"] != 0 or any(DAMAGE_LINE.match(line) or SANITIZER.search(line) for line in outcome["lines"]):
                sys.exit("damage-sweep: the undamaged walk %s does not run cleanly (status %s):\n%s" %
                         (name, outcome["status"], "\n".join(outcome["lines"][-10:])))
        if unsteady:
            sys.exit("damage-sweep: the undamaged walks %s differ between two runs" % ", ".join(unsteady))
        return runs[0]

    def load_results(self):
        if not os.path.exists(self.results_path):
            return
        with open(self.results_path, encoding="utf-8") as results:
            for line in results:
                line = line.strip()
                if line:
                    result = json.loads(line)
                    self.results[result["id"]] = result

    def record(self, result):
        with self.lock:
            self.results[result["id"]] = result
            with open(self.results_path, "a", encoding="utf-8") as out:
                out.write(json.dumps(result, sort_keys=True) + "\n")

    def reach(self):
        """What each undamaged walk reads (see walk_reach), kept in OUT_DIR;
        None without gdb."""
        path = os.path.join(self.out, "reach.json")
        if os.path.exists(path):
            with open(path) as stored:
                return json.load(stored)
        if shutil.which("gdb") is None:
            print("damage-sweep: no gdb: the walks of a damage are those its entry's removal changed", flush=True)
            return None

        def one(walk):
            run_dir = os.path.join(self.work, "reach_" + walk["name"], "run")
            os.makedirs(os.path.dirname(run_dir), exist_ok=True)
            reach = walk_reach(self.program, walk, self.res_dir, run_dir, self.fixtures, self.args.timeout * 30)
            shutil.rmtree(os.path.dirname(run_dir), ignore_errors=True)
            return walk["name"], reach

        with concurrent.futures.ThreadPoolExecutor(max_workers=self.args.jobs) as pool:
            reach = dict(pool.map(one, self.walks))
        with open(path, "w") as out:
            json.dump(reach, out, sort_keys=True)
        return reach

    def loaded_by(self, case):
        """The names of the walks that load the case's entry (all without
        gdb); for a layout value, those of them that read the value."""
        if self.loads is None or case["kind"] in WHOLE_FILE_KINDS:
            return {walk["name"] for walk in self.walks}
        place = "%s|%d" % (case["archive"], case["index"])
        names = {name for name, reach in self.loads.items() if place in reach["loads"]}
        if case["kind"] in ("layout", "levels", "count"):
            value = "[%s] %s" % (case["section"], case["key"])
            names = {name for name in names
                     if value in self.loads[name]["values"] or case["section"] in self.loads[name]["sections"]}
        return names

    def walks_for(self, case):
        """The walks that load the entry (and for a layout value, read it): a
        changed entry's bytes show nowhere else. A removal also runs the shortest walk, as an absence
        may show without a load (a check of the whole archive at the
        start). Without gdb, every walk for a removal, and for another
        damage the walks the entry's removal changed, or all when it
        changed none (an entry the program reads and does without would
        hide otherwise)."""
        if self.args.no_prune:
            return self.walks
        if case["kind"] in WHOLE_FILE_KINDS:
            # Every file the build wrote is held to its table at the start.
            return [min(self.walks, key=lambda walk: walk["frames"])]
        if self.loads is not None:
            loaded = self.loaded_by(case)
            shortest = min(self.walks, key=lambda walk: walk["frames"])
            return [walk for walk in self.walks if walk["name"] in loaded or
                    (case["kind"] == "remove" and walk is shortest)]
        if case["kind"] == "remove":
            return self.walks
        removal = self.results.get("remove|%s|%s" % (case["archive"], case["entry"]))
        if removal is None:
            return self.walks
        changed = [name for name, verdict in removal["walks"].items() if verdict != "no effect"]
        if not changed:
            return self.walks
        return [walk for walk in self.walks if walk["name"] in changed]

    def run_case(self, case):
        worker = getattr(self.local, "name", None)
        if worker is None:
            with self.lock:
                self.local.name = worker = "w%d" % len(getattr(self, "workers", []))
                self.workers = getattr(self, "workers", []) + [worker]
            self.local.cache = {}
        folder = os.path.join(self.work, worker)
        res = os.path.join(folder, "res")
        walks = self.walks_for(case)
        if walks:
            overlay(self.res_dir, res, damaged_files(self.res_dir, case, self.local.cache))
        entry = {"name": case["entry"], "id": case["entry_id"], "whole": case["kind"] in WHOLE_FILE_KINDS}
        verdicts = {}
        worst = "not reached"
        why = ""
        started = time.monotonic()
        for walk in walks:
            outcome = run_walk(self.program, walk, res, os.path.join(folder, "run"), self.fixtures, self.args.timeout)
            verdict, line = judge_walk(outcome, self.base[walk["name"]], case["archive"], entry)
            verdicts[walk["name"]] = verdict
            if CLASSES.index(verdict) < CLASSES.index(worst):
                worst = verdict
                why = "%s: %s" % (walk["name"], line) if line else walk["name"]
        if worst == "no effect" and not any(walk["name"] in self.loaded_by(case) for walk in walks):
            # A removal that only the shortest walk ran, which does not load
            # the entry, saw its absence go unchecked, not tolerated.
            worst = "not reached"
        result = {key: case[key] for key in ("id", "kind", "archive", "entry")}
        for key in ("section", "key", "damage", "at"):
            if key in case:
                result[key] = case[key]
        result.update({"class": worst, "why": why, "walks": verdicts,
                       "seconds": round(time.monotonic() - started, 2)})
        self.record(result)
        return result

    def report_only(self):
        self.load_results()
        every = enumerate_cases(self.res_dir, KINDS, [float(x) for x in self.args.byte_at.split(",")])
        walks = self.args.walk_count
        write_report(self.out, sorted(self.results.values(), key=lambda r: r["id"]), [None] * walks, every, 0, 0,
                     self.args)

    def run(self):
        if self.args.report_only:
            return self.report_only()
        os.makedirs(self.work, exist_ok=True)
        self.make_fixtures()
        fixtures = set(os.listdir(self.fixtures))
        self.walks = make_walks(read_starts(START_TABLE), fixtures)
        if not self.walks:
            sys.exit("damage-sweep: no start state read from %s" % START_TABLE)
        self.base = self.baseline()
        stamp = {name: {"status": o["status"], "frames": o["frames"], "shots": o["shots"]} for name, o in self.base.items()}
        stamp_path = os.path.join(self.out, "baseline.json")
        if os.path.exists(stamp_path):
            with open(stamp_path) as stored:
                same = json.load(stored) == json.loads(json.dumps(stamp))
            if not same:
                sys.exit("damage-sweep: %s holds a sweep of another build; give a new OUT_DIR" % self.out)
        else:
            with open(stamp_path, "w") as out:
                json.dump(stamp, out, sort_keys=True)
        self.loads = None if self.args.no_prune else self.reach()
        self.load_results()
        kinds = self.args.kinds.split(",")
        byte_at = [float(x) for x in self.args.byte_at.split(",")]
        cases = enumerate_cases(self.res_dir, kinds, byte_at)
        if self.args.archive:
            cases = [case for case in cases if case["archive"] == self.args.archive]
        # Removals are never sampled: the other kinds learn their walks from
        # them; nor are the few damages of whole files. The sample is drawn by each case's name, so that a run with
        # the same N picks the same cases on another build.
        cases = [case for case in cases if case["kind"] in ("remove",) + WHOLE_FILE_KINDS or
                 zlib.crc32(case["id"].encode()) % self.args.sample == 0]
        todo = [case for case in cases if case["id"] not in self.results]
        print("damage-sweep: %d walks, %d cases (%d done before), %d workers" %
              (len(self.walks), len(cases), len(cases) - len(todo), self.args.jobs), flush=True)
        started = time.monotonic()
        removals = [case for case in todo if case["kind"] == "remove"]
        others = [case for case in todo if case["kind"] != "remove"]
        done = 0
        for batch in (removals, others):
            with concurrent.futures.ThreadPoolExecutor(max_workers=self.args.jobs) as pool:
                for result in pool.map(self.run_case, batch):
                    done += 1
                    if result["class"] in ("crash", "hang"):
                        print("damage-sweep: %s: %s (%s)" % (result["class"], result["id"], result["why"]), flush=True)
                    if done % 200 == 0:
                        print("damage-sweep: %d/%d cases, %.0f s" % (done, len(todo), time.monotonic() - started),
                              flush=True)
        # The report covers every case the folder holds (the baseline stamp
        # above keeps them to one build), so runs of different kinds or
        # samples into one folder add up.
        every = enumerate_cases(self.res_dir, KINDS, byte_at)
        write_report(self.out, sorted(self.results.values(), key=lambda r: r["id"]), self.walks, every,
                     time.monotonic() - started, len(todo), self.args)
        shutil.rmtree(os.path.join(self.work, "baseline"), ignore_errors=True)
        for worker in getattr(self, "workers", []):
            shutil.rmtree(os.path.join(self.work, worker), ignore_errors=True)


# ---------------------------------------------------------------- the report

def case_place(result):
    place = "%s %s" % (result["archive"], result["entry"])
    if result["kind"] == "byte":
        place += " byte %d" % result["at"]
    elif result["kind"] in ("layout", "levels", "count"):
        place += " [%s] %s = %s" % (result["section"], result["key"], result["damage"])
    elif result["kind"] == "text":
        place += " " + result["damage"]
    return place


def write_report(out, results, walks, every, seconds, ran, args):
    counts = {kind: {name: 0 for name in CLASSES} for kind in KINDS}
    for result in results:
        counts[result["kind"]][result["class"]] += 1
    exist = {kind: sum(1 for case in every if case["kind"] == kind) for kind in KINDS}
    lines = ["# Damage sweep", "",
             "%d cases judged, %d of them in this run (%.0f s, %d workers); %d walks." %
             (len(results), ran, seconds, args.jobs, len(walks)), "",
             "| kind | " + " | ".join(CLASSES) + " | judged | of |",
             "|---|" + "---|" * (len(CLASSES) + 2)]
    for kind in KINDS:
        row = counts[kind]
        lines.append("| %s | %s | %d | %d |" %
                     (kind, " | ".join(str(row[c]) for c in CLASSES), sum(row.values()), exist[kind]))
    total = {c: sum(counts[k][c] for k in KINDS) for c in CLASSES}
    lines.append("| all | %s | %d | %d |" %
                 (" | ".join(str(total[c]) for c in CLASSES), sum(total.values()), len(every)))
    lines.append("")
    for name in CLASSES:
        if name in ("named", "no effect", "not reached"):
            continue
        chosen = [r for r in results if r["class"] == name]
        lines.append("## %s (%d)" % (name, len(chosen)))
        lines.append("")
        if name == "named another" and chosen:
            # What the program said instead, with the names taken out, so
            # that one fault met by many cases reads as one line.
            said = {}
            for result in chosen:
                what = DAMAGE_LINE.match(result["why"].split(": ", 1)[-1])
                shape = re.sub(r"its entry \S+ \(id \d+\)", "its entry E", what.group(2)) if what else result["why"]
                shape = re.sub(r"\[[^]]*\]( [^\s(]\S*)?", "[S] K", shape)
                said.setdefault((result["kind"], shape), []).append(result["entry"])
            for (kind, shape), entries in sorted(said.items(), key=lambda item: -len(item[1])):
                lines.append("- %d %s: %s (%s)" % (len(entries), kind, shape, ", ".join(sorted(set(entries))[:6]) +
                                                   (", ..." if len(set(entries)) > 6 else "")))
            lines.append("")
        for result in sorted(chosen, key=lambda r: (r["archive"], r["entry"], r["kind"], r["id"])):
            lines.append("- %s %s — %s" % (result["kind"], case_place(result), result["why"]))
        lines.append("")
    with open(os.path.join(out, "report.md"), "w", encoding="utf-8") as report:
        report.write("\n".join(lines))
    print("\n".join(lines[:12 + len(KINDS)]))
    print("damage-sweep: the whole list is in %s" % os.path.join(out, "report.md"))


def main():
    parser = argparse.ArgumentParser(description="Damage a copy of the built resources every way and count what the program does.")
    parser.add_argument("build", help="the build folder (program/tovali, tools/respack/respack, res/)")
    parser.add_argument("out", help="where the results go; a folder with results resumes")
    parser.add_argument("--res", help="the resource folder (default BUILD/res)")
    parser.add_argument("--sample", type=int, default=1, help="run every Nth case (removals always)")
    parser.add_argument("--jobs", type=int, default=4, help="workers (default 4)")
    parser.add_argument("--kinds", default=",".join(KINDS),
                        help="damage kinds: %s (default all)" % ",".join(KINDS))
    parser.add_argument("--archive", help="only the cases of this archive (its file name)")
    parser.add_argument("--byte-at", default="0,0.5",
                        help="where the changed byte lies in an entry's unpacked bytes, as fractions (default 0,0.5)")
    parser.add_argument("--timeout", type=float, default=20, help="seconds a walk may take before it counts as a hang")
    parser.add_argument("--no-prune", action="store_true", help="run every walk for every case")
    parser.add_argument("--as-edit", action="store_true",
                        help="a changed layout or level entry goes in under another build's stamp, as a hand edit")
    parser.add_argument("--report-only", action="store_true",
                        help="write report.md from the results OUT_DIR holds, running nothing")
    args = parser.parse_args()
    global AS_EDIT
    AS_EDIT = args.as_edit
    if args.sample < 1 or args.jobs < 1:
        parser.error("--sample and --jobs take 1 or more")
    if args.report_only:
        with open(os.path.join(args.out, "baseline.json")) as stored:
            args.walk_count = len(json.load(stored))
    Sweep(args).run()


if __name__ == "__main__":
    main()
