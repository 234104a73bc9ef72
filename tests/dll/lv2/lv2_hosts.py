#!/usr/bin/python3
"""Orvane.lv2 in Debian's LV2 hosts: validation, discovery and renders compared with orvane-render.

usage: lv2_hosts.py validate|describe|render HOST CHANNELS PRESET|jalv CHANNELS
env:   ORVANE_LV2_PATH (folder holding Orvane.lv2), ORVANE_RENDER (orvane-render),
       ORVANE_TEST_TMP (a private folder for this test's files)
Every host gets the same input and the port values of a factory preset (as 32-bit port
values); its output must equal orvane-render's, with the same values, the host's block
partition and no tail, sample for sample."""
import os, re, shutil, subprocess, sys, tempfile, time
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wavio import read_wav, write_wav_f32

LV2_PATH = os.environ['ORVANE_LV2_PATH']
RENDER = os.environ['ORVANE_RENDER']
BUNDLE = os.path.join(LV2_PATH, 'Orvane.lv2')
URIS = {1: 'urn:quenmark-audio:orvane:mono', 2: 'urn:quenmark-audio:orvane:stereo'}
RATE = 48000
# The parameter table: name, minimum, maximum, unit URI (or None).
UNITS = 'http://lv2plug.in/ns/extensions/units#'
PARAMS = [('fx level', 0, 1, None), ('resonators', 1, 4, None), ('filter type', 0, 1, None),
          ('resonance', 0, 1, None), ('threshold', -60, 0, UNITS + 'db'), ('attack', 0, 1, None),
          ('release', 0, 1, None), ('low freq', 95.2, 3227.9, UNITS + 'hz'),
          ('high freq', 95.2, 3227.9, UNITS + 'hz'), ('CPU killer', 0, 1, None), ('limit', 0, 1, None)]
PRESETS = ['Default', 'Drum Break', 'Drum Stutter', 'Gritty Chords Velocity', 'Hairy Popsicle', 'Low Glow',
           'Noise Ghosts', 'One Note Samba', 'Piano in the Cave', 'Porta Lead Delicacy', 'Put Me on Delay',
           'Piano in the Cave', 'Rock Organ Throbber', 'Snare Variator', 'Strings Decor', 'Talking Bass',
           'Under Water']


def fail(msg):
    print('FAIL:', msg)
    sys.exit(1)


def run(cmd, lv2_path=None, **kw):
    env = dict(os.environ, LV2_PATH=lv2_path or LV2_PATH, HOME=TMP, TMPDIR=TMP)
    p = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=300, **kw)
    return p


def symbol(name):
    return re.sub(r'[^a-z0-9]+', '_', name.lower()).strip('_')


def validate():
    files = ['manifest.ttl', 'Orvane.ttl', 'presets.ttl']
    p = run(['lv2_validate'] + files, cwd=BUNDLE)
    if 'Found 0 errors' not in p.stdout + p.stderr or 'warning' in (p.stdout + p.stderr).lower():
        fail('lv2_validate:\n' + p.stdout + p.stderr)
    for f in files:
        path = os.path.join(BUNDLE, f)
        p = run(['sordi', path, 'file://' + path])
        if p.returncode != 0 or p.stderr.strip():
            fail(f'sordi {f}: {p.stderr}')
    print('lv2_validate: 0 errors, sordi: clean')


def triples(path):
    """(subject, predicate, object) from sordi's N-Triples (objects keep their quotes)."""
    p = run(['sordi', path, 'file://' + path])
    out = []
    for line in p.stdout.splitlines():
        m = re.match(r'(\S+) (\S+) (.*) \.$', line)
        if m:
            out.append(m.groups())
    return out


