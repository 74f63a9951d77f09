#!/usr/bin/env python3
"""Runs the benchmark programs of a build and writes docs/benchmarks.md's table from that one run.

Every figure stands beside its yardstick measured in the same run (Lua and a bare loop for the
routine resumes, Bullet for the queries, a hand copy for templates, ffmpeg for the decoder, the
benchmark's own loop for the runner, an empty window for start-up), with the machine's core
count, CPU model, load average and the commit of the code measured. Labels such as collider
counts come from the benchmarks' own output, never from this file.

  tools/bench-table.py [--build build] [--out docs/benchmarks.md] [--min-time 0.2]
                       [--skip bench_window] [--json-dir DIR] [--reuse]

The table replaces what stands between the two marker lines of the output file; the text
around them is kept.
"""

import argparse
import json
import os
import platform
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BEGIN = "<!-- bench-table: begin (written by tools/bench-table.py) -->"
END = "<!-- bench-table: end -->"

# In the order they run: bench_game and bench_runner side by side, since one is the other's
# yardstick.
PROGRAMS = [
    "bench_routines", "bench_physics", "bench_scene", "bench_game", "bench_runner", "bench_ui",
    "bench_animation", "bench_widgets", "bench_prefs", "bench_video", "bench_houseads",
    "bench_net", "bench_download_faults", "bench_window", "bench_window_two_cores",
]

# Programs run again under other conditions: the binary, what the command runs under, the
# environment added, its own arguments, and the prefix its benchmarks' names get in the results.
# The window's frame goal is for a weak GPU: two cores of llvmpipe.
VARIANTS = {
    "bench_window_two_cores": ("bench_window", ["taskset", "-c", "0,1"], {"LP_NUM_THREADS": "2"},
                               ["--benchmark_filter=BM_DefaultStageFrame"], "two_cores:"),
}
TWO_CORES = "two_cores:"

ONE_RUN_FRESH = "BM_RunnerOneRun/fresh_folders:1/iterations:20/manual_time"
ONE_RUN_KEPT = "BM_RunnerOneRun/fresh_folders:0/iterations:20/manual_time"

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class Missing(Exception):
    """A benchmark the run has no figure for (skipped, failed or not run)."""


class Results:
    def __init__(self):
        self.runs = {}  # benchmark name -> its JSON entry
        self.load = {}  # program -> load average (1 minute) as it started
        self.errors = {}  # program -> why it has no figures

    def add(self, program, report, prefix=""):
        self.load[program] = report.get("context", {}).get("load_avg", [None])[0]
        for entry in report.get("benchmarks", []):
            if entry.get("run_type", "iteration") != "iteration":
                continue
            entry["program"] = program
            self.runs[prefix + entry["name"]] = entry

    def entry(self, name):
        entry = self.runs.get(name)
        if entry is None:
            raise Missing(name)
        if entry.get("error_occurred"):
            raise Missing(f"{name}: {entry.get('error_message', 'failed')}")
        return entry

    def seconds(self, name):
        """Wall time of one iteration (the manual time where the benchmark sets it)."""
        e = self.entry(name)
        return e["real_time"] * UNIT_SECONDS[e["time_unit"]]

    def counter(self, name, counter):
        e = self.entry(name)
        if counter not in e:
            raise Missing(f"{name}: no counter {counter}")
        return e[counter]

    def label(self, name):
        return self.entry(name).get("label", "")


# --- formatting -------------------------------------------------------------------------------


def duration(seconds):
    """A time in the unit that reads best, three significant digits."""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if abs(seconds) >= scale or unit == "ns":
            return f"{significant(seconds / scale)} {unit}"
    return f"{seconds} s"


def significant(value, digits=3):
    if value == 0:
        return "0"
    magnitude = len(str(int(abs(value)))) if abs(value) >= 1 else 0
    decimals = max(0, digits - magnitude)
    text = f"{value:,.{decimals}f}"
    return text


def ratio(value):
    return f"{value:.2f}×"


def count(value):
    return f"{value:,.0f}" if float(value).is_integer() else f"{value:,.2f}"


# --- the rows -------------------------------------------------------------------------------
# Each row: (what is measured, figure(r), yardstick(r) or None, goal text, met(r) or None). The
# functions read the run's results; a figure that is missing shows why.


