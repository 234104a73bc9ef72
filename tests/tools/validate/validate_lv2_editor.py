#!/usr/bin/python3
"""orvane-validate's editor category on the LV2 bundle's X11 UI: skipped with "no display" when
there is none, and run (open, ticks, a host resize, close, repeated under automation) on a
private Xvfb display, where it must pass.

Usage: validate_lv2_editor.py ORVANE_VALIDATE BUNDLE LEVEL; ORVANE_TEST_TMP is a scratch folder."""
import os, shutil, subprocess, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
from xvfb import start_xvfb, stop_xvfb

VALIDATE, BUNDLE, LEVEL = sys.argv[1:4]
TMP = os.environ['ORVANE_TEST_TMP']


def validate(env):
    run = subprocess.run([VALIDATE, '--lv2', BUNDLE, '--level', LEVEL, '--category', 'editor'], env=env,
                         capture_output=True, text=True)
    print(run.stdout + run.stderr, end='')
    return run.returncode, [l for l in run.stdout.splitlines() if ' editor: ' in l]


def main():
    shutil.rmtree(TMP, ignore_errors=True)
    os.makedirs(TMP)
    bare = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
    code, lines = validate(bare)
    if code != 0 or lines != ['skip editor: all cases -- no display']:
        return f'without a display: exit {code}, editor lines {lines}'
    xvfb, display = start_xvfb(TMP)
    try:
        code, lines = validate(dict(bare, DISPLAY=display))
    finally:
        stop_xvfb(xvfb)
    if code != 0 or not lines or not all(l.startswith('ok ') for l in lines):
        return f'on {display}: exit {code}, editor lines {lines}'
    return None


failure = main()
if failure:
    print('FAIL:', failure)
    sys.exit(1)
print('ok')