def describe():
    p = run(['lv2ls'])
    if sorted(p.stdout.split()) != sorted(URIS.values()):
        fail('lv2ls lists ' + p.stdout)
    # Units are not printed by lv2info: read them from the description itself.
    t = triples(os.path.join(BUNDLE, 'Orvane.ttl'))
    unit_of = {}
    by_node = {}
    for s, pr, o in t:
        by_node.setdefault(s, {}).setdefault(pr, []).append(o)
    for node, props in by_node.items():
        sym = props.get('<http://lv2plug.in/ns/lv2core#symbol>')
        if sym:
            unit_of[sym[0].strip('"')] = [u.strip('<>') for u in props.get('<' + UNITS + 'unit>', [])]
    for channels, uri in URIS.items():
        info = run(['lv2info', uri]).stdout
        ports = re.split(r'\n\tPort \d+:\n', info)[1:]
        controls = [q for q in ports if 'ControlPort' in q]
        audio_in = [q for q in ports if 'AudioPort' in q and 'InputPort' in q]
        audio_out = [q for q in ports if 'AudioPort' in q and 'OutputPort' in q]
        if len(controls) != 12 or len(audio_in) != channels or len(audio_out) != channels:
            fail(f'{uri}: {len(controls)} control, {len(audio_in)}/{len(audio_out)} audio ports')
        for q, (name, lo, hi, unit) in zip(controls, PARAMS):
            got = dict(re.findall(r'\t\t(Symbol|Name|Minimum|Maximum):\s+(.*)', q))
            if got['Name'] != name or got['Symbol'] != symbol(name):
                fail(f'{uri}: port {got} is not "{name}"')
            if not (np.float32(float(got['Minimum'])) == np.float32(lo) and
                    np.float32(float(got['Maximum'])) == np.float32(hi)):
                fail(f'{uri}: "{name}" ranges {got["Minimum"]}..{got["Maximum"]}, not {lo}..{hi}')
            if unit_of.get(symbol(name), []) != ([unit] if unit else []):
                fail(f'{uri}: "{name}" has units {unit_of.get(symbol(name))}, not {unit}')
        if 'lv2core#enabled' not in controls[11] or 'Default:     1.0' not in controls[11]:
            fail(f'{uri}: the 12th control port is not the enabled switch, on by default')
        presets = re.search(r'\tPresets: \n((?:\t +.*\n)*)', info)
        names = sorted(x.strip() for x in presets.group(1).splitlines()) if presets else []
        if names != sorted(PRESETS):
            fail(f'{uri}: presets {names}')
    print('lv2ls: both plug-ins; lv2info: 12 control ports, names, ranges, units, 17 presets')


def preset_values(preset):
    """The preset's parameter values, as the 32-bit port values a host sends."""
    p = run([RENDER, '--preset', preset, '--print-params'])
    if p.returncode != 0:
        fail(p.stderr)
    values = [float(line.split('\t')[2]) for line in p.stdout.splitlines()]
    return [float(np.float32(v)) for v in values]


def make_input(channels):
    t = np.arange(int(RATE * 1.2)) / RATE
    rng = np.random.default_rng(7)
    voices = [0.12 * np.sin(2 * np.pi * 220 * t) * np.exp(-t * 1.5) + 0.08 * np.sin(2 * np.pi * 330 * t),
              0.1 * np.sin(2 * np.pi * 147 * t) + 0.06 * np.sin(2 * np.pi * 440 * t)]
    x = np.stack([v + 0.01 * rng.standard_normal(len(t)) for v in voices[:channels]], 1).astype(np.float32)
    path = os.path.join(TMP, f'in{channels}.wav')
    write_wav_f32(path, x, RATE)
    return path, x


def bundle_without_events():
    """A copy of the bundle whose description leaves out the optional atom ports (the host's
    transport in, the editor's feedback out): lv2proc refuses every plug-in with a port type other
    than audio and control, optional or not. The binary is the same; it runs with those ports
    unconnected."""
    folder = os.path.join(TMP, 'lv2-no-events')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(BUNDLE, os.path.join(folder, 'Orvane.lv2'))
    path = os.path.join(folder, 'Orvane.lv2', 'Orvane.ttl')
    text = open(path).read()
    stripped = re.sub(r' , \[\n    a lv2:(?:In|Out)putPort , atom:AtomPort ;\n(?:    .*\n)*?  \]', '', text)
    if stripped.count('atom:AtomPort') or text.count('atom:AtomPort') != 2 * len(URIS):
        fail('the atom ports of Orvane.ttl are not where lv2_hosts.py expects them')
    open(path, 'w').write(stripped)
    return folder


def host_render(host, channels, values, inp, out):
    uri = URIS[channels]
    syms = [symbol(n) for n, *_ in PARAMS]
    texts = ['%.9g' % v for v in values]
    if host == 'lv2apply':
        cmd = ['lv2apply', '-i', inp, '-o', out]
        for s, v in zip(syms, texts):
            cmd += ['-c', s, v]
        return 1, run(cmd + [uri])
    if host == 'lv2proc':
        cmd = ['lv2proc', '-i', inp, '-o', out]
        for s, v in zip(syms, texts):
            cmd += ['-c', f'{s}:{v}']
        return 512, run(cmd + [uri], lv2_path=bundle_without_events())
    if host == 'ecasound':
        # Every control input in port order, the enabled switch last.
        ctl = ','.join(texts + ['1'])
        fmt = f'-f:f32_le,{channels},{RATE}'
        return 1024, run(['ecasound', '-q', fmt, '-i', inp, fmt, '-o', out, f'-elv2:{uri},{ctl}'])
    fail('unknown host ' + host)


def reference(inp, values, block):
    """orvane-render's output for the input with these parameter values, blocks and no tail."""
    ref = os.path.join(TMP, 'ref.wav')
    cmd = [RENDER, '--block', str(block), '--tail', '0']
    for (name, *_), v in zip(PARAMS, values):
        cmd += ['--set', f'{name}={v!r}']
    p = run(cmd + [inp, ref])
    if p.returncode != 0:
        fail('orvane-render: ' + p.stderr)
    return read_wav(ref)[0]


