#!/usr/bin/env bash
# Draws the plots of docs/levels.md from data/LevelData.jsonl and the
# measures file that `tovalen-levelgen generate --measures` writes. Needs
# python3 and gnuplot; run from the repository root after regenerating.
set -euo pipefail
out=docs/levels
measures=$out/measures.txt
shape=$(mktemp)
trap 'rm -f "$shape"' EXIT
python3 - data/LevelData.jsonl >"$shape" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    if not line.strip() or line.lstrip().startswith("//"):
        continue
    row = json.loads(line)
    colours = {v for e in row["LevelInfo"] if e for v in e.split(",") if v != "-1"}
    print(row["Id"], len(colours), len(row["LevelInfo"]))
PY
gnuplot <<GP
set terminal pngcairo size 1200,560 font "DejaVu Sans,11"
set key top left
set grid
set xlabel "level"

set output "$out/pours.png"
set ylabel "optimal pours (StepNumber)"
set title "Optimal pours by level"
plot "$measures" using 1:(\$2==1?\$3:1/0) with points pt 7 ps 0.4 lc rgb "#2e9e4f" title "easy", \
     "" using 1:(\$2==2?\$3:1/0) with points pt 7 ps 0.4 lc rgb "#e0a020" title "medium", \
     "" using 1:(\$2==3?\$3:1/0) with points pt 7 ps 0.4 lc rgb "#c8323c" title "hard"

set output "$out/difficulty.png"
set ylabel "grading score"
set title "Grading score and difficulty by level (lines: the grade thresholds)"
plot "$measures" using 1:(\$2==1?\$7:1/0) with points pt 7 ps 0.4 lc rgb "#2e9e4f" title "easy", \
     "" using 1:(\$2==2?\$7:1/0) with points pt 7 ps 0.4 lc rgb "#e0a020" title "medium", \
     "" using 1:(\$2==3?\$7:1/0) with points pt 7 ps 0.4 lc rgb "#c8323c" title "hard", \
     3.0 with lines dt 2 lc rgb "#444444" notitle, 4.2 with lines dt 2 lc rgb "#444444" notitle

set output "$out/shape.png"
set ylabel "count"
set title "Colours and tubes by level"
plot "$shape" using 1:2 with points pt 7 ps 0.4 lc rgb "#3060c0" title "colours", \
     "" using 1:3 with points pt 6 ps 0.4 lc rgb "#909090" title "tubes"

set output "$out/measures.png"
set multiplot layout 1,3 title "Grading measures by level"
set key off
set title "states explored (log)"
set logscale y
set ylabel ""
plot "$measures" using 1:(\$4+1) with points pt 7 ps 0.3 lc rgb "#3060c0"
unset logscale y
set title "share of first pours that lose"
plot "$measures" using 1:5 with points pt 7 ps 0.3 lc rgb "#c8323c"
set title "mean legal pours along the solution"
plot "$measures" using 1:6 with points pt 7 ps 0.3 lc rgb "#2e9e4f"
unset multiplot
GP