def routine_rows():
    ns = lambda r, n: r.counter(n, "ns_per_resume")
    return [
        ("100,000 routines waiting one frame: resume (`bench_routines` `BM_RoutineResume`)",
         lambda r: duration(ns(r, "BM_RoutineResume")),
         lambda r: (f"Lua 5.4 coroutines resumed from C {duration(ns(r, 'BM_LuaCoroutineResume'))}"
                    f" (ours {ratio(ns(r, 'BM_LuaCoroutineResume') / ns(r, 'BM_RoutineResume'))}"
                    f" faster); bare C++20 coroutines from an array "
                    f"{duration(ns(r, 'BM_BareCoroutineResume'))} (ours "
                    f"{ratio(ns(r, 'BM_RoutineResume') / ns(r, 'BM_BareCoroutineResume'))} of it)"),
         "≤ 5 ns; ≥ 20× faster than Lua",
         lambda r: ns(r, "BM_RoutineResume") <= 5e-9
         and ns(r, "BM_LuaCoroutineResume") / ns(r, "BM_RoutineResume") >= 20),
        ("Heap allocations in a steady-state frame (routine starts, delayed calls, path restarts)",
         lambda r: count(r.counter("BM_SteadyFrameAllocations", "allocs_per_frame")), None, "0",
         lambda r: r.counter("BM_SteadyFrameAllocations", "allocs_per_frame") == 0),
        ("10,000 components with a per-frame step, per call (`BM_ComponentUpdate`)",
         lambda r: duration(r.counter("BM_ComponentUpdate", "ns_per_call")), None, "≤ 5 ns",
         lambda r: r.counter("BM_ComponentUpdate", "ns_per_call") <= 5e-9),
        ("10,000 units riding paths, per unit-frame (`BM_UnitsRidingPaths`)",
         lambda r: duration(r.counter("BM_UnitsRidingPaths", "ns_per_unit_frame")), None,
         "≤ 300 ns", lambda r: r.counter("BM_UnitsRidingPaths", "ns_per_unit_frame") <= 300e-9),
    ]


def physics_rows():
    rows = []
    pairs = [
        ("Raycast, first hit", "BM_OurRaycast", "BM_BulletRayTest", "Bullet's `rayTest`"),
        ("Raycast into a 5-hit buffer", "BM_OurRaycastNonAlloc", "BM_BulletRayTestAllHits",
         "Bullet's all-hits `rayTest`"),
        ("Sphere overlap into a buffer of 5", "BM_OurOverlapSphere", "BM_BulletOverlapSphere",
         "Bullet's broadphase bounds query and its yes/no GJK test of each found"),
        ("Box overlap into a buffer of 5", "BM_OurOverlapBox", "BM_BulletOverlapBox",
         "Bullet's broadphase bounds query and its yes/no GJK test of each found"),
    ]
    for title, ours, theirs, yardstick in pairs:
        for arg in (0, 1):
            o, t = f"{ours}/{arg}", f"{theirs}/{arg}"
            rows.append((
                f"{title}, {{{o}}} (`bench_physics` `{o}`)",
                lambda r, o=o: duration(r.seconds(o)),
                lambda r, o=o, t=t, y=yardstick: (f"{y}: {duration(r.seconds(t))} "
                                                  f"(ours {ratio(r.seconds(o) / r.seconds(t))})"),
                "≤ 1.2× Bullet",
                lambda r, o=o, t=t: r.seconds(o) <= 1.2 * r.seconds(t)))
    rows.append((
        "Heap allocations per physics query (raycast, sphere overlap)",
        lambda r: count(max(r.counter(f"{n}/{a}", "allocs") for n in ("BM_OurRaycast",
                                                                      "BM_OurOverlapSphere")
                            for a in (0, 1))), None, "0",
        lambda r: all(r.counter(f"{n}/{a}", "allocs") == 0
                      for n in ("BM_OurRaycast", "BM_OurOverlapSphere") for a in (0, 1))))
    return rows


def scene_rows():
    sizes = (2, 16, 64)

    def objects(r, n):
        return int(r.counter(f"BM_InstantiateTemplate/{n}", "objects"))

    def load_per_object(r, n):
        return r.counter(f"BM_LoadScene/{n}", "per_object")

    return [
        ("Instantiate + destroy a template of 3 / 17 / 65 objects (`bench_scene` "
         "`BM_InstantiateTemplate`)",
         lambda r: " / ".join(duration(r.seconds(f"BM_InstantiateTemplate/{n}")) for n in sizes) +
         ", " + " / ".join(count(r.counter(f"BM_InstantiateTemplate/{n}", "allocs"))
                           for n in sizes) + " allocations",
         lambda r: "the same trees as plain classes copied by hand, references remapped through a "
         "hash map (`BM_CopyTreeByHand`): " +
         " / ".join(duration(r.seconds(f"BM_CopyTreeByHand/{n}")) for n in sizes) +
         ", " + " / ".join(count(r.counter(f"BM_CopyTreeByHand/{n}", "allocs")) for n in sizes) +
         " allocations (ours " + " / ".join(
             ratio(r.seconds(f"BM_InstantiateTemplate/{n}") / r.seconds(f"BM_CopyTreeByHand/{n}"))
             for n in sizes) + "; the hand copy runs no hooks and registers no ids)",
         "≤ 1 µs (3 objects), 0 allocations",
         lambda r: r.seconds("BM_InstantiateTemplate/2") <= 1e-6
         and all(r.counter(f"BM_InstantiateTemplate/{n}", "allocs") == 0 for n in sizes)),
        ("Load a scene of N templates and N copies, N = 1,000 / 4,000 / 16,000 "
         "(`BM_LoadScene`), per template and copy",
         lambda r: " / ".join(duration(r.seconds(f"BM_LoadScene/{n}")) for n in (1000, 4000, 16000))
         + ": " + " / ".join(duration(load_per_object(r, n)) for n in (1000, 4000, 16000)) +
         f" per object, {ratio(load_per_object(r, 16000) / load_per_object(r, 1000))} "
         "from the smallest to the largest", None,
         "per object at the largest ≤ 1.2× the smallest",
         lambda r: load_per_object(r, 16000) <= 1.2 * load_per_object(r, 1000)),
        ("Parse the default stage's JSON: its scene file and the four template files it names, "
         "0.42 MB (`BM_ParseDefaultScene`)",
         lambda r: duration(r.seconds("BM_ParseDefaultScene")),
         lambda r: "nlohmann's own parse of the same files (`BM_ParseDefaultSceneNlohmann`): " +
         duration(r.seconds("BM_ParseDefaultSceneNlohmann")) + " (ours " +
         ratio(r.seconds("BM_ParseDefaultScene") / r.seconds("BM_ParseDefaultSceneNlohmann")) +
         ")", "report", None),
    ]


