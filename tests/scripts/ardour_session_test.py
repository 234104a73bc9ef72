#!/usr/bin/python3
"""scripts/ardour-session.sh in Ardour 7, headless.

usage: ardour_session_test.py render CHANNELS PRESET | unknown-preset
env:   ORVANE_SOURCE (the clone), ORVANE_LV2_PATH (folder holding Orvane.lv2), ORVANE_RENDER
       (orvane-render), ORVANE_TEST_TMP (a private folder for this test's files)

render: the script's output equals orvane-render's for the state the session saved, in
ardour7-export's 1024-frame blocks with no tail; that state is the preset's, through the 32-bit
port values a host sends. The script itself checks the reopened session (parameters, state,
a second export with the same bits); it must end with success.
unknown-preset: a label no preset has fails with a message naming it, and writes no output."""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'dll', 'lv2'))
from wavio import read_wav, write_wav_f32  # noqa: E402

SOURCE = os.environ['ORVANE_SOURCE']
SCRIPT = os.path.join(SOURCE, 'scripts', 'ardour-session.sh')
FILES = os.path.join(SOURCE, 'scripts', 'ardour', 'session_files.py')
RENDER = os.environ['ORVANE_RENDER']
RATE = 48000
EXPORT_BLOCK = 1024


def fail(message):
    print('FAIL:', message)
    sys.exit(1)


def run(cmd):
    env = dict(os.environ, LV2_PATH=os.environ['ORVANE_LV2_PATH'], TMPDIR=TMP)
    return subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=600)


def make_input(channels):
    """1.5 s of two decaying tones per channel and a little noise, well below full scale."""
    t = np.arange(int(RATE * 1.5)) / RATE
    rng = np.random.default_rng(11)
    tones = [0.12 * np.sin(2 * np.pi * 196 * t) * np.exp(-t) + 0.07 * np.sin(2 * np.pi * 294 * t),
             0.1 * np.sin(2 * np.pi * 131 * t) + 0.06 * np.sin(2 * np.pi * 523 * t) * np.exp(-2 * t)]
    x = np.stack([v + 0.01 * rng.standard_normal(len(t)) for v in tones[:channels]], 1).astype(np.float32)
    path = os.path.join(TMP, f'in{channels}.wav')
    write_wav_f32(path, x, RATE)
    return path, x


def state_values(path):
    return np.frombuffer(open(path, 'rb').read(), dtype='<f8')


def render(channels, preset):
    channels = int(channels)
    inp, x = make_input(channels)
    out = os.path.join(TMP, 'out.wav')
    session = os.path.join(TMP, 'session')
    p = run([SCRIPT, inp, out, '--preset', preset, '--session', session])
    print(p.stdout + p.stderr)
    if p.returncode != 0:
        fail(f'ardour-session.sh exit {p.returncode}')

    saved = os.path.join(TMP, 'saved.state')
    p = run([FILES, 'state', session, 'orvane', saved])
    if p.returncode != 0:
        fail(p.stderr)
    factory = os.path.join(TMP, 'preset.state')
    if run([RENDER, '--preset', preset, '--save-state', factory]).returncode != 0:
        fail('orvane-render --save-state failed')
    # Ports carry 32-bit floats: the session holds the preset's values as the nearest floats
    # (clamped into the range where that float falls outside).
    got, want = state_values(saved), state_values(factory)
    if got.shape != want.shape or not np.allclose(got, want, rtol=2 ** -23, atol=0):
        fail(f'the session saved the state {got}, the preset "{preset}" is {want}')

    ref = os.path.join(TMP, 'ref.wav')
    p = run([RENDER, '--load-state', saved, '--block', str(EXPORT_BLOCK), '--tail', '0', inp, ref])
    if p.returncode != 0:
        fail('orvane-render: ' + p.stderr)
    y, r = read_wav(out)[0], read_wav(ref)[0]
    if np.array_equal(r, x):
        fail('the reference is the input itself: the preset did nothing')
    if y.shape != r.shape:
        fail(f'ardour-session.sh wrote {y.shape}, orvane-render {r.shape}')
    differs = np.nonzero((y.astype(np.float32).view(np.uint32) != r.astype(np.float32).view(np.uint32)).any(1))[0]
    if len(differs):
        fail(f'the export differs from orvane-render from frame {differs[0]} on')
    print(f'Ardour {channels} ch "{preset}": {len(y)} frames equal orvane-render --block {EXPORT_BLOCK}')


def unknown_preset():
    inp, _ = make_input(1)
    out = os.path.join(TMP, 'out.wav')
    p = run([SCRIPT, inp, out, '--preset', 'Under Waterr'])
    if p.returncode == 0 or 'no preset labelled "Under Waterr"' not in p.stderr or os.path.exists(out):
        fail(f'exit {p.returncode}, output {os.path.exists(out)}: {p.stdout}{p.stderr}')
    print('an unknown preset label fails:', p.stderr.strip().splitlines()[0])


if __name__ == '__main__':
    TMP = os.environ.get('ORVANE_TEST_TMP') or tempfile.mkdtemp()
    shutil.rmtree(TMP, ignore_errors=True)
    os.makedirs(TMP)
    {'render': render, 'unknown-preset': unknown_preset}[sys.argv[1]](*sys.argv[2:])
