#!/usr/bin/python3
"""orvane-editor --window on a private Xvfb display, driven with xdotool as a user would.

The window shows exactly what --snapshot draws (zoom 1 and 2); a knob drag and a corner-handle
drag tell the host exactly what the same gestures tell it in the window-less editor (--events);
closing the window ends the program.

Environment: ORVANE_EDITOR (the tool), ORVANE_TEST_TMP (a scratch folder of this test).
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from xvfb import start_xvfb, stop_xvfb  # noqa: E402

EDITOR = os.environ["ORVANE_EDITOR"]
TMP = os.environ["ORVANE_TEST_TMP"]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def host_log(text):
    """The host calls from the first gesture on; a resize by its pixel size (the session that logs
    them knows the zoom of its window-less editor only)."""
    calls = []
    for line in text.splitlines():
        words = line.split()
        if words[:1] == ["begin"] or (calls and words[:1] in (["set"], ["end"])):
            calls.append(line)
        elif calls and words[:1] == ["resize"]:
            calls.append(" ".join(words[:3]))
    return calls


def open_window(env, *args):
    tool = subprocess.Popen([EDITOR, "--window", "--log-host", *args], env=env, stdout=subprocess.PIPE, text=True)
    wid = xdotool(env, "search", "--sync", "--name", "^Orvane$").split()[0]
    time.sleep(0.3)  # a few ticks: the first frame is drawn and copied
    return tool, wid


def close_window(env, tool, wid):
    xdotool(env, "windowclose", wid)
    out, _ = tool.communicate(timeout=20)
    if tool.returncode != 0:
        fail("orvane-editor --window ended with %d" % tool.returncode)
    return out


def same_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, os.path.join(TMP, "diff.png")],
                            capture_output=True, text=True)
    return result.stderr.strip() == "0"


def main():
    shutil.rmtree(TMP, ignore_errors=True)
    os.makedirs(TMP)
    try:
        server, display = start_xvfb(TMP, "1600x900")
    except RuntimeError as e:
        fail(str(e))
    env = dict(os.environ, DISPLAY=display, HOME=TMP, TMPDIR=TMP)
    try:
        # What the window shows, at zoom 1 and 2.
        for zoom in ("1", "2"):
            tool, wid = open_window(env, "--preset", "Low Glow", "--zoom", zoom)
            shot = os.path.join(TMP, "window-%s.png" % zoom)
            subprocess.run(["import", "-window", wid, shot], env=env, check=True)
            snap = os.path.join(TMP, "snapshot-%s.png" % zoom)
            subprocess.run([EDITOR, "--preset", "Low Glow", "--zoom", zoom, "--snapshot", snap], check=True)
            close_window(env, tool, wid)
            if not same_pixels(shot, snap):
                fail("the window at zoom %s differs from --snapshot (see %s)" % (zoom, TMP))

        # Gestures: the "fx level" knob 30 units up, then the corner handle out to zoom 1.25.
        tool, wid = open_window(env)
        for x, y, tx, ty in ((314, 200, 314, 170), (640, 240, 800, 300)):
            xdotool(env, "mousemove", "--sync", str(x), str(y), "mousedown", "1")
            time.sleep(0.1)
            xdotool(env, "mousemove", str(tx), str(ty))
            time.sleep(0.1)
            xdotool(env, "mouseup", "1")
            time.sleep(0.1)
        geometry = xdotool(env, "getwindowgeometry", wid)
        window = host_log(close_window(env, tool, wid))
        script = "down 314 200\ndrag 314 170\nup 314 170\ndown 640 240\ndrag 800 300\nup 640 240\n"
        headless = subprocess.run([EDITOR, "--log-host", "--events", "-"], input=script, capture_output=True,
                                  text=True, check=True).stdout
        if window != host_log(headless):
            fail("the window told the host\n%s\nthe window-less editor\n%s" % ("\n".join(window), headless))
        if "Geometry: 812x312" not in geometry:
            fail("after the corner drag the window is not 812 x 312:\n" + geometry)
    finally:
        stop_xvfb(server)
    print("ok")


main()