def game_rows():
    dt = 1 / 60

    def bench_rate(r):
        return r.counter("BM_DefaultStageAutoplay/real_time", "sim_s_per_wall_s")

    def runner_rate(r):
        return r.counter("BM_RunnerSteadyAutoplay/iterations:9/manual_time", "sim_s_per_wall_s")

    def in_process_rate(r):
        return r.counter("BM_RunnerSteadyAutoplay/iterations:9/manual_time",
                         "in_process_sim_s_per_wall_s")

    def of_in_process(r):
        return r.counter("BM_RunnerSteadyAutoplay/iterations:9/manual_time",
                         "of_in_process_median")

    def past_start_up_of_in_process(r):
        return r.counter("BM_RunnerSteadyAutoplay/iterations:9/manual_time",
                         "past_start_up_of_in_process_median")

    def per_enemy(r, n):
        return r.counter(f"BM_StressStageFrame/{n}", "per_enemy")

    return [
        ("Default stage under autoplay, headless at a 1/60 s step, simulated seconds per wall "
         "second (`bench_game` `BM_DefaultStageAutoplay`)",
         lambda r: f"{significant(bench_rate(r), 4)} ({duration(dt / bench_rate(r))} a frame)",
         None, "report", None),
        ("The runner once started: `railstrike --headless --autoplay --seed 1`, 30 runs less one "
         "run, spawned as a process (`bench_runner` `BM_RunnerSteadyAutoplay`)",
         lambda r: f"{significant(runner_rate(r), 4)} simulated s per wall s "
         f"({duration(dt / runner_rate(r))} a frame)",
         lambda r: "the same runs played in the benchmark's process by a stage set up as the "
         "runner's, in new folders, its first run untimed, after each set of runner processes: "
         f"{significant(in_process_rate(r), 4)} ({duration(dt / in_process_rate(r))} a frame): "
         f"the runner at {ratio(of_in_process(r))} of it (the median of 9 sets; of their sums "
         f"{ratio(r.counter('BM_RunnerSteadyAutoplay/iterations:9/manual_time', 'of_in_process'))}"
         "; of the runs past the fifth, "
         f"{ratio(past_start_up_of_in_process(r))}"
         "); of `BM_DefaultStageAutoplay` above, "
         f"{ratio(runner_rate(r) / bench_rate(r))}",
         "≥ 0.97× the benchmark", lambda r: of_in_process(r) >= 0.97),
        ("Runner, process start to summary for one autoplayed run (`BM_RunnerOneRun`): a first "
         "start (new data and cache folders) / a later one (the folders of the starts before)",
         lambda r: duration(r.seconds(ONE_RUN_FRESH)) + " / " + duration(r.seconds(ONE_RUN_KEPT))
         + f" ({count(r.counter(ONE_RUN_FRESH, 'frames'))} frames)",
         lambda r: "`railstrike --help`, which loads the same libraries, prints and stops "
         f"(`BM_RunnerHelp`): {duration(r.seconds('BM_RunnerHelp/iterations:20/manual_time'))}",
         "≤ 30 ms", lambda r: max(r.seconds(ONE_RUN_FRESH), r.seconds(ONE_RUN_KEPT)) <= 0.030),
        ("Generated stress stage, 250 / 1,000 / 4,000 enemies riding paths, 50 bullets in flight, "
         "a frame (`BM_StressStageFrame`)",
         lambda r: " / ".join(duration(r.seconds(f"BM_StressStageFrame/{n}"))
                              for n in (250, 1000, 4000)) + ": " +
         " / ".join(duration(per_enemy(r, n)) for n in (250, 1000, 4000)) +
         f" per enemy, {ratio(per_enemy(r, 4000) / per_enemy(r, 250))} from the smallest to the "
         "largest", None, "≤ 500 µs at 1,000; per enemy at the largest ≤ 1.2× the smallest",
         lambda r: r.seconds("BM_StressStageFrame/1000") <= 500e-6
         and per_enemy(r, 4000) <= 1.2 * per_enemy(r, 250)),
        ("Heap allocations per frame of the stress stage / of the default stage's run with no "
         "shot (its first ten seconds) / per shot",
         lambda r: count(max(r.counter(f"BM_StressStageFrame/{n}", "allocs_per_frame")
                             for n in (250, 1000, 4000))) + " / " +
         count(r.counter("BM_DefaultStageAllocationsPerFrame", "allocs_per_frame")) + " (" +
         count(r.counter("BM_DefaultStageAllocationsPerFrame", "allocs_first_10s")) + ") / " +
         count(r.counter("BM_DefaultStageAllocationsPerShot", "allocs_per_shot")), None, "0",
         lambda r: r.counter("BM_DefaultStageAllocationsPerFrame", "allocs_per_frame") == 0
         and r.counter("BM_DefaultStageAllocationsPerShot", "allocs_per_shot") == 0),
    ]


