#!/bin/sh
# A restart for the kill sweep's own check (kill_sweep.cmake), standing in
# for the program with one fault: it takes Game.ino's half of a save pair
# as the list and saves Game.ino from it, but leaves the half, so that
# every later start takes it again and undoes what was saved meanwhile.
while [ $# -gt 0 ]; do
  if [ "$1" = --data-dir ]; then
    data=$2
  fi
  shift
done
if [ -f "$data/Game.ino.pair" ]; then
  cp "$data/Game.ino.pair" "$data/Game.ino"
fi
exit 0
