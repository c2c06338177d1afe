#!/usr/bin/env bash
# Measures start-up to the first complete plot against the same picture made by gnuplot
# (pngcairo) and matplotlib (Agg), plus the redraw benchmarks, and writes the tables to
# docs/performance.md. Wall times come from hyperfine (one run over all three), peak
# memory from /usr/bin/time -v (median of several runs).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev hyperfine gnuplot-nox python3-matplotlib time

runs=${RUNS:-30}
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target function-graphs-startup bench_plot >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
top=$PWD
startup=$top/build-bench/bench/function-graphs-startup
# The peers write their PNG into the working folder: the scratch folder.
gnuplot_cmd="gnuplot $top/bench/peers/deflection.gp"
mpl_cmd="/usr/bin/python3 $top/bench/peers/deflection.py"
cd "$scratch"

hyperfine -N --warmup 5 --runs "$runs" --export-json "$scratch/times.json" \
    -n "function-graphs (start-up to first plot)" "$startup" \
    -n "gnuplot (pngcairo)" "$gnuplot_cmd" \
    -n "matplotlib (Agg)" "$mpl_cmd" >/dev/null

peak_kb() {
    local values=()
    for _ in $(seq 11); do
        values+=("$(/usr/bin/time -v $1 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}')")
    done
    printf '%s\n' "${values[@]}" | sort -n | sed -n 6p
}
echo "$(peak_kb "$startup") $(peak_kb "$gnuplot_cmd") $(peak_kb "$mpl_cmd")" >"$scratch/peaks"

"$top/build-bench/bench/bench_plot" --benchmark_format=json --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true >"$scratch/bench.json" 2>/dev/null

cd "$top"
/usr/bin/python3 - "$scratch" >docs/performance.md <<'PY'
import json, platform, subprocess, sys, datetime
scratch = sys.argv[1]
times = json.load(open(f"{scratch}/times.json"))["results"]
peaks = [int(v) for v in open(f"{scratch}/peaks").read().split()]
bench = json.load(open(f"{scratch}/bench.json"))
cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")

ours, gp = times[0]["median"], times[1]["median"]
print("# Performance\n")
print(f"Measured by `bench/compare_peers.sh` on {datetime.date.today()}, {cpu}, "
      f"{subprocess.check_output(['nproc']).decode().strip()} cores, Linux {platform.release()}, "
      "offscreen platform. Each program makes the default picture (406 x 231 pixels) "
      "from nothing: ours starts, builds the window and draws the first plot; the peers "
      "start, compute the same samples and write a PNG.\n")
print("| program | median wall time | peak memory (max RSS) | time vs gnuplot | memory vs gnuplot |")
print("|---|---|---|---|---|")
for r, kb in zip(times, peaks):
    print(f"| {r['command']} | {r['median']*1e3:.1f} ms | {kb/1024:.1f} MiB | "
          f"{r['median']/gp:.2f} | {kb/peaks[1]:.2f} |")
print()
print(f"Start-up takes {ours/gp:.2f} x gnuplot's time (the goal: at most 0.8 x). Peak memory is "
      f"{peaks[0]/peaks[1]:.2f} x gnuplot's, measured and reported, not a goal: most of it is "
      "the shared pages of Qt, ICU and the C++ libraries, which a Qt program cannot go below.\n")

print("## Redraw\n")
print("Google Benchmark, `bench/bench_plot` (median of 5 repetitions). A complete redraw "
      "(DrawFunction) clears the canvas, samples every column once, records curve, "
      "marker, label and axis in the drawing list and paints the list on a new image of the "
      "screen; ...ListOnly is the core's share alone, the same in the browser. "
      "DrawFunctionWithShapeFunctions adds the four terms and their legend; KeyboardStep is one "
      "step of the keyboard's walk along the curve; DragStep is one pointer move while a handle "
      "is dragged, the view's answer and the painted image, without and with the terms.\n")
print("| benchmark | time |")
print("|---|---|")
for b in bench["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    ns = b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    shown = f"{ns:.0f} ns" if ns < 1e3 else f"{ns/1e3:.0f} µs" if ns < 1e6 else f"{ns/1e6:.2f} ms"
    print(f"| {b['run_name']} | {shown} |")
print()
print("Targets: a redraw at design size (406 x 231) under 0.5 ms, with the four terms too; "
      "a 3840-pixel redraw under 10 ms, growing linearly with the width; the pointer's readout "
      "under 5 µs and a keyboard step under 50 µs; a drag step under 1 ms; drawing the picture as SVG or as PDF for "
      "saving, each well under 50 ms.")
PY
# The README carries the start-up table between its markers.
/usr/bin/python3 - <<'PY'
import re
doc = open("docs/performance.md").read()
# The start-up table and the line after it: from the table's header up to the next heading.
startup = doc.split("## Redraw")[0]
first = startup[startup.index("| program |"):].strip()
readme = open("README.md").read()
readme = re.sub(r"(<!-- performance:begin -->).*?(<!-- performance:end -->)",
                lambda m: m.group(1) + "\n" + first + "\n" + m.group(2), readme, flags=re.S)
open("README.md", "w").write(readme)
PY
cat docs/performance.md