def ui_rows():
    canvas = ["BM_CanvasUpdateSteadyFrame", "BM_CanvasUpdateAfterScreenResize",
              "BM_CanvasUpdateWithMovingElements", "BM_CanvasUpdateWithChangingLabels"]
    return [
        ("Canvas of 2,000 elements, update per frame (`bench_ui`): nothing changed / after a "
         "resize / 100 elements moving / 10 labels changing text",
         lambda r: " / ".join(duration(r.seconds(n)) for n in canvas), None, "report", None),
        ("One raycast of the event system over the canvas / a tap (down, up, click)",
         lambda r: duration(r.seconds("BM_Raycast")) + " / " +
         duration(r.seconds("BM_TapOnAButton")), None, "report", None),
        ("Heap allocations per canvas frame (every case above)",
         lambda r: count(max(r.counter(n, "allocs_per_frame")
                             for n in canvas + ["BM_Raycast", "BM_TapOnAButton"])), None, "0",
         lambda r: all(r.counter(n, "allocs_per_frame") == 0
                       for n in canvas + ["BM_Raycast", "BM_TapOnAButton"])),
        ("65,536 running UI animations: engine frame, per animation (`bench_animation`)",
         lambda r: duration(r.seconds("BM_RunningUIAnimationsFrame")) + ", " +
         duration(r.counter("BM_RunningUIAnimationsFrame", "s_per_animation")) +
         " per animation", None, "≤ 10 ns per animation",
         lambda r: r.counter("BM_RunningUIAnimationsFrame", "s_per_animation") <= 10e-9),
        ("Same frame with the canvas update of the same elements",
         lambda r: duration(r.seconds("BM_RunningUIAnimationsFrameWithCanvasUpdate")) + ", " +
         duration(r.counter("BM_RunningUIAnimationsFrameWithCanvasUpdate", "s_per_element")) +
         " per element", None, "report", None),
        ("Heap bytes per animation restart / per delayed fade restart",
         lambda r: count(r.counter("BM_RestartUIAnimations", "heap_bytes_per_start")) + " / " +
         count(r.counter("BM_RestartDelayedFades", "heap_bytes_per_start")), None, "0",
         lambda r: r.counter("BM_RestartUIAnimations", "heap_bytes_per_start") == 0
         and r.counter("BM_RestartDelayedFades", "heap_bytes_per_start") == 0),
        ("Underlined label of 17 glyphs rebuilt / grid positioner over 100 cells / joystick drag "
         "frame (`bench_widgets`)",
         lambda r: " / ".join(duration(r.seconds(n)) for n in (
             "BM_UnderlinedLabelRebuild", "BM_GridCellPositioner100Cells", "BM_JoystickDragFrame"))
         + "; allocations per frame " + count(max(r.counter(n, "allocs_per_frame") for n in (
             "BM_UnderlinedLabelRebuild", "BM_GridCellPositioner100Cells",
             "BM_JoystickDragFrame"))), None, "report; 0 allocations",
         lambda r: all(r.counter(n, "allocs_per_frame") == 0 for n in (
             "BM_UnderlinedLabelRebuild", "BM_GridCellPositioner100Cells",
             "BM_JoystickDragFrame"))),
    ]


def prefs_rows():
    return [
        ("Preference set on the game thread, key stored (`bench_prefs` `BM_PrefsSet`) / get",
         lambda r: duration(r.seconds("BM_PrefsSet")) + " / " + duration(r.seconds("BM_PrefsGet")),
         lambda r: "a set written at once: SQLite autocommit UPSERT, defaults / WAL "
         f"{duration(r.seconds('BM_SqliteAutocommitUpsert/wal:0'))} / "
         f"{duration(r.seconds('BM_SqliteAutocommitUpsert/wal:1'))}; LMDB put + commit "
         f"{duration(r.seconds('BM_LmdbPutCommit'))}",
         "set ≤ 250 ns, get ≤ 100 ns",
         lambda r: r.seconds("BM_PrefsSet") <= 250e-9 and r.seconds("BM_PrefsGet") <= 100e-9),
        ("End-of-frame write of 1 / 10 / 1,000 sets (`BM_FrameEndWrite`)",
         lambda r: " / ".join(duration(r.seconds(f"BM_FrameEndWrite/sets:{n}/manual_time"))
                              for n in (1, 10, 1000)), None, "report", None),
    ]


