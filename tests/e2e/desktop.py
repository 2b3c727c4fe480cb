#!/usr/bin/env python3
"""The real window as a desktop application under Xvfb (uses e2e.py's bench).

Modes:
  entry SCRIPT       WM_CLASS is the installed desktop entry's StartupWMClass and its name; the window
                     carries its icon at several sizes and the launcher's start-up id
  bare-full SCRIPT   no window manager: F11 makes the window the screen's size, the picture
                     whole in it; F11 again puts the window back; after the usable screen shrinks
                     (its work area) F11 twice leaves the window whole inside it, never cropped
  picture SCRIPT     the pictures folder cannot be written: F12 saves the pair in the home folder,
                     the note over the window (never in the files) says so, and with --fala a
                     private speech-dispatcher is told the same
  speech SCRIPT      --fala, the speech service stopped, killed and started again while the
                     window runs: keys answered at once, the program alive, speech back
  margin-click SCRIPT  a left click in the black margins leaves the finished plot
  screen-one SCRIPT  DISPLAY=:N.1 on a two-screen server: the window opens on screen 1

Every process started is ended on every exit; every wait has a deadline.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import e2e
from e2e import Failure, log


def xprop(bench, window, name):
    return bench.x("xprop", "-id", window, name).decode(errors="replace").strip()


def entry_values(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("[") and values:
                break  # the main group only
            key, sep, value = line.strip().partition("=")
            if sep:
                values[key] = value
    return values


def until(what, test, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(0.05)


def mode_entry(args, workdir, outdir):
    # The entry as installed: the build installed into a staging folder. As the one component
    # every file is in, so that the install's manifest goes to a file of its own and the
    # install test's (install_manifest.txt), perhaps being read at the same time, stays as it is.
    stage = os.path.join(workdir, "stage")
    done = subprocess.run(["cmake", "--install", args.build, "--prefix", "/usr",
                           "--component", "Unspecified"],
                          env=dict(os.environ, DESTDIR=stage), capture_output=True, timeout=60)
    if done.returncode != 0:
        raise Failure("cmake --install failed: " + done.stderr.decode(errors="replace"))
    args.entry = os.path.join(stage, "usr/share/applications/org.curvana.curvana.desktop")
    values = entry_values(args.entry)
    app_id = os.path.basename(args.entry)[:-len(".desktop")]
    if values.get("StartupWMClass") != app_id:
        raise Failure(f"{args.entry}: StartupWMClass is {values.get('StartupWMClass')!r}, "
                      f"not the entry's name {app_id!r}")
    if values.get("StartupNotify") != "true":
        raise Failure(f"{args.entry}: no StartupNotify=true")
    watcher = None
    try:
        with e2e.Bench(args, workdir) as bench:
            bench.start_xvfb()
            # The start-up notification's end is a message to the root window: xev watches for it.
            messages = os.path.join(workdir, "root-messages.log")
            with open(messages, "wb") as out:
                watcher = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "property"],
                                           env=bench.env, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT, start_new_session=True)
            # Watching once it reports a change of the root window's properties: the work area set
            # to the whole screen, as it is without a panel.
            screen_w, screen_h = args.screen.split("x")

            def watching():
                bench.x(args.workarea_tool, "0", "0", screen_w, screen_h)
                return os.path.getsize(messages) > 0 or watcher.poll() is not None
            until("xev to watch the root window", watching)
            bench.env["DESKTOP_STARTUP_ID"] = "curvana-test_TIME123"
            bench.start_program()

            def ended():
                with open(messages, encoding="utf-8", errors="replace") as f:
                    return "_NET_STARTUP_INFO_BEGIN" in f.read()
            until("the start-up notification told complete", ended)
            log("the start-up notification was told complete (_NET_STARTUP_INFO_BEGIN to the root)")
            wm_class = xprop(bench, bench.window, "WM_CLASS")
            if wm_class != f'WM_CLASS(STRING) = "{app_id}", "{app_id}"':
                raise Failure(f"the window's {wm_class}, the entry is {app_id}")
            log(wm_class)
            startup = xprop(bench, bench.window, "_NET_STARTUP_ID")
            if '"curvana-test_TIME123"' not in startup:
                raise Failure(f"the window's {startup}")
            icons = bench.x("xprop", "-id", bench.window, "-notype", "32c", "_NET_WM_ICON").decode()
            numbers = [int(n) for n in icons.split("=", 1)[1].replace(",", " ").split()]
            sizes, at = [], 0
            while at + 2 <= len(numbers):
                w, h = numbers[at], numbers[at + 1]
                sizes.append((w, h))
                at += 2 + w * h
            if at != len(numbers) or len(sizes) < 4 or (16, 16) not in sizes or (48, 48) not in sizes:
                raise Failure(f"_NET_WM_ICON holds {sizes}")
            log(f"_NET_WM_ICON sizes: {sizes}")
            e2e.wait_for_screen(bench, e2e.read_ppm(e2e.render(args, args.script, workdir)[0][0]),
                                stall_s=3, limit_s=30, what="first screen", outdir=outdir)
    finally:
        e2e.stop_process(watcher)


def mode_bare_full(args, workdir, outdir):
    screens, _ = e2e.render(args, args.script, workdir)
    expected = e2e.read_ppm(screens[0])
    screen_w, screen_h = (int(n) for n in args.screen.split("x"))
    with e2e.Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.start_program()
        if subprocess.run([args.window_tool, "0", "wm"], env=bench.env).returncode == 0:
            raise Failure("a window manager runs")

        def check(what):
            e2e.wait_for_screen(bench, expected, stall_s=3, limit_s=30, what=what, outdir=outdir)

        first = bench.where()[0]
        log(f"first window: {first}")
        check("first window")
        bench.send("key", ["F11"])
        until("full screen", lambda: bench.where()[0] == (0, 0, screen_w, screen_h))
        check("full screen")
        bench.send("key", ["F11"])
        until("F11 again", lambda: bench.where()[0] == first)
        check("F11 again")
        # The screen's usable part shrinks while in full screen (a projector mirrored).
        bench.send("key", ["F11"])
        until("full screen again", lambda: bench.where()[0] == (0, 0, screen_w, screen_h))
        small_w, small_h = (int(n) for n in args.shrink.split("x"))
        bench.x(args.workarea_tool, "0", "0", str(small_w), str(small_h))
        bench.send("key", ["F11"])
        geometry = until("F11 on the smaller screen",
                         lambda: (lambda g: g if g != (0, 0, screen_w, screen_h) else None)(
                             bench.where()[0]))
        x, y, w, h = geometry
        if x < 0 or y < 0 or x + w > small_w or y + h > small_h:
            raise Failure(f"after full screen the window is at {geometry}, off the "
                          f"{small_w}x{small_h} usable screen")
        log(f"after full screen on the smaller screen: {geometry}")
        check("on the smaller screen")


def start_speech_service(workdir, run_as):
    """A speech-dispatcher of the test's own whose output module logs what it is told; started
    again on the same socket when called again."""
    conf = os.path.join(workdir, "speech", "conf")
    os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
    log_path = os.path.join(workdir, "speech", "said.log")
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write(f'AddModule "log" "sd_generic" "{conf}/modules/log.conf"\n'
                'DefaultModule log\nAudioOutputMethod "libao"\n')
    with open(os.path.join(conf, "modules", "log.conf"), "w") as f:
        f.write("GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + log_path + "\"\n")
        for lang in ("pt", "pt-br", "en", "c"):
            f.write(f'GenericLanguage "{lang}" "{lang}" "utf-8"\n'
                    f'AddVoice "{lang}" "MALE1" "{lang}"\n')
    with open(os.path.join(workdir, "speech", ".libao"), "w") as f:
        f.write("default_driver=null\n")
    socket = os.path.join(workdir, "speech", "sock")
    home = os.path.join(workdir, "speech")
    if os.path.exists(socket):
        os.remove(socket)  # left by a service that was killed
    for root, dirs, files in os.walk(home):
        for name in dirs + files:
            os.chmod(os.path.join(root, name), 0o777)
    os.chmod(home, 0o777)
    service = subprocess.Popen(
        run_as + ["speech-dispatcher", "-s", "-l", "1", "-L", home, "-C", conf, "-c",
                  "unix_socket", "-S", socket, "-t", "120"],
        env=dict(os.environ, HOME=home), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    until("speech-dispatcher's socket", lambda: os.path.exists(socket))
    return service, socket, log_path


def mode_picture(args, workdir, outdir):
    screens, _ = e2e.render(args, args.script, workdir)
    expected = e2e.read_ppm(screens[0])
    # As root every folder can be written: the program and its speech service run as nobody.
    run_as = []
    if os.geteuid() == 0:
        run_as = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
        os.chmod(workdir, 0o777)
    service = None
    try:
        service, socket, said = start_speech_service(workdir, run_as)

        class Bench(e2e.Bench):
            def launch(self):
                self.program_log = open(os.path.join(self.workdir, "curvana.log"), "wb")
                self.program = subprocess.Popen(
                    run_as + [self.args.curvana, "--fala"], env=self.env, cwd=self.workdir,
                    stdin=subprocess.DEVNULL, stdout=self.program_log, stderr=subprocess.STDOUT,
                    start_new_session=True)

        with Bench(args, workdir) as bench:
            bench.start_xvfb()
            home = bench.env["HOME"]
            pictures = bench.env["XDG_PICTURES_DIR"]
            # xdg-user-dir reads the folder from user-dirs.dirs.
            os.makedirs(bench.env["XDG_CONFIG_HOME"], exist_ok=True)
            with open(os.path.join(bench.env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
                f.write(f'XDG_PICTURES_DIR="{pictures}"\n')
            os.chmod(pictures, 0o555)
            os.chmod(home, 0o777)
            bench.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
            bench.start_program()
            e2e.wait_for_screen(bench, expected, stall_s=3, limit_s=30, what="first screen",
                                outdir=outdir)
            bench.send("key", ["F12"])
            names = until("the pair in the home folder", lambda: (lambda n: n if len(n) == 2
                          else None)(sorted(f for f in os.listdir(home) if f.endswith(".png"))))
            if os.listdir(pictures):
                raise Failure(f"the unwritable folder holds {os.listdir(pictures)}")
            print_name, exact_name = names
            width, height, exact = e2e.read_palette_png(os.path.join(home, exact_name))
            if (width, height) != (e2e.WIDTH, e2e.HEIGHT) or exact != expected:
                e2e.write_png(os.path.join(outdir, "saved.png"), exact, width, height)
                raise Failure(f"{exact_name} is not the screen without the note")
            log(f"F12: {exact_name} and {print_name} in the home folder, equal to the render")
            # The note is over the window, and goes after a few seconds.
            shot = bench.capture()
            if shot == e2e.quantise(expected, bench.geometry[3]):
                raise Failure("no note over the picture after F12")
            e2e.write_png(os.path.join(outdir, "note.png"), shot)
            e2e.wait_for_screen(bench, expected, stall_s=8, limit_s=15, what="note gone",
                                outdir=outdir)

            def heard():
                try:
                    with open(said, encoding="utf-8") as f:
                        text = f.read()
                except OSError:
                    return None
                return text if "pasta pessoal" in text else None
            text = until("the note said", heard, seconds=15)
            if "Sem permissão na pasta Imagens; imagem guardada na pasta pessoal." not in text:
                raise Failure(f"speech was told {text!r}")
            log(f"said: {text.strip().splitlines()[-1]!r}")
    finally:
        e2e.stop_process(service)


def mode_speech(args, workdir, outdir):
    """--fala with the speech service stopped (SIGSTOP), killed and started again while the
    window runs: every key is answered on the window at once, the program never ends (no
    SIGPIPE), and speech comes back on the new service."""
    script = os.path.join(workdir, "menu.keys")
    moves = ["Editar", "Apagar", "Anterior", "Proximo", "Limpar", "Graficos"]
    with open(script, "w") as f:
        f.write("key Right\n" * len(moves))
    screens, _ = e2e.render(args, script, workdir)
    service = None
    try:
        service, socket, said = start_speech_service(workdir, [])

        def heard(text):
            def check():
                try:
                    with open(said, encoding="utf-8") as f:
                        return text in f.read()
                except OSError:
                    return False
            return check

        args.option = ["--fala"]
        with e2e.Bench(args, workdir) as bench:
            bench.start_xvfb()
            bench.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
            bench.start_program()

            def move(line, what):
                bench.send("key", ["Right"])
                e2e.wait_for_screen(bench, e2e.read_ppm(screens[line]), stall_s=3, limit_s=10,
                                    what=what, outdir=outdir)

            move(1, "Editar with speech")
            until("Editar said", heard("Editar."))
            service.send_signal(signal.SIGSTOP)
            move(2, "Apagar with the service stopped")
            move(3, "Anterior with the service stopped")
            # Killed as a crash kills it, its output module with it.
            os.killpg(service.pid, signal.SIGKILL)
            service.wait(10)
            move(4, "Proximo with no service")
            os.remove(said)
            service, socket, said = start_speech_service(workdir, [])
            move(5, "Limpar with the service started again")
            # Reconnected at a later announcement, after the back-off: the last move is said,
            # or the next one.
            bench.send("key", ["Right"])
            e2e.wait_for_screen(bench, e2e.read_ppm(screens[6]), stall_s=3, limit_s=10,
                                what="Graficos", outdir=outdir)
            until("speech back", lambda: heard("Limpar.")() or heard("Gráficos.")(), 15)
            bench.check_running()
            with open(said, encoding="utf-8") as f:
                log(f"the new service was told: {f.read().split()!r}")
    finally:
        e2e.stop_process(service)


def mode_margin_click(args, workdir, outdir):
    """A window wider than 4:3 shows black margins beside the picture: a left click there on the
    finished plot goes back to the main screen, as a click on the picture does."""
    script = os.path.join(workdir, "plot.keys")
    lines = ["key Return", "type 50x-20=0", "key Return", "key Left Left Return", "wait-plot",
             "key Escape"]
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    screens, _ = e2e.render(args, script, workdir)
    with e2e.Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.start_program()
        bench.x("xdotool", "windowsize", bench.window, "1000", "600")
        until("the window 1000x600", lambda: bench.where()[0][2:] == (1000, 600))
        e2e.wait_for_screen(bench, e2e.read_ppm(screens[0]), stall_s=3, limit_s=10,
                            what="main screen in the wide window", outdir=outdir)
        if bench.geometry[:2] != (1000, 600):
            raise Failure(f"the picture is placed in {bench.geometry}")
        for line in lines[:4]:
            kind, _, arg = line.partition(" ")
            bench.send(kind, arg.split() if kind == "key" else arg)
        e2e.wait_for_screen(bench, e2e.read_ppm(screens[5]), stall_s=10, limit_s=60,
                            what="finished plot", outdir=outdir)
        # The left margin is 100 pixels wide: a click 20 pixels in from the window's edge.
        bench.x("xdotool", "mousemove", "--window", bench.window, "20", "300", "click", "1")
        e2e.wait_for_screen(bench, e2e.read_ppm(screens[6]), stall_s=3, limit_s=10,
                            what="main screen after a click in the margin", outdir=outdir)


def mode_screen_one(args, workdir, outdir):
    class Bench(e2e.Bench):
        def start_xvfb(self):
            # Two screens: the second one named in DISPLAY.
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                 "-screen", "1", "800x600x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True)
            os.close(write_end)
            number = b""
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline:
                    raise Failure("Xvfb did not start")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure("Xvfb ended at start-up")
                number += chunk
            os.close(read_end)
            self.env = dict(os.environ, DISPLAY=":" + number.decode().strip() + ".1",
                            HOME=self.workdir)
            for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY"):
                self.env.pop(name, None)

    with Bench(args, workdir) as bench:
        bench.start_xvfb()
        bench.launch()
        window = bench.find_window(["search", "--screen", "1", "--onlyvisible",
                                    "--name", "^Curvana$"])
        # xdotool ends with status 1 both when it finds nothing and when X gave it an error; only
        # a search that printed no error has looked at screen 0.
        zero = subprocess.run(["xdotool", "search", "--screen", "0", "--name", "^Curvana$"],
                              env=bench.env, capture_output=True, timeout=20)
        if zero.stderr.strip() or zero.returncode not in (0, 1):
            raise Failure(f"the search of screen 0 failed: {zero.stderr.decode().strip()}")
        if zero.stdout.split():
            raise Failure("a window on screen 0 too")
        log(f"window {window} on screen 1 of DISPLAY {bench.env['DISPLAY']}")


class Options(argparse.Namespace):
    """The command line; an option of e2e.py's that the bench reads and this one lacks is off."""

    def __getattr__(self, name):
        if name.startswith("__"):
            raise AttributeError(name)
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--curvana", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--window-tool", required=True)
    parser.add_argument("--workarea-tool")
    parser.add_argument("--build", help="entry: the build folder, installed to find its entry")
    parser.add_argument("--out", required=True)
    parser.add_argument("--screen", default="1600x1200")
    parser.add_argument("--shrink", default="1024x768", help="bare-full: the smaller work area")
    parser.add_argument("--depth", type=int, default=24)
    parser.add_argument("--key-delay", type=int, default=8)
    parser.add_argument("mode", choices=["entry", "bare-full", "picture", "speech", "margin-click",
                                         "screen-one"])
    parser.add_argument("script")
    args = Options(**vars(parser.parse_args()))
    args.option = []
    for tool in ("Xvfb", "xdotool", "xwd", "xprop") + (
            ("speech-dispatcher", "xdg-user-dir") if args.mode in ("picture", "speech") else ()):
        if not shutil.which(tool):
            log(f"{tool} is missing (scripts/install-deps test installs it)")
            return 1
    args.entry = None
    for name in ("curvana", "render", "window_tool", "workarea_tool", "script", "build"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)

    def terminated(signum, frame):
        raise e2e.Interrupted(f"ended by signal {signum} (CTest's timeout?)")

    # A SIGTERM ends the test like a failure: the bench stops what it started, the scratch
    # directory goes.
    signal.signal(signal.SIGTERM, terminated)
    with tempfile.TemporaryDirectory(prefix="curvana-desktop-") as workdir:
        try:
            {"entry": mode_entry, "bare-full": mode_bare_full, "picture": mode_picture,
             "speech": mode_speech, "margin-click": mode_margin_click,
             "screen-one": mode_screen_one}[args.mode](args, workdir,
                                                                            args.out)
        except Failure as failure:
            log(f"FAILED: {failure}")
            for name in ("curvana.log", "xvfb.log"):
                path = os.path.join(workdir, name)
                if os.path.exists(path) and os.path.getsize(path):
                    shutil.copy(path, args.out)
            return 1
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
