#!/usr/bin/env python3
"""Smoke test of the real program.

    check_start.py PROGRAM DATA_FOLDER

Starts PROGRAM (the tiravel4 of the build) on a virtual X server (Xvfb: no
screen, no input), in a fresh folder holding a copy of DATA_FOLDER (the
bundled div_tiravel), and waits until the X server shows its start window,
"Bienvenue dans TIRAVEL 4", mapped and viewable. Then asks it to end as the
system does (SIGTERM, which closes the start window) and checks that it
ends by itself, with exit code 0, having reported nothing on its way.
The offscreen platform of the other tests draws windows that nothing
outside the process can see; Xvfb lets this test see the real one.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

START_TITLE = "Bienvenue dans TIRAVEL 4"  # the bundled settings choose French
# What the program may say on the way: only that the machine has no sound
# server (CI has none; Qt Multimedia says so once). Anything else, a Qt
# warning included, fails the test.
EXPECTED_LINES = {"tiravel4: PulseAudioService: pa_context_connect() failed"}
START_TIMEOUT = 90  # seconds; the sanitizer build starts slowly
END_TIMEOUT = 30


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_x_server():
    """Starts Xvfb on a free display; returns the process and ':N'."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()  # written once the server accepts clients
    if not number:
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number


def window_state(display, title):
    """xwininfo's report of the window with that title, or None."""
    result = subprocess.run(["xwininfo", "-display", display, "-name", title], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, data_folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("Xvfb", "xwininfo"):
        if shutil.which(tool) is None:
            fail(tool + " is not installed (bash scripts/install-deps.sh)")
    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory() as root:
            work = os.path.join(root, "work")
            shutil.copytree(data_folder, os.path.join(work, "div_tiravel"))
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=os.path.join(root, "home"),
                       XDG_DATA_HOME=os.path.join(root, "xdg"), XDG_RUNTIME_DIR=root)
            env.pop("WAYLAND_DISPLAY", None)
            log_path = os.path.join(root, "program.log")
            with open(log_path, "w") as log:
                run = subprocess.Popen([program], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                deadline = time.time() + START_TIMEOUT
                state = None
                while time.time() < deadline:
                    if run.poll() is not None:
                        fail("the program ended before its start window came up (exit %d):\n%s"
                             % (run.returncode, open(log_path).read()))
                    state = window_state(display, START_TITLE)
                    if state is not None and "Map State: IsViewable" in state:
                        break
                    time.sleep(0.2)
                else:
                    fail("no viewable window \"%s\" after %d s; last xwininfo report:\n%s\nprogram output:\n%s"
                         % (START_TITLE, START_TIMEOUT, state, open(log_path).read()))
                print("start window seen: \"%s\"" % START_TITLE)
                run.send_signal(signal.SIGTERM)
                try:
                    run.wait(timeout=END_TIMEOUT)
                except subprocess.TimeoutExpired:
                    fail("the program did not end within %d s of SIGTERM" % END_TIMEOUT)
            finally:
                if run.poll() is None:
                    run.kill()
                    run.wait()
            output = open(log_path).read()
            if run.returncode != 0:
                fail("the program ended with %d:\n%s" % (run.returncode, output))
            unexpected = [line for line in output.splitlines() if line.strip() and line not in EXPECTED_LINES]
            if unexpected:
                fail("the program reported on its way:\n" + "\n".join(unexpected))
            if window_state(display, START_TITLE) is not None:
                fail("the start window is still on the display after the program ended")
    finally:
        server.terminate()
        server.wait()
    print("the program started, showed its start window and ended cleanly: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