def video_rows():
    ours = "BM_DecoderDecode/pictures:1/real_time"
    bare = "BM_DecoderDecode/pictures:0/real_time"
    ff_rgba = "BM_FfmpegCommandDecode/rgba:1/manual_time"
    ff_null = "BM_FfmpegCommandDecode/rgba:0/manual_time"

    def fps(r, n, c="frames_per_s"):
        return r.counter(n, c)

    return [
        ("Promotion video (320x180 H.264, 9,000 frames) decoded to RGBA on one thread "
         "(`bench_video` `BM_DecoderDecode/pictures:1`), frames/s",
         lambda r: count(round(fps(r, ours))),
         lambda r: f"`ffmpeg -threads 1 -pix_fmt rgba -f null`: {count(round(fps(r, ff_rgba)))} "
         f"by wall time, {count(round(fps(r, ff_rgba, 'frames_per_s_rtime')))} by its own "
         f"`-benchmark` time (ours {ratio(fps(r, ours) / fps(r, ff_rgba))} / "
         f"{ratio(fps(r, ours) / fps(r, ff_rgba, 'frames_per_s_rtime'))})",
         "≥ 0.95× ffmpeg (wall time)", lambda r: fps(r, ours) >= 0.95 * fps(r, ff_rgba)),
        ("Same without pictures, as the headless runner decodes (`pictures:0`)",
         lambda r: count(round(fps(r, bare))),
         lambda r: f"`ffmpeg` decoding only: {count(round(fps(r, ff_null)))} by wall time "
         f"(ours {ratio(fps(r, bare) / fps(r, ff_null))})", "report", None),
        ("From `Play` to the frame that shows the first picture: a new decoder / the parked one "
         "(`BM_PlayToFirstPicture`)",
         lambda r: duration(r.seconds("BM_PlayToFirstPicture/parked:0/iterations:300/manual_time"))
         + " / " +
         duration(r.seconds("BM_PlayToFirstPicture/parked:1/iterations:300/manual_time")), None,
         "report", None),
        ("Heap calls per picture once playing: our code (`operator new`) / the process's malloc "
         "family (FFmpeg's thread) / malloc on the main thread (`BM_PlayingFrame`)",
         lambda r: " / ".join(count(r.counter("BM_PlayingFrame", c)) for c in (
             "new_per_picture", "malloc_per_picture", "malloc_on_main_per_picture")), None,
         "0 for our code", lambda r: r.counter("BM_PlayingFrame", "new_per_picture") == 0),
        ("Parsing a cross-promotion catalogue of 10,000 entries (`bench_houseads`)",
         lambda r: duration(r.seconds("BM_ParseCatalogue/10000")), None, "≤ 2 ms",
         lambda r: r.seconds("BM_ParseCatalogue/10000") <= 2e-3),
    ]


def net_rows():
    def files(r, n):
        return r.counter(n, "files_per_s")

    return [
        ("100 small files (2 KiB) from the loopback server through `WebRequest`, files/s: all at "
         "once / one after another (`bench_net`)",
         lambda r: count(round(files(r, "BM_WebRequestAllInFlight/real_time"))) + " / " +
         count(round(files(r, "BM_WebRequestOneAfterAnother/real_time"))),
         lambda r: "libcurl's easy interface, one after another: " +
         count(round(files(r, "BM_CurlEasyOneAfterAnother/real_time"))) + " (ours " +
         ratio(files(r, "BM_WebRequestAllInFlight/real_time") /
               files(r, "BM_CurlEasyOneAfterAnother/real_time")) + " / " +
         ratio(files(r, "BM_WebRequestOneAfterAnother/real_time") /
               files(r, "BM_CurlEasyOneAfterAnother/real_time")) + ")", "report", None),
        ("Same files through `DataManager`'s cache into an empty folder (written whole, fsync) / "
         "once cached / the cache's own 100 whole-file writes, files/s",
         lambda r: " / ".join(count(round(files(r, n))) for n in (
             "BM_DataManagerFilesThroughTheCache/real_time",
             "BM_DataManagerFilesFromTheCache/real_time",
             "BM_WholeFileWrite100SmallFiles/real_time")), None, "report", None),
        ("Heap held per request in flight / bytes copied per byte received",
         lambda r: f"{count(r.counter('BM_HeapPerRequestInFlight/iterations:3', 'heap_bytes_per_request') / 1000)} KB / "
         + count(r.counter("BM_WebRequestAllInFlight/real_time", "copied_per_received")), None,
         "report / 1.0",
         lambda r: r.counter("BM_WebRequestAllInFlight/real_time", "copied_per_received") == 1.0),
        ("Frames while 20 downloads of 512 KiB run: longest frame's CPU time on the main thread / "
         "wall time",
         lambda r: f"{significant(r.counter('BM_LongestFrameWith20Downloads/iterations:5', 'longest_frame_cpu_ms'))} ms"
         f" / {significant(r.counter('BM_LongestFrameWith20Downloads/iterations:5', 'longest_frame_ms'))} ms",
         None, "CPU ≤ 2 ms",
         lambda r: r.counter("BM_LongestFrameWith20Downloads/iterations:5",
                             "longest_frame_cpu_ms") <= 2),
        ("Against a server whose bodies never end: peak RSS (`bench_download_faults`) / a file "
         "that always fails: requests in the first simulated minute, at most in a later one",
         lambda r: f"{significant(r.counter('BM_EndlessBodiesPeakRss/3/iterations:1', 'peak_rss_MB'))} MB / "
         f"{count(r.counter('BM_FailingFileRequestsPerMinute/10/iterations:1', 'first_minute'))}, "
         f"{count(r.counter('BM_FailingFileRequestsPerMinute/10/iterations:1', 'max_later_minute'))}",
         None, "report", None),
    ]


