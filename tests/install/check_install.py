#!/usr/bin/env python3
"""Checks TIRAVEL 4 as installed and as packaged.

    check_install.py files BUILD VERSION       install into a DESTDIR; every expected file is there
    check_install.py first-start BUILD         the installed program, started from an empty folder,
                                               reaches its start window and makes the user's copy
    check_install.py desktop DESKTOP METAINFO  the menu entry and the AppStream file pass their validators
    check_install.py package BUILD VERSION     cpack -G DEB gives the package with its files and dependencies
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

APP_ID = "example.tiravel.Tiravel4"
PREFIX = "usr"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def install(build, destdir):
    env = dict(os.environ, DESTDIR=destdir)
    result = subprocess.run(["cmake", "--install", build, "--prefix", "/" + PREFIX], env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("cmake --install failed:\n" + result.stdout + result.stderr)
    return os.path.join(destdir, PREFIX)


def files_below(folder):
    found = set()
    for directory, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), folder))
    return found


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG file")
    return struct.unpack(">II", header[16:24])


def expected_files():
    return [
        "bin/tiravel4", "bin/tiravel4-analyze",
        "share/man/man1/tiravel4.1", "share/man/man1/tiravel4-analyze.1",
        "share/applications/%s.desktop" % APP_ID,
        "share/metainfo/%s.metainfo.xml" % APP_ID,
        "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
        "share/icons/hicolor/48x48/apps/%s.png" % APP_ID,
        "share/icons/hicolor/128x128/apps/%s.png" % APP_ID,
        "share/icons/hicolor/256x256/apps/%s.png" % APP_ID,
        "share/tiravel4/div_tiravel/tiravel4.ini",
        "share/tiravel4/div_tiravel/reference/nomenclature.txt",
        "share/tiravel4/div_tiravel/html/index.htm",
        "share/tiravel4/div_tiravel/html_en/index.htm",
        "share/tiravel4/div_tiravel/html_sp/tiravel4_sp.pdf",
        "share/doc/tiravel4/README.md", "share/doc/tiravel4/CHANGELOG.md",
    ]


def check_files(build, version):
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory() as destdir:
        prefix = install(build, destdir)
        installed = files_below(prefix)
        missing = [f for f in expected_files() if f not in installed]
        if missing:
            fail("not installed: " + ", ".join(missing))
        # The whole data folder of the build, generated files included.
        data = os.path.join(build, "data", "div_tiravel")
        for name in files_below(data):
            if os.path.basename(name) != ".keep" and "share/tiravel4/div_tiravel/" + name not in installed:
                fail("data file not installed: " + name)
        for folder in ("mes patients", "my patients", "mis pacientes", "piano", "video", "mediatheque",
                       "database", "stats"):
            if not os.path.isdir(os.path.join(prefix, "share/tiravel4/div_tiravel", folder)):
                fail("data sub-folder not installed: " + folder)
        # The demonstration database and its copy for the statistics.
        for folder in ("database", "stats"):
            below = [f for f in installed if f.startswith("share/tiravel4/div_tiravel/%s/" % folder)]
            if sum(f.endswith(".wav") for f in below) < 60 or not any(f.endswith("/README.txt") for f in below):
                fail("demonstration database incomplete in " + folder)
        if any(os.path.basename(f) == ".keep" for f in installed):
            fail("placeholder .keep files installed")
        for size in (48, 128, 256):
            got = png_size(os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)))
            if got != (size, size):
                fail("icon %d is %dx%d" % (size, got[0], got[1]))
        metainfo = open(os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APP_ID), encoding="utf-8").read()
        if 'release version="%s"' % version not in metainfo:
            fail("the AppStream release is not " + version)
        for program, line in (("tiravel4", "TIRAVEL 4 (tiravel4) %s\n" % version),
                              ("tiravel4-analyze", "tiravel4-analyze (TIRAVEL 4) %s\n" % version)):
            out = subprocess.run([os.path.join(prefix, "bin", program), "--version"], capture_output=True, text=True)
            if out.returncode != 0 or out.stdout != line:
                fail("%s --version printed %r" % (program, out.stdout))
    print("installed files: OK")


def check_first_start(build):
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory() as root:
        prefix = install(build, os.path.join(root, "dest"))
        empty = os.path.join(root, "empty")
        xdg = os.path.join(root, "xdg")
        os.makedirs(empty)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_DATA_HOME=xdg, HOME=os.path.join(root, "home"))
        program = subprocess.Popen([os.path.join(prefix, "bin", "tiravel4")], cwd=empty, env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        user = os.path.join(xdg, "tiravel4", "div_tiravel")
        deadline = time.time() + 60
        while not os.path.isfile(os.path.join(user, "tiravel4.ini")) and time.time() < deadline:
            if program.poll() is not None:
                fail("the program ended at start:\n" + program.stdout.read())
            time.sleep(0.2)
        # Give the start window time to come up, then ask the program to end
        # as the system does: it closes the start window, which ends the run.
        time.sleep(3)
        program.send_signal(signal.SIGTERM)
        try:
            out, _ = program.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            fail("the program did not end when asked: no running start window")
        if program.returncode != 0:
            fail("the program ended with %d:\n%s" % (program.returncode, out))
        template = os.path.join(prefix, "share", "tiravel4", "div_tiravel")
        lacking = files_below(template) - files_below(user)
        if lacking:
            fail("the user copy lacks: " + ", ".join(sorted(lacking)))
        if os.listdir(empty):
            fail("the program wrote into the folder it was started from: %s" % os.listdir(empty))
        if "nomenclature" in out or "not found" in out.lower():
            fail("the start reported a missing file:\n" + out)
    print("first start: OK")


def check_desktop(desktop, metainfo):
    result = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
    report = result.stdout + result.stderr
    # Errors that "will be fatal in the future" come with exit code 0.
    if result.returncode != 0 or "error:" in report:
        fail("desktop-file-validate:\n" + report)
    result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
    if result.returncode != 0:
        fail("appstreamcli validate:\n" + result.stdout + result.stderr)
    print("desktop entry and AppStream file: OK")


def check_package(build, version):
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                                 "-B", out], cwd=build, capture_output=True, text=True)
        if result.returncode != 0:
            fail("cpack failed:\n" + result.stdout + result.stderr)
        deb = os.path.join(out, "tiravel4_%s_amd64.deb" % version)
        if not os.path.isfile(deb):
            fail("no %s in %s" % (os.path.basename(deb), os.listdir(out)))
        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
        paths = {line.split()[-1].lstrip(".") for line in listing.splitlines() if line.strip()}
        missing = ["/%s/%s" % (PREFIX, f) for f in expected_files() if "/%s/%s" % (PREFIX, f) not in paths]
        if missing:
            fail("not in the package: " + ", ".join(missing))

        def field(name):
            return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True).stdout.strip()

        if field("Package") != "tiravel4" or field("Version") != version or field("Architecture") != "amd64":
            fail("package fields: %s %s %s" % (field("Package"), field("Version"), field("Architecture")))
        depends = field("Depends")
        for library in ("libqt6widgets6", "libqt6multimedia6", "libcurl4", "libstdc++6", "libc6"):
            if library not in depends:
                fail("Depends lacks %s: %s" % (library, depends))
        print("package %s (%d bytes), Depends: %s: OK" % (os.path.basename(deb), os.path.getsize(deb), depends))


def main(argv):
    if len(argv) >= 3 and argv[1] == "files":
        check_files(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "first-start":
        check_first_start(argv[2])
    elif len(argv) == 4 and argv[1] == "desktop":
        check_desktop(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "package":
        check_package(argv[2], argv[3])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
