#!/usr/bin/python3
"""Orvane's LV2 UI zoomed in jalv.gtk3 (private Xvfb display, private JACK server).

A user zooms the editor in a host by dragging its corner handle (the UI opens at zoom 1 in every
host: each opening makes a new editor, and the host keeps no editor size for it). Two xdotool
drags, each one pointer move from press to release: 1 -> 1.25 (one zoom step) and 1.25 -> 2.
After each, the editor's window has the size orvane-editor reports to its host for the same drag,
and jalv's top-level window has grown by exactly as much (the UI asked for it through ui:resize).
At zoom 2, with the pointer gone from the window, a capture of the editor equals, pixel for pixel,
orvane-editor --snapshot after the same two drags (the running plug-in hears silence,
orvane-editor plays silence). It differs from orvane-editor --snapshot --zoom 2 (an editor opened
at zoom 2) where it should: after a zoom change the digit, glow and bar images keep the scale the
layout loaded them at, so they show enlarged from their zoom-1 pictures.

Environment: ORVANE_LV2_PATH (the folder holding Orvane.lv2), ORVANE_EDITOR, ORVANE_TEST_TMP.
"""
import os, re, subprocess, time
import numpy as np
from jalv_ui import RATE, Failure, capture, differing_pixels, host_window, jalv_session, run, window_size
from wavio import write_wav_f32

TMP = os.environ['ORVANE_TEST_TMP']
EDITOR = os.environ['ORVANE_EDITOR']
LV2_PATH = os.environ['ORVANE_LV2_PATH']
# Each drag, one pointer move from press to release: the zoom it starts at, the press in window
# pixels (inside the corner handle) and the release point (scaled from the press by the wanted
# zoom's ratio: the handle zooms by the smaller of the pointer's x and y ratios).
DRAGS = [(1.0, (645, 245), (806, 306)),
         (1.25, (805, 305), (1288, 488))]


def drag_events(zoom, press, release):
    """The drag as orvane-editor's events, which are in editor units: window pixels over the zoom
    (with one move, the zoom the drag starts at)."""
    unit = lambda p: f'{p[0] / zoom:g} {p[1] / zoom:g}'
    return f'down {unit(press)}\ndrag {unit(release)}\nup {unit(release)}\n'


def editor_resize(zoom, press, release):
    """The editor's final size for the drag as orvane-editor reports it to its host (width, height
    in pixels, zoom)."""
    events = drag_events(zoom, press, release)
    log = subprocess.run([EDITOR, '--zoom', f'{zoom:g}', '--log-host', '--events', '-'], input=events,
                         capture_output=True, text=True, check=True).stdout
    sizes = re.findall(r'^resize (\d+) (\d+) (\S+)$', log, re.M)
    if not sizes:
        raise Failure(f'orvane-editor reported no resize for the drag {press} -> {release} at zoom {zoom}')
    w, h, z = sizes[-1]
    return int(w), int(h), float(z)


def main():
    # Room for the editor at zoom 2 (1300 x 500) wherever jalv puts its window.
    with jalv_session(TMP, LV2_PATH, '1920x1080') as session:
        env = session.env
        wid, x, y = session.window
        host = host_window(env)
        xdo = lambda *a: subprocess.run(['xdotool', *a], env=env, check=True)

        for zoom, press, release in DRAGS:
            editor_before, host_before = window_size(env, wid), window_size(env, host)
            w, h, want_zoom = editor_resize(zoom, press, release)
            xdo('mousemove', '--sync', str(x + press[0]), str(y + press[1]), 'mousedown', '1')
            time.sleep(0.1)
            xdo('mousemove', str(x + release[0]), str(y + release[1]))
            time.sleep(0.1)
            xdo('mouseup', '1')
            time.sleep(0.5)  # the host's resize and the editor's repaint, from its idle calls
            editor_after, host_after = window_size(env, wid), window_size(env, host)
            if editor_after != (w, h):
                raise Failure(f'zoom {zoom:g} -> {want_zoom:g}: the editor window is {editor_after}, '
                              f'orvane-editor makes it {(w, h)}')
            grown = (host_after[0] - host_before[0], host_after[1] - host_before[1])
            step = (editor_after[0] - editor_before[0], editor_after[1] - editor_before[1])
            if grown != step:
                raise Failure(f'zoom {zoom:g} -> {want_zoom:g}: jalv\'s window grew by {grown}, the editor by {step}')
            print(f'zoom {zoom:g} -> {want_zoom:g}: the editor {editor_before} -> {editor_after}, '
                  f'jalv\'s window {host_before} -> {host_after}')

        # The pointer leaves the window (no hovered control), then the editor at zoom 2 is compared.
        xdo('mousemove', '--sync', '1919', '1079')
        time.sleep(0.5)
        shot, snap = os.path.join(TMP, 'jalv-zoom2.png'), os.path.join(TMP, 'snapshot-dragged.png')
        capture(env, wid, shot)
        silence = os.path.join(TMP, 'silence.wav')
        write_wav_f32(silence, np.zeros((RATE, 1), np.float32), RATE)
        events = ''.join(drag_events(*d) for d in DRAGS) + 'leave\ntick\n'
        subprocess.run([EDITOR, '--audio', silence, '--at', '0.5', '--events', '-', '--snapshot', snap],
                       input=events, text=True, check=True)
        differ = differing_pixels(shot, snap, os.path.join(TMP, 'diff.png'))
        if differ != '0':
            raise Failure(f'at zoom 2 the UI in jalv differs from orvane-editor --snapshot after the same drags in '
                          f'{differ} pixels (see {TMP})')
        opened = os.path.join(TMP, 'snapshot-zoom2.png')
        subprocess.run([EDITOR, '--audio', silence, '--at', '0.5', '--zoom', '2', '--snapshot', opened], check=True)
        print(f'at zoom 2 the UI in jalv.gtk3 equals orvane-editor --snapshot after the same drags; it differs from '
              f'--snapshot --zoom 2 in {differing_pixels(shot, opened, os.path.join(TMP, "diff-opened.png"))} pixels '
              '(the digit, glow and bar images keep their zoom-1 scale)')


run(main)
