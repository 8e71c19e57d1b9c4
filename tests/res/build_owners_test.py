#!/usr/bin/env python3
"""Every file the build generates has one owner, and whoever uses it waits.

Configures the source tree with Unix Makefiles (the generator a user meets
first, and the one that shows a second owner: Ninja keeps one rule per
output whatever the targets say) into WORK, then reads the targets' rules:
  - a file made by a rule (a custom command's output, a generated source)
    must have its rule in one target only: a second target runs the same
    command again, on its own and in parallel with the first;
  - a target whose rule needs a file another target makes must wait for that
    target (directly or through others), or a parallel build reaches the
    rule before the file is there ("No rule to make target ...").

usage: build_owners_test.py SOURCE_DIR WORK [CMAKE_OPTION...]
"""
import collections
import os
import re
import shutil
import subprocess
import sys

RULE = re.compile(r"^([^\t#\s][^:]*?):(?:\s+(.*))?$")
EDGE = re.compile(r"^(\S+\.dir)/all:\s+(\S+\.dir)/all\s*$")


def configure(source, work, options):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    result = subprocess.run(["cmake", "-S", source, "-B", work, "-G", "Unix Makefiles", *options],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("configuring with Unix Makefiles failed:\n" + result.stdout[-4000:])


def normalise(path, work):
    path = path.replace("\\ ", " ")
    if os.path.isabs(path):
        if not path.startswith(work + "/"):
            return None  # a source file: nobody makes it
        path = path[len(work) + 1:]
    return os.path.normpath(path)


def read_rules(work):
    """target -> {file it has a rule for: [files that rule needs]}"""
    rules = {}
    for folder, _, files in os.walk(work):
        if "build.make" not in files or not folder.endswith(".dir"):
            continue
        target = os.path.relpath(folder, work)
        made = collections.defaultdict(list)
        with open(os.path.join(folder, "build.make"), encoding="utf-8", errors="replace") as text:
            for line in text:
                match = RULE.match(line.rstrip("\n"))
                if not match or "$(" in match.group(1) or match.group(1).startswith("."):
                    continue
                output = normalise(match.group(1).strip(), work)
                # CMake's own phony names.
                if output in (None, "%", "cmake_force"):
                    continue
                needs = [normalise(n, work) for n in (match.group(2) or "").split()]
                # The target's own folder (its objects, its stamp) is its
                # alone; what those rules need is judged all the same.
                key = output if not output.startswith(target + "/") else (target, output)
                made[key].extend(n for n in needs if n)
        rules[target] = made
    return rules


def read_edges(work):
    edges = collections.defaultdict(set)
    with open(os.path.join(work, "CMakeFiles", "Makefile2"), encoding="utf-8") as text:
        for line in text:
            match = EDGE.match(line.strip())
            if match:
                edges[match.group(1)].add(match.group(2))
    return edges


def waits_for(edges, target, other):
    seen, stack = set(), [target]
    while stack:
        here = stack.pop()
        if here == other:
            return True
        if here not in seen:
            seen.add(here)
            stack.extend(edges.get(here, ()))
    return False


def judge(work):
    rules = read_rules(work)
    edges = read_edges(work)
    owners = collections.defaultdict(list)
    for target, made in rules.items():
        for output in made:
            if isinstance(output, str):
                owners[output].append(target)
    faults = []
    for output, targets in sorted(owners.items()):
        if len(targets) > 1:
            faults.append(f"{output} is made by {len(targets)} targets: {', '.join(sorted(targets))}")
    unwaited = collections.defaultdict(list)  # (target, owner) -> [(output, need)]
    for target, made in sorted(rules.items()):
        for output, needs in sorted(made.items(), key=str):
            output = output if isinstance(output, str) else output[1]
            for need in needs:
                for owner in owners.get(need, ()):
                    if owner != target and not waits_for(edges, target, owner):
                        unwaited[(target, owner)].append((output, need))
    for (target, owner), pairs in sorted(unwaited.items()):
        output, need = pairs[0]
        faults.append(f"{target} does not wait for {owner}, yet its {output} needs {need}"
                      + (f" (and {len(pairs) - 1} more of its files)" if len(pairs) > 1 else ""))
    return faults, len(owners)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    configure(source, work, sys.argv[3:])
    faults, count = judge(work)
    for fault in faults:
        print(fault)
    if count < 10:
        # A judge that found almost no rules has gone blind, not passed.
        print(f"only {count} generated files found: the rules were not read")
        return 1
    print(f"{count} files with a rule, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