def first_difference(y, r):
    """Frame of the first sample whose bits differ (None when all equal)."""
    diff = np.nonzero(y.astype(np.float32).view(np.uint32) != r.astype(np.float32).view(np.uint32))
    return int(diff[0][0]) if len(diff[0]) else None


def jalv(channels):
    """Orvane in jalv on a private JACK server (dummy driver, 48 kHz, period 256). Each take starts
    the transport: jalv sends time:Position with speed 1 and Orvane starts afresh at that period, so
    a take equals orvane-render of the same input at block 256, however long jalv ran before it. A
    `set` between the takes must reach the effect: the second take equals orvane-render with the
    new value."""
    from jack_session import JackServer, Takes, wait_for_ports
    channels, period = int(channels), 256
    values = preset_values('Drum Break')
    inp, x = make_input(channels)
    second = list(values)
    second[3] = 0.25  # resonance
    sym = [symbol(n) for n, *_ in PARAMS]
    suffix = [''] if channels == 1 else ['_l', '_r']
    server = JackServer(TMP, RATE, period)
    host = takes = None
    try:
        cmd = ['stdbuf', '-oL', 'jalv', '-x', '-n', 'orvane']
        for s, v in zip(sym, values):
            cmd += ['-c', f'{s}={v:.9g}']
        log = open(os.path.join(TMP, 'jalv.log'), 'w')
        host = subprocess.Popen(cmd + [URIS[channels]], stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT,
                                text=True, env=dict(server.env, LV2_PATH=LV2_PATH))
        ins = [f'orvane:in{s}' for s in suffix]
        outs = [f'orvane:out{s}' for s in suffix]
        if not wait_for_ports(server, ins + outs):
            fail('jalv did not register its ports:\n' + open(log.name).read())
        takes = Takes(ins, outs)
        time.sleep(0.3)  # the plug-in runs on silence before the first take
        for n, settings in enumerate((values, second)):
            if n:
                host.stdin.write(f'set {sym[3]} {settings[3]:.9g}\n')
                host.stdin.flush()
                time.sleep(0.3)
            y, seconds = takes.take(x, timeout=60)
            r = reference(inp, settings, period)
            if seconds < 0.9 * len(x) / RATE:
                fail(f'take {n + 1} ran faster than real time: {seconds:.2f} s for {len(x) / RATE:.2f} s')
            at = first_difference(y, r)
            if at is not None:
                fail(f'take {n + 1}: differs from orvane-render from frame {at} on ({len(x)} frames)')
            print(f'jalv {channels} ch take {n + 1} (resonance {settings[3]:.9g}): {len(x)} frames in '
                  f'{seconds:.2f} s equal orvane-render --block {period}')
        if first_difference(reference(inp, values, period), reference(inp, second, period)) is None:
            fail('the changed resonance renders the same: the second take shows nothing')
    finally:
        if takes:
            takes.close()
        if host:
            host.stdin.close()  # jalv closes its client when its input ends
            try:
                host.wait(timeout=10)
            except subprocess.TimeoutExpired:
                host.terminate()
                host.wait()
        server.stop()


def render(host, channels, preset):
    channels = int(channels)
    values = preset_values(preset)
    inp, x = make_input(channels)
    out = os.path.join(TMP, 'host.wav')
    block, p = host_render(host, channels, values, inp, out)
    if p.returncode != 0 or not os.path.exists(out):
        fail(f'{host} exit {p.returncode}: {p.stdout}{p.stderr}')
    r = reference(inp, values, block)
    y, _, _ = read_wav(out)
    if np.abs(r).max() >= 1.0:
        fail('the reference reaches full scale: a clipping host would differ')  # keep the input quiet
    if np.array_equal(r, x):
        fail('the reference is the input itself: the preset did nothing')
    if y.shape[0] < r.shape[0] or y.shape[1] != r.shape[1]:
        fail(f'{host} wrote {y.shape}, orvane-render {r.shape}')
    at = first_difference(y[:r.shape[0]], r)
    if at is not None:
        fail(f'{host}: samples differ from frame {at} on')
    print(f'{host} {channels} ch "{preset}" (block {block}): {r.shape[0]} frames equal orvane-render')


if __name__ == '__main__':
    TMP = os.environ.get('ORVANE_TEST_TMP') or tempfile.mkdtemp()
    shutil.rmtree(TMP, ignore_errors=True)
    os.makedirs(TMP)
    what = sys.argv[1]
    {'validate': validate, 'describe': describe, 'render': render, 'jalv': jalv}[what](*sys.argv[2:])
