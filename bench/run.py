#!/usr/bin/env python3
"""Runs Curvana's benchmarks under a private Xvfb, prints the table and writes bench/results.md.

Usage: bench/run.py [--build build-bench] [--out bench/results.md] [--runs 5] [--quick]

Every figure comes from a run made here: the pacing driver (curvana-pace) for the paced plots,
the real program (curvana) for idle CPU and memory, the instrumented program (curvana-probe) for
key-to-screen latency and start-up, and Google Benchmark (curvana-micro) for the primitives.
No figure is checked against its goal in a way that fails the run; the table says whether each
goal was met.
"""

import argparse
import datetime
import glob
import json
import os
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SCREEN = "1280x1024x24"  # the window opens at scale 2 (1280x960) on this virtual screen

# The paced plots: (name, driver arguments, runs). Equations are stored as typed ("²" is the
# squared sign) and drawn by the plot screen's own code.
PLOTS = [
    ("trig curve 2+3s", ["plot", "2+3s"], None),
    ("parabola x²-4=0", ["plot", "x²-4=0"], None),
    ("circle x²+y²=25", ["plot", "x²+y²=25"], None),
    ("six equations", ["plot", "x+1=0", "x²-4=0", "x²+y²=25", "2+3s", "3c", "t"], 3),
]
PIXELS = ("16 000 delay(1) + 2 putpixel", ["pixels", "16000"], None)
# The plots measured once more with the audio trace on.
TRACE_CASES = ("trig curve 2+3s", "parabola x²-4=0")