def window_rows():
    def start(r, case):
        return r.seconds(f"BM_ProcessStartToFirstFrame/{case}/iterations:20/manual_time")

    def frame(r, name, c):
        return r.counter(f"{name}/iterations:3000/manual_time", c) / 1000

    rows = []
    for case, what in (("DefaultDesktop", "SDL's dummy audio driver"),
                       ("DefaultDesktopNoAudioDriver", "no audio driver"),
                       ("DefaultDesktopHostAudio", "the host's own audio drivers")):
        rows.append((
            f"Process start to first drawn frame, default stage under Xvfb (1280x1024), {what} "
            f"(`bench_window` `{case}`)",
            lambda r, c=case: duration(start(r, c)),
            lambda r, c=case: "an empty SDL window with one cleared GL frame "
            f"(`DefaultDesktopFloor`): {duration(start(r, 'DefaultDesktopFloor'))} "
            f"(+{duration(start(r, c) - start(r, 'DefaultDesktopFloor'))})",
            "within 40 ms of the floor",
            lambda r, c=case: start(r, c) - start(r, "DefaultDesktopFloor") <= 0.040))
    rows.append((
        "Same on a desktop that shows the 1080x1920 screen whole (`FullSizeScreen`)",
        lambda r: duration(start(r, "FullSizeScreen")),
        lambda r: f"the floor there: {duration(start(r, 'FullSizeScreenFloor'))} "
        f"(+{duration(start(r, 'FullSizeScreen') - start(r, 'FullSizeScreenFloor'))})",
        "within 40 ms of the floor",
        lambda r: start(r, "FullSizeScreen") - start(r, "FullSizeScreenFloor") <= 0.040))
    def frame_row(where, cores):
        auto = f"{where}BM_DefaultStageFrame/iterations:3000/manual_time"

        def scale(r, c):
            return r.counter(auto, c)

        return (
            "Default stage frame under autoplay at 1080x1920 in llvmpipe, lit (sun, shadows, "
            f"fog, sky), {cores}, the 3D view's scale chosen to hold 60 frames a second: median / "
            "99th percentile (`BM_DefaultStageFrame`)",
            lambda r: f"{duration(frame(r, where + 'BM_DefaultStageFrame', 'median_ms'))} / "
            f"{duration(frame(r, where + 'BM_DefaultStageFrame', 'p99_ms'))} at scale "
            f"{significant(scale(r, 'render_scale'), 2)} "
            f"(least {significant(scale(r, 'render_scale_min'), 2)}); drawing step "
            f"{count(r.counter(auto, 'draw_allocs_per_frame'))} allocations a frame",
            lambda r: "the same stage at full scale (`BM_DefaultStageFrameFullScale`): "
            f"{duration(frame(r, where + 'BM_DefaultStageFrameFullScale', 'median_ms'))} / "
            f"{duration(frame(r, where + 'BM_DefaultStageFrameFullScale', 'p99_ms'))}; with its "
            "lighting off (`BM_DefaultStageFrameLightingOff`): "
            f"{duration(frame(r, where + 'BM_DefaultStageFrameLightingOff', 'median_ms'))} / "
            f"{duration(frame(r, where + 'BM_DefaultStageFrameLightingOff', 'p99_ms'))}",
            "99th percentile ≤ 16.7 ms; 0 allocations" if where else "report; 0 allocations",
            (lambda r: frame(r, where + "BM_DefaultStageFrame", "p99_ms") <= 0.0167
             and r.counter(auto, "draw_allocs_per_frame") == 0) if where
            else (lambda r: r.counter(auto, "draw_allocs_per_frame") == 0))

    rows.append(frame_row(TWO_CORES, "on two cores (`taskset -c 0,1`, `LP_NUM_THREADS=2`)"))
    rows.append(frame_row("", "on every core"))
    return rows


