#!/usr/bin/python3
"""Orvane's LV2 UI in jalv.gtk3 on a private Xvfb display and a private JACK server (dummy driver).

The UI opens inside jalv's window; a capture of its window equals orvane-editor --snapshot of the
same state (pixel-exact: the running plug-in hears silence, orvane-editor plays silence); an
xdotool drag on the "fx level" knob sets the port to the value the
window-less editor computes for the same drag (jalv.gtk3 reads no commands, so the value is shown
by a take through the plug-in that equals orvane-render with that value, bit for bit); a tone
played through the running plug-in lights the keyboard where orvane-editor lights it.

Environment: ORVANE_LV2_PATH (the folder holding Orvane.lv2), ORVANE_EDITOR, ORVANE_RENDER,
ORVANE_TEST_TMP.
"""
import os, subprocess, threading, time
import numpy as np
from jalv_ui import RATE, Failure, capture, differing_pixels, jalv_session, run
from wavio import write_wav_f32

TMP = os.environ['ORVANE_TEST_TMP']
EDITOR = os.environ['ORVANE_EDITOR']
LV2_PATH = os.environ['ORVANE_LV2_PATH']


def fail(message):
    raise Failure(message)


def lit_columns(idle, lit):
    """Columns of the keyboard (y 45 to 105) where two pictures differ."""
    def pixels(path):
        out = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
        return np.frombuffer(out, np.uint8).reshape(250, 650, 3).astype(int)
    d = np.abs(pixels(idle) - pixels(lit))[45:105].sum(axis=(0, 2))
    return set(np.nonzero(d > 30)[0].tolist())


def main():
    from jack_session import Takes
    takes = None
    with jalv_session(TMP, LV2_PATH) as session:
        try:
            env = session.env
            wid, x, y = session.window

            # What the UI shows at the default state, with the running plug-in hearing silence (its
            # feedback lights the "idle" light), as orvane-editor shows it with silence playing.
            shot, snap = os.path.join(TMP, 'jalv-ui.png'), os.path.join(TMP, 'snapshot.png')
            capture(env, wid, shot)
            silence = os.path.join(TMP, 'silence.wav')
            write_wav_f32(silence, np.zeros((RATE, 1), np.float32), RATE)
            subprocess.run([EDITOR, '--audio', silence, '--at', '0.5', '--snapshot', snap], check=True)
            differ = differing_pixels(shot, snap, os.path.join(TMP, 'diff.png'))
            if differ != '0':
                fail(f'the UI in jalv differs from orvane-editor --snapshot in {differ} pixels (see {TMP})')
            print('the UI in jalv.gtk3 equals orvane-editor --snapshot (0 pixels differ)')

            # A tone through the running plug-in lights the keyboard where orvane-editor lights it.
            t = np.arange(int(1.5 * RATE)) / RATE
            tone = (0.5 * np.sin(2 * np.pi * 440.0 * t)).astype(np.float32)
            takes = Takes(['orvane:in'], ['orvane:out'])
            lit = os.path.join(TMP, 'jalv-lit.png')
            player = threading.Thread(target=lambda: takes.take(tone[:, None], timeout=30))
            player.start()
            time.sleep(1.0)
            capture(env, wid, lit)
            player.join()
            wav = os.path.join(TMP, 'tone.wav')
            write_wav_f32(wav, tone.reshape(-1, 1), RATE)
            ref = os.path.join(TMP, 'editor-lit.png')
            subprocess.run([EDITOR, '--audio', wav, '--at', '1.0', '--snapshot', ref], check=True)
            got, want = lit_columns(snap, lit), lit_columns(snap, ref)
            if not want or not got or not (got & want):
                fail(f'keyboard: jalv lit columns {sorted(got)[:5]}..., orvane-editor {sorted(want)[:5]}...')
            print(f'a 440 Hz tone lights keyboard columns {min(got)}-{max(got)} in jalv, '
                  f'{min(want)}-{max(want)} in orvane-editor')
            time.sleep(0.5)

            # A drag on "fx level": 30 units up from (314, 200).
            xdo = lambda *a: subprocess.run(['xdotool', *a], env=env, check=True)
            xdo('mousemove', '--sync', str(x + 314), str(y + 200), 'mousedown', '1')
            time.sleep(0.1)
            xdo('mousemove', str(x + 314), str(y + 170))
            time.sleep(0.1)
            xdo('mouseup', '1')
            time.sleep(0.3)
            log = subprocess.run([EDITOR, '--log-host', '--events', '-'],
                                 input='down 314 200\ndrag 314 170\nup 314 170\n',
                                 capture_output=True, text=True, check=True).stdout
            sets = [float(l.split()[2]) for l in log.splitlines() if l.startswith('set 0 ')]
            if not sets:
                fail('orvane-editor reported no value for the drag:\n' + log)
            # jalv.gtk3 reads no commands: the port's value shows in the audio instead. A take from a
            # transport start equals orvane-render (block 256) exactly when every port holds the value
            # given to orvane-render: fx level (0 to 1, linear) as the 32-bit port value of its
            # normalised value.
            import lv2_hosts
            lv2_hosts.TMP = TMP
            want = float(np.float32(sets[-1]))
            # (The defaults as 32-bit port values, which the plug-in clamps to the ranges as it applies them.)
            values = [min(max(v, lo), hi)
                      for v, (_, lo, hi, _) in zip(lv2_hosts.preset_values('Default'), lv2_hosts.PARAMS)]
            values[0] = want
            inp, signal = lv2_hosts.make_input(1)
            y, _ = takes.take(signal, timeout=30)
            at = lv2_hosts.first_difference(y, lv2_hosts.reference(inp, values, 256))
            if at is not None:
                fail(f'after the drag, the take differs from orvane-render with fx level {want!r} from frame {at} on')
            print(f'the drag set fx_level to {want!r} in jalv, as orvane-editor computes (a take equals orvane-render)')
        finally:
            if takes:
                takes.close()


run(main)