MENU_KEYS = 40
EDITOR_TEXT = ["1", "2", "x", "plus", "3", "equal", "4", "5", "minus", "6",
               "7", "x", "8", "9", "0", "plus", "1", "2", "equal", "3"]  # 20 characters


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def task_cpu_ns(pid):
    """CPU time of every thread of a process, in ns (scheduler statistics)."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        # -noreset: the server would otherwise reset each time its last client leaves (one run of
        # the program, an xdotool), closing any connection still being set up then (the next
        # run's window).
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", SCREEN, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def cpu_ns(self):
        return task_cpu_ns(self.proc.pid)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.x = Xvfb()
        self.env = dict(os.environ, DISPLAY=self.x.display)
        for var in ("SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY"):
            self.env.pop(var, None)
        self.tmp = tempfile.mkdtemp(prefix="curvana-bench-")
        self.rows = []  # (measure, case, result, goal, met)
        self.notes = []
        self.info = {}

    def binary(self, name):
        path = os.path.join(self.build, "bench", name) if name != "curvana" else \
            os.path.join(self.build, "curvana")
        if not os.path.exists(path):
            sys.exit(f"bench: {path} is missing; build with -DCURVANA_BENCH=ON")
        return path

    def row(self, measure, case, result, goal="", met=None):
        mark = "" if met is None else ("yes" if met else "NO")
        self.rows.append((measure, case, result, goal, mark))
        print(f"  {measure:<22} {case:<34} {result:<30} {goal:<14} {mark}", flush=True)

    def xdo(self, *argv):
        subprocess.run(["xdotool", *argv], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_window(self, proc, timeout=15):
        end = time.time() + timeout
        while time.time() < end:
            if proc.poll() is not None:
                raise RuntimeError(f"the program ended with status {proc.returncode}")
            out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  str(proc.pid), "--name", "^Curvana$"],
                                 env=self.env, capture_output=True, text=True)
            ids = out.stdout.split()
            if ids:
                return ids[-1]
            time.sleep(0.05)
        raise RuntimeError("no Curvana window appeared")

    def focus(self, window):
        # Xvfb has no window manager: the keyboard follows the pointer, so put it on the window.
        self.xdo("mousemove", "--window", window, "100", "300")
        self.xdo("windowfocus", "--sync", window)

    def key(self, *names, gap=0.1):
        for name in names:
            self.xdo("key", name)
            time.sleep(gap)

    def screen_colours(self, window):
        """The share of black pixels in the window, from an xwd capture (32-bit ZPixmap)."""
        data = subprocess.run(["xwd", "-silent", "-id", window], env=self.env,
                              capture_output=True, check=True).stdout
        header = struct.unpack(">25I", data[:100])
        header_size, width, height = header[0], header[4], header[5]
        bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
        if bits_per_pixel != 32:
            return None
        pixels = data[header_size + ncolors * 12:]
        black = 0
        for y in range(0, height, 4):
            row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
            for x in range(0, width * 4, 16):
                if row[x:x + 3] == b"\0\0\0":
                    black += 1
        return black / (((height + 3) // 4) * ((width + 3) // 4))

    # ---- 1 and 2: pacing and CPU while plotting ----
    def pace_once(self, argv, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        x0 = self.x.cpu_ns()
        out = subprocess.run([self.binary("curvana-pace"), *argv], env=env, capture_output=True,
                             text=True, timeout=600)
        x1 = self.x.cpu_ns()
        if out.returncode != 0:
            raise RuntimeError(out.stderr.strip() or f"curvana-pace exited {out.returncode}")
        fields = dict(kv.split("=", 1) for kv in out.stdout.split())
        wall = int(fields["wall_ns"])
        steps, ms = int(fields["steps"]), int(fields["ms"])
        self.info.setdefault("window", fields.get("window"))
        self.info.setdefault("framebuffer", fields.get("framebuffer"))
        self.info.setdefault("driver", fields.get("driver"))
        return {
            "steps": steps, "ms": ms, "wall": wall,
            "ratio": wall / (ms * 1e6) if ms else None,
            "cpu": int(fields["cpu_ns"]) / wall,
            "xvfb": (x1 - x0) / wall,  # includes the driver's start-up, a small overestimate
            "framebuffer": fields.get("framebuffer"),
        }

    def pacing(self):
        print("pacing and CPU while plotting (median of runs)", flush=True)
        cases = [PIXELS] + PLOTS
        for name, argv, runs in cases:
            runs = runs or self.args.runs
            if self.args.quick:
                runs = 1
            results = []
            for _ in range(runs):
                r = self.pace_once(argv)
                if r["steps"] == 0:
                    break
                results.append(r)
            if not results:
                self.row("pacing ratio", name, "n/a: plotting not built yet", "<= 1.02")
                continue
            ratio = statistics.median(r["ratio"] for r in results)
            worst = max(r["ratio"] for r in results)
            cpu = statistics.median(r["cpu"] for r in results)
            xvfb = statistics.median(r["xvfb"] for r in results)
            steps = results[0]["steps"]
            excess = statistics.median((r["wall"] - r["ms"] * 1e6) / 1e6 for r in results)
            self.row("pacing ratio", name,
                     f"{ratio:.5f} (+{excess:.2f} ms on {steps} steps; worst {worst:.5f}; "
                     f"{len(results)} runs)", "<= 1.02", ratio <= 1.02)
            self.row("CPU while plotting", name,
                     f"{cpu * 100:.1f} % of a core (Xvfb {xvfb * 100:.1f} %)", "<= 10 %",
                     cpu <= 0.10)
            if name in TRACE_CASES:
                self.trace_pacing(name, argv, runs, ratio, cpu)
        if not self.args.quick:
            # For comparison only: the same driver with SDL's OpenGL-backed window framebuffer,
            # which the program turns off (the environment variable overrides its hint).
            r = self.pace_once(PIXELS[1], {"SDL_FRAMEBUFFER_ACCELERATION": "1"})
            self.row("  for comparison", "OpenGL framebuffer (" + r["framebuffer"] + ")",
                     f"ratio {r['ratio']:.4f}, CPU {r['cpu'] * 100:.1f} %, "
                     f"Xvfb {r['xvfb'] * 100:.1f} %")

    def trace_pacing(self, name, argv, runs, ratio_off, cpu_off):
        """The same plot with the audio trace on, runs alternating with none between: SDL's disk
        audio driver into /dev/null stands in for a sound card, at the device's own pace."""
        env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}
        results = [self.pace_once(["--trace", *argv], env) for _ in range(runs)]
        ratio = statistics.median(r["ratio"] for r in results)
        cpu = statistics.median(r["cpu"] for r in results)
        self.row("  with the audio trace", name,
                 f"pacing ratio {ratio:.5f} (off {ratio_off:.5f}, on/off {ratio / ratio_off:.5f}); "
                 f"CPU {cpu * 100:.1f} % (off {cpu_off * 100:.1f} %); {len(results)} runs",
                 "<= 1.02, <= 10 %", ratio <= 1.02 and cpu <= 0.10)

    # ---- 3 and 6: idle CPU and memory of the real program ----
    def idle_and_memory(self):
        print("idle CPU and memory (the real program)", flush=True)
        proc = subprocess.Popen([self.binary("curvana")], env=self.env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        try:
            window = self.wait_window(proc)
            self.focus(window)
            time.sleep(1.0)
            self.idle_row(proc, "main screen")
            rss_main = vm_hwm_kib(proc.pid)
            # Novo, x²-4=0 ("<" enters the squared sign), Enter; then Gráficos (Left twice).
            self.key("Return", "x", "less", "minus", "4", "equal", "0", "Return")
            time.sleep(0.5)
            self.key("Left", "Left", "Return")
            plotted = self.wait_quiet(proc, timeout=60)
            black = self.screen_colours(window)
            if plotted and black is not None and black > 0.8:
                self.idle_row(proc, "plot screen (x²-4=0 drawn)")
            else:
                self.row("idle CPU", "plot screen", "n/a: plot screen not reached", "<= 0.5 %")
            rss = vm_hwm_kib(proc.pid)
            self.row("peak RSS", "main screen", f"{rss_main / 1024:.1f} MB", "<= 40 MB",
                     rss_main <= 40 * 1024)
            self.row("peak RSS", "after plotting" if plotted else "whole run",
                     f"{rss / 1024:.1f} MB", "<= 40 MB", rss <= 40 * 1024)
        finally:
            proc.terminate()
            proc.wait()

    def idle_row(self, proc, case):
        c0, t0 = task_cpu_ns(proc.pid), now_ns()
        time.sleep(5.0)
        c1, t1 = task_cpu_ns(proc.pid), now_ns()
        share = (c1 - c0) / (t1 - t0)
        self.row("idle CPU", case + ", 5 s", f"{share * 100:.3f} % ({(c1 - c0) / 1e6:.1f} ms)",
                 "<= 0.5 %", share <= 0.005)

    def wait_quiet(self, proc, timeout):
        """Waits until the program has been busy and then spent under 1 ms of CPU in 500 ms."""
        end = time.time() + timeout
        busy = False
        last = task_cpu_ns(proc.pid)
        while time.time() < end:
            time.sleep(0.5)
            c = task_cpu_ns(proc.pid)
            if c - last > 5e6:
                busy = True
            elif busy and c - last < 1e6:
                return True
            last = c
        return False

    # ---- 4: key-to-screen latency (instrumented program) ----
    def probe_records(self, path, kind):
        try:
            with open(path) as f:
                return [int(line.split()[1]) for line in f if line.startswith(kind + " ")]
        except OSError:
            return []

    def latency(self):
        print("key-to-screen latency (instrumented program)", flush=True)
        path = os.path.join(self.tmp, "latency.txt")
        env = dict(self.env, CURVANA_PROBE_OUT=path)
        proc = subprocess.Popen([self.binary("curvana-probe")], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        try:
            window = self.wait_window(proc)
            self.focus(window)
            time.sleep(0.5)
            self.key(*(["Right"] * MENU_KEYS))
            time.sleep(0.3)
            menu = self.probe_records(path, "latency")
            self.latency_row("menu highlight (Right)", menu)
            self.key("Return")  # Novo: the editor opens in panel 1
            time.sleep(0.3)
            before = len(self.probe_records(path, "latency"))
            before_none = len(self.probe_records(path, "noeffect"))
            self.key(*EDITOR_TEXT)
            time.sleep(0.3)
            typed = self.probe_records(path, "latency")[before:]
            ignored = len(self.probe_records(path, "noeffect")) - before_none
            if typed:
                self.latency_row("editor character", typed)
                if ignored:
                    self.notes.append(f"{ignored} editor keys changed no pixel and are not counted.")
            else:
                self.row("latency", "editor character", "n/a: the editor is not built yet",
                         "<= 17/34 ms")
            self.key("Escape")
            if typed:
                self.real_plot(path)
        finally:
            proc.terminate()
            proc.wait()

    def real_plot(self, path):
        """The instrumented program plotting an equation typed into it: its own record of the
        run of delays between the Enter on "Gráficos" and the wait for Escape."""
        time.sleep(0.3)
        before = len(self.probe_records(path, "run"))
        # Novo, x²-4=0 ("<" enters the squared sign), Enter; then Gráficos (Left twice).
        self.key("Return", "x", "less", "minus", "4", "equal", "0", "Return")
        time.sleep(0.3)
        self.key("Left", "Left", "Return")
        end = time.time() + 60
        runs = []
        while time.time() < end:
            with open(path) as f:
                runs = [line.split()[1:] for line in f if line.startswith("run ")]
            if len(runs) > before:
                break
            time.sleep(0.2)
        if len(runs) <= before:
            self.row("pacing ratio", "real program, typed x²-4=0", "n/a: no plot ran", "<= 1.02")
            return
        steps, ms, wall, cpu = (int(v) for v in runs[-1])
        ratio = wall / (ms * 1e6)
        self.row("pacing ratio", "real program, typed x²-4=0",
                 f"{ratio:.5f} (+{(wall - ms * 1e6) / 1e6:.2f} ms on {steps} steps; 1 run)",
                 "<= 1.02", ratio <= 1.02)
        self.row("CPU while plotting", "real program, typed x²-4=0",
                 f"{cpu / wall * 100:.1f} % of a core", "<= 10 %", cpu / wall <= 0.10)
        self.key("Escape")

    def latency_row(self, case, samples):
        if not samples:
            self.row("latency", case, "n/a: no key had an effect", "<= 17/34 ms")
            return
        med = statistics.median(samples) / 1e6
        worst = max(samples) / 1e6
        self.row("latency", case, f"median {med:.2f} ms, worst {worst:.2f} ms ({len(samples)} keys)",
                 "<= 17/34 ms", med <= 17 and worst <= 34)

    # ---- 5: start-up (instrumented program) ----
    def startup(self):
        print("start-up to the first presented main screen (instrumented program)", flush=True)
        runs = 3 if self.args.quick else 10
        samples = []
        for i in range(runs):
            path = os.path.join(self.tmp, f"start{i}.txt")
            t0 = now_ns()
            env = dict(self.env, CURVANA_PROBE_OUT=path, CURVANA_PROBE_T0=str(t0))
            proc = subprocess.Popen([self.binary("curvana-probe")], env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            try:
                end = time.time() + 15
                while time.time() < end and not self.probe_records(path, "start"):
                    time.sleep(0.01)
                got = self.probe_records(path, "start")
                if got:
                    samples.append(got[0])
            finally:
                proc.terminate()
                proc.wait()
            time.sleep(0.2)
        if not samples:
            self.row("start-up", "first main screen", "n/a: no frame was shown", "<= 150 ms")
            return
        med, worst = statistics.median(samples) / 1e6, max(samples) / 1e6
        self.row("start-up", "process start to main screen",
                 f"median {med:.1f} ms, worst {worst:.1f} ms ({len(samples)} runs)", "<= 150 ms",
                 med <= 150)

    # ---- 7: drawing primitives ----
    def micro(self):
        print("drawing primitives (Google Benchmark, scripted display)", flush=True)
        argv = [self.binary("curvana-micro"), "--benchmark_format=json",
                "--benchmark_min_time=" + ("0.05" if self.args.quick else "0.2"),
                "--benchmark_repetitions=" + ("1" if self.args.quick else "5"),
                "--benchmark_report_aggregates_only=" + ("false" if self.args.quick else "true")]
        out = subprocess.run(argv, env=self.env, capture_output=True, text=True, check=True)
        times = {}
        for b in json.loads(out.stdout)["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            b["name"] = b.get("run_name", b["name"])
            t = b["real_time"]
            unit = b["time_unit"]
            text = f"{t:.1f} {unit}"
            if "bytes_per_second" in b:
                text += f" ({b['bytes_per_second'] / 1e9:.2f} GB/s written)"
            if b.get("run_type") == "aggregate":
                text += ", median of 5"
            self.row("primitive", b["name"].replace("BM_", ""), text)
            times[b["name"]] = t
        # A present at a fraction next to the whole-number one (the window's conversion).
        whole = times.get("BM_convert/w:1280/h:960/tile:0")
        for w, h, what in ((1024, 768, "1.6"), (1920, 1080, "2.25")):
            fraction = times.get(f"BM_convert/w:{w}/h:{h}/tile:0")
            if whole and fraction:
                self.row("window present", f"full, {w}x{h} ({what}) against 1280x960 (2)",
                         f"{fraction / whole:.1f}x")
        tile_whole = times.get("BM_convert/w:1280/h:960/tile:16")
        tile_fraction = times.get("BM_convert/w:1024/h:768/tile:16")
        if tile_whole and tile_fraction:
            self.row("window present", "one 16x16 tile, 1.6 against 2",
                     f"{tile_fraction / tile_whole:.1f}x")

    def browser(self):
        """The web page's pacing of a 16 000-step curve in headless Chromium, and its size."""
        for page in ("curvana.html", "curvana-test.html"):  # measured on the test page
            if not os.path.exists(os.path.join(ROOT, "build-web", page)):
                raise RuntimeError(f"build-web/{page} is missing (make web)")
        out = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "pacing.mjs"), "--json"],
                             capture_output=True, text=True, timeout=900, check=True).stdout
        r = json.loads(out.strip().splitlines()[-1])
        self.row("pacing ratio", "browser, trig curve 5s",
                 f"{r['ratio']:.5f} ({r['taken_ms']:.0f} ms for {r['asked_ms']} ms asked)",
                 "<= 1.02", r["ratio"] <= 1.02)
        self.row("page size", "build-web/curvana.html", f"{r['page_bytes']} bytes")
        whole = r.get("present_ms", {}).get("whole 2 (1280x960)")
        for name, ms in r.get("present_ms", {}).items():
            ratio = f", {ms / whole:.1f}x the whole-number one" if whole and ms != whole else ""
            self.row("page present", name, f"{ms:.3f} ms{ratio}")
        out = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "pacing.mjs"), "--json",
                              "--som"], capture_output=True, text=True, timeout=900,
                             check=True).stdout
        s = json.loads(out.strip().splitlines()[-1])
        self.row("  with the audio trace", "browser, trig curve 5s",
                 f"pacing ratio {s['ratio']:.5f} (off {r['ratio']:.5f})", "<= 1.02",
                 s["ratio"] <= 1.02)

    def browser_window(self):
        """The browser's CPU while plotting the six-equation set (headful Chromium on the bench's
        X server), whole frames against changed areas, and the page's pacing across 10 s minimised
        (headful Chromium on an X server of its own, with a window manager)."""
        env = dict(os.environ, DISPLAY=self.env["DISPLAY"])
        out = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "cpu.mjs"), "--json"],
                             env=env, capture_output=True, text=True, timeout=900, check=True).stdout
        for r in json.loads(out.strip().splitlines()[-1]):
            self.row("CPU while plotting", f"browser, six equations, {r['viewport']} window",
                     f"{r['changed_areas_cpu'] * 100:.1f} % of a core with changed areas, "
                     f"{r['whole_frames_cpu'] * 100:.1f} % with whole frames ({r['seconds']} s each)",
                     "<= 10 %", r["changed_areas_cpu"] <= 0.10)
        out = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "hidden-pacing.mjs"), "--json"],
                             capture_output=True, text=True, timeout=900, check=True).stdout
        r = json.loads(out.strip().splitlines()[-1])
        self.row("pacing ratio", f"browser, trig curve 5s, {r['hidden_s']:.0f} s minimised",
                 f"{r['hidden_ratio']:.4f} (in view {r['view_ratio']:.4f})", "<= 1.02",
                 r["hidden_ratio"] <= 1.02)

    def run(self):
        started = datetime.datetime.now()
        load0 = loadavg()
        steps = [self.micro, self.startup, self.latency, self.idle_and_memory, self.pacing,
                 self.browser, self.browser_window]
        try:
            for step in steps:
                try:
                    step()
                except (RuntimeError, subprocess.SubprocessError, OSError) as e:
                    self.notes.append(f"{step.__name__}: {e}")
                    print(f"  {step.__name__} failed: {e}", flush=True)
        finally:
            self.x.stop()
        self.info["load"] = f"{load0} at the start, {loadavg()} at the end"
        self.info["started"] = started.strftime("%Y-%m-%d %H:%M")
        self.write()

    def write(self):
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip()
        dirty = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"],
                               capture_output=True, text=True).stdout.strip()
        lines = [
            "# Curvana benchmark results",
            "",
            f"Generated by `make bench` on {self.info['started']}, commit {commit}"
            + (" with local changes" if dirty else "") + ".",
            f"Machine: {os.cpu_count()} cores (nproc {os.sysconf('SC_NPROCESSORS_ONLN')}), "
            f"load average {self.info['load']}.",
            f"Display: Xvfb {SCREEN}, SDL video driver {self.info.get('driver')}, window "
            f"{self.info.get('window')}, window framebuffer {self.info.get('framebuffer')}.",
            "",
            "| Measure | Case | Result | Goal | Met |",
            "|---|---|---|---|---|",
        ]
        for r in self.rows:
            lines.append("| " + " | ".join(str(c) for c in r) + " |")
        if self.notes:
            lines += ["", "Notes:", ""] + [f"- {n}" for n in self.notes]
        lines.append("")
        with open(self.args.out, "w") as f:
            f.write("\n".join(lines))
        print()
        print("\n".join(lines))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build-bench")
    p.add_argument("--out", default="bench/results.md")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--quick", action="store_true", help="one run of each, for a quick look")
    args = p.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    Bench(args).run()


if __name__ == "__main__":
    main()