SECTIONS = [
    ("Routines and components", "bench_routines", routine_rows),
    ("Physics queries", "bench_physics", physics_rows),
    ("Templates and scenes", "bench_scene", scene_rows),
    ("The game and the runner", "bench_game", game_rows),
    ("Interface", "bench_ui", ui_rows),
    ("Preferences", "bench_prefs", prefs_rows),
    ("Video and house ads", "bench_video", video_rows),
    ("Downloads", "bench_net", net_rows),
    ("Window and start-up", "bench_window", window_rows),
]


# --- running ----------------------------------------------------------------------------------


def run_program(binary, out_json, min_time, under=(), env=None, arguments=()):
    """Runs one benchmark program; its JSON report, or the reason it has none."""
    # The report goes to a file of its own: a program may print to standard output too.
    command = [*under, str(binary), "--benchmark_format=json",
               f"--benchmark_min_time={min_time}", f"--benchmark_out={out_json}",
               "--benchmark_out_format=json", *arguments]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          errors="replace", env={**os.environ, **(env or {})})
    if done.returncode != 0:
        tail = done.stderr.strip().splitlines()[-1:] or ["no message"]
        return None, f"exit status {done.returncode}: {tail[0]}"
    return json.loads(Path(out_json).read_text()), None


def cpu_model():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def commit():
    git = ["git", "-C", str(ROOT)]
    head = subprocess.run(git + ["rev-parse", "--short", "HEAD"], capture_output=True,
                          text=True).stdout.strip() or "unknown"
    changed = subprocess.run(git + ["status", "--porcelain", "--untracked-files=no", "--",
                                    "platform", "framework", "game", "app", "bench"],
                             capture_output=True, text=True).stdout.strip()
    return head + (" with uncommitted changes" if changed else "")


def cell(fn, results):
    if fn is None:
        return ""
    try:
        return fn(results)
    except Missing as missing:
        return f"not measured ({missing})"


def verdict(fn, results):
    if fn is None:
        return "report"
    try:
        return "met" if fn(results) else "**not met**"
    except Missing:
        return "not measured"


def fill_labels(text, results):
    """`{BM_Name/arg}` in a row's title becomes that benchmark's own label."""
    while "{" in text:
        start = text.index("{")
        stop = text.index("}", start)
        name = text[start + 1:stop]
        try:
            label = results.label(name) or name
        except Missing:
            label = name
        text = text[:start] + label + text[stop + 1:]
    return text


def table(results, meta):
    loads = [l for l in results.load.values() if l is not None]
    cores = meta["cores"]
    lines = [
        f"Measured by `make bench-table` ({meta['date']}) on {cores} cores of {meta['cpu']}, "
        f"commit {meta['commit']}, `--benchmark_min_time={meta['min_time']}`, in "
        f"{meta['minutes']:.1f} minutes. Load average as each program started: "
        f"{meta['loads']}.",
        "",
    ]
    if loads and max(loads) > cores / 4:
        lines += [f"**The machine was loaded** (load up to {max(loads):.1f} on {cores} cores: "
                  "other builds and tests were running): figures are slower and noisier than on "
                  "a quiet machine, and a figure and its yardstick may have met different load.",
                  ""]
    for program, error in results.errors.items():
        lines += [f"`{program}` gave no figures: {error}.", ""]
    lines += ["| Benchmark | Figure | Yardstick in the same run | Goal | Met | Load |",
              "|---|---|---|---|---|---|"]
    for heading, program, rows in SECTIONS:
        lines.append(f"| **{heading}** | | | | | |")
        for title, figure, yardstick, goal, met in rows():
            first = figure_program(figure, results) or program
            load = results.load.get(first)
            lines.append("| " + " | ".join([
                fill_labels(title, results), cell(figure, results), cell(yardstick, results), goal,
                verdict(met, results), f"{load:.1f}" if load is not None else ""]) + " |")
    return "\n".join(lines) + "\n"


def figure_program(figure, results):
    """The program whose load a row shows: the first benchmark its figure reads."""
    seen = []

    class Spy(Results):
        def entry(self, name):
            seen.append(name)
            return Results.entry(self, name)

    spy = Spy()
    spy.runs, spy.load = results.runs, results.load
    try:
        figure(spy)
    except Missing:
        pass
    return results.runs[seen[0]]["program"] if seen and seen[0] in results.runs else None


