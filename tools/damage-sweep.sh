#!/bin/sh
# The damage sweep, run by hand before a change to how the program meets a
# damaged installation is resolved: it damages a copy of the built resource
# folder one way at a time, plays the real program headless over it, and
# counts what the program did.
#
#   tools/damage-sweep.sh BUILD_DIR OUT_DIR [--sample N] [--kinds K,K] [--archive FILE]
#                         [--jobs N] [--timeout S] [--byte-at F,F] [--no-prune] [--as-edit]
#
# BUILD_DIR holds program/tovali, tools/respack/respack and res/ (a build
# folder; a sanitizer build finds more crashes). OUT_DIR gets results.jsonl
# (one line a case, appended as cases end: a run stopped halfway resumes
# where it stopped when given the same OUT_DIR), baseline.json (the
# undamaged walks: a folder of another build is refused) and report.md
# (the counts and every case that is not "named" or "no effect").
#
# The damages (--kinds, default all):
#   remove  every entry of every archive left out in turn;
#   byte    one byte of every entry's unpacked bytes inverted, the entry
#           packed again so that its stream is valid (--byte-at: where, as
#           fractions of its size; default the first and the middle byte);
#   layout  every value of every layout set to -1, 2147483647 and "x", and
#           removed;
#   levels  the same for the ini entries that hold games' boards;
#   file    every archive and loose text of the folder taken out in turn;
#   text    the loose text (read with the text archive taken out) with a
#           UTF-16 unit set to 0 at a quarter and in the middle, its
#           byte-order mark's second byte changed, cut in the middle, and
#           emptied;
#   count   every layout or level value that reads as a list (a count,
#           then that many numbers) with its count one above its items,
#           and 2147483647.
# A whole file (file, text) is judged on the shortest walk: the program
# holds every file the build wrote to its table at the start, and a named
# file is one the damaged-files line names itself ("it is missing", "it
# differs ..."). Every other entry keeps its stored bytes; only the index
# moves. The
# program holds each archive its own build stamped to the build's table of
# every entry, so it names any changed layout as differing at its first
# read; --as-edit packs a changed layout, level or count entry under another
# build's stamp, as a hand edit packed again, so that the sweep judges the
# layouts' own readers.
#
# The walks: each start state of the crawls (tests/program/crawl_starts.inc)
# that no other start continues, from the crawls' data folders (made here by
# tools/damage_sweep/fixtures.cmake on the undamaged archives), with a
# picture before each input that follows a pause and at the end: the title,
# first start, training list, every game's help, ready message and board,
# results, publishing, calendar, profiles, awards, diploma, high scores,
# options, history, graphs, facts.
#
# A case runs only the walks that can see it: the undamaged walks are run
# once under gdb (kept in OUT_DIR/reach.json), which lists the entries each
# loads (CeResFile::LoadByIndex) and the layout values each reads
# (SIniSectionInfo::GetValue with the section's parents, EnumKeys and
# IsEmpty for a whole section). A changed entry runs the walks that load it;
# a layout value, those of them that read it; a removal, the walks that
# load the entry and the shortest walk (an absence may show at the start
# without a load). Without gdb, or with --no-prune, every walk runs.
#
# Each case takes the worst class any of its walks had:
#   crash          killed by a signal, or a sanitizer spoke;
#   hang           a walk ran past --timeout seconds (default 20);
#   named          the program named the damaged entry: the damaged-files
#                  line ("the resource archive ... is damaged: its entry
#                  NAME (id N) ...") or a refusal to start naming it;
#   named another  a damaged-files line appeared, about another entry;
#   silent flow    no word, and the exit status, the program's lines or the
#                  frame log's trace (what changed, frame by frame) differ;
#   silent pixels  no word, only the pictures differ;
#   no effect      the same status, lines, trace and pictures as undamaged;
#   not reached    no walk reads the damaged entry or value (a removal: the
#                  shortest walk, which does not load it, saw nothing).
# Sounds are loaded but never heard in a headless run: a damaged sound
# counts as no effect unless the program names it.
#
# A whole sweep is about 38,900 cases (463 removals, 926 byte changes,
# 15,740 layout and 21,732 level data damages); a case takes about a second
# of a worker on a busy machine, so use --sample N (every Nth case by a hash
# of its name, the same cases on every build; removals and whole files are
# always all run)
# or --kinds / --archive for a slice. Runs of different slices into one
# OUT_DIR add up, and --report-only writes report.md from what it holds.
set -eu
if [ $# -lt 2 ]; then
  sed -n '2,/^set -eu/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
  exit 2
fi
exec python3 "$(dirname "$0")/damage_sweep/sweep.py" "$@"