# The README's few lines: the headline figures of the same run, each beside its yardstick.
SUMMARY = [
    lambda r: "routine resume " + duration(r.counter("BM_RoutineResume", "ns_per_resume")) +
    " (Lua 5.4 " + duration(r.counter("BM_LuaCoroutineResume", "ns_per_resume")) +
    ", a bare C++20 loop " + duration(r.counter("BM_BareCoroutineResume", "ns_per_resume")) + ")",
    lambda r: "raycast on the default stage " + duration(r.seconds("BM_OurRaycast/0")) +
    " (Bullet's `rayTest` " + duration(r.seconds("BM_BulletRayTest/0")) + ")",
    lambda r: "3-object template copy " + duration(r.seconds("BM_InstantiateTemplate/2")) +
    " (a hand copy " + duration(r.seconds("BM_CopyTreeByHand/2")) + ")",
    lambda r: "the headless runner at " + ratio(
        r.counter("BM_RunnerSteadyAutoplay/iterations:9/manual_time", "of_in_process_median")) +
    " of the game's own loop, one run start to summary " + duration(r.seconds(ONE_RUN_FRESH)),
    lambda r: "video to RGBA " + count(round(r.counter("BM_DecoderDecode/pictures:1/real_time",
                                                       "frames_per_s"))) +
    " frames/s (`ffmpeg -pix_fmt rgba` " + count(round(r.counter(
        "BM_FfmpegCommandDecode/rgba:1/manual_time", "frames_per_s"))) + ")",
    lambda r: "start-up to the first drawn frame " + duration(r.seconds(
        "BM_ProcessStartToFirstFrame/DefaultDesktop/iterations:20/manual_time")) +
    " (an empty window " + duration(r.seconds(
        "BM_ProcessStartToFirstFrame/DefaultDesktopFloor/iterations:20/manual_time")) + ")",
]


def summary(results, meta):
    parts = [cell(line, results) for line in SUMMARY]
    return (f"From the last `make bench-table` ({meta['cores']} cores of {meta['cpu']}, load "
            f"{meta['loads']}, commit {meta['commit']}): " + "; ".join(parts) +
            ". Every figure, its yardstick and goal: `docs/benchmarks.md`.\n")


def write(out, text):
    """Puts `text` between the marker lines of the file `out`, adding them at its end if absent."""
    path = Path(out)
    old = path.read_text() if path.exists() else f"# Benchmarks\n\n{BEGIN}\n{END}\n"
    if BEGIN not in old or END not in old:
        old = old.rstrip("\n") + f"\n\n{BEGIN}\n{END}\n"
    before, rest = old.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    path.write_text(before + BEGIN + "\n" + text + END + after)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build"), help="the build folder")
    parser.add_argument("--out", default=str(ROOT / "docs" / "benchmarks.md"))
    parser.add_argument("--readme", default=str(ROOT / "README.md"),
                        help="the file that gets the short summary")
    parser.add_argument("--min-time", default="0.2",
                        help="seconds each benchmark runs at least (Google Benchmark's)")
    parser.add_argument("--skip", action="append", default=[], help="a program not to run")
    parser.add_argument("--json-dir", help="keep each program's JSON report here")
    parser.add_argument("--reuse", action="store_true",
                        help="write the table from the JSON reports in --json-dir, running nothing")
    args = parser.parse_args()

    bin_dir = Path(args.build) / "bin"
    json_dir = Path(args.json_dir) if args.json_dir else Path(
        os.environ.get("TMPDIR", "/tmp")) / f"bench-table-{os.getpid()}"
    json_dir.mkdir(parents=True, exist_ok=True)
    if args.reuse and not args.json_dir:
        parser.error("--reuse reads the reports of --json-dir")

    results = Results()
    started = time.time()
    for program in PROGRAMS:
        report_file = json_dir / f"{program}.json"
        if program in args.skip:
            results.errors[program] = "skipped (--skip)"
            continue
        if args.reuse:
            if report_file.exists():
                results.add(program, json.loads(report_file.read_text()),
                            VARIANTS.get(program, ("", (), {}, (), ""))[4])
            else:
                results.errors[program] = f"no report {report_file}"
            continue
        name, under, env, arguments, prefix = VARIANTS.get(program, (program, (), {}, (), ""))
        binary = bin_dir / name
        if not binary.exists():
            results.errors[program] = f"not built ({binary})"
            continue
        print(f"bench-table: {program} ...", file=sys.stderr, flush=True)
        report, error = run_program(binary, report_file, args.min_time, under, env, arguments)
        if error:
            results.errors[program] = error
        else:
            results.add(program, report, prefix)
    meta = {
        "cores": os.cpu_count(),
        "cpu": cpu_model(),
        "commit": commit(),
        "min_time": args.min_time,
        "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
        "minutes": (time.time() - started) / 60,
    }
    loads = [l for l in results.load.values() if l is not None]
    meta["loads"] = f"{min(loads):.1f}–{max(loads):.1f}" if loads else "unknown"
    write(args.out, table(results, meta))
    write(args.readme, summary(results, meta))
    if not args.json_dir:
        for f in json_dir.iterdir():
            f.unlink()
        json_dir.rmdir()
    print(f"bench-table: wrote {args.out}", file=sys.stderr)
    # A program that failed fails the run, though its table is written; one skipped on purpose
    # does not.
    return 1 if any(p not in args.skip for p in results.errors) else 0


if __name__ == "__main__":
    sys.exit(main())
