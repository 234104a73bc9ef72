#!/usr/bin/python3
"""The file work of scripts/ardour-session.sh around an Ardour 7 session.

usage: session_files.py info WAV
           prints "CHANNELS RATE FRAMES"
       session_files.py place SESSION_DIR SNAPSHOT TRACK WAV
           places WAV as a region at the start of TRACK by editing the session file (Ardour 7.3's
           Lua interface has no file import outside its GUI editor). The file goes to
           interchange/<session folder>/audiofiles/, one mono file per channel as Ardour's own
           import makes them; it must have the session's rate. The region has no fades (Ardour's
           default fades would change its first and last frames) and the session range is made
           to end no earlier than the file.
       session_files.py state SESSION_DIR SNAPSHOT CHUNK
           prints the plug-in's saved port values ("PORT symbol=value") and writes the state
           chunk it saved to the file CHUNK
       session_files.py deliver EXPORT CHANNELS FRAMES OUT
           checks that Ardour's stereo export holds FRAMES frames (for a mono track: the same
           samples on both sides) and writes OUT with CHANNELS channels, as 32-bit float WAV
Failures print one line starting "session_files:" and exit with 1."""
import base64
import os
import re
import struct
import sys
import time
import xml.etree.ElementTree as ET

SUPERCLOCK_RATE = 282240000  # Ardour 7's superclock ticks per second: positions and lengths
STATE_KEY = 'urn:quenmark-audio:orvane:state'
FLOAT_TAG = 3


def fail(message):
    print('session_files: ' + message, file=sys.stderr)
    sys.exit(1)


def read_chunks(path):
    """-> (format chunk bytes, data chunk bytes) of a RIFF WAVE file."""
    try:
        data = open(path, 'rb').read()
    except OSError as e:
        fail(f'cannot read {path}: {e.strerror}')
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        fail(f'{path} is not a WAV file')
    fmt = body = None
    pos = 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        if cid == b'fmt ':
            fmt = data[pos + 8:pos + 8 + size]
        elif cid == b'data':
            body = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    if fmt is None or body is None or len(fmt) < 16:
        fail(f'{path} has no format or data chunk')
    return fmt, body


def wav_format(fmt):
    """-> (tag, channels, rate, bytes per frame, bits) of a format chunk; extensible resolved."""
    tag, channels, rate, _, align, bits = struct.unpack('<HHIIHH', fmt[:16])
    if tag == 0xFFFE and len(fmt) >= 26:
        tag = struct.unpack('<H', fmt[24:26])[0]
    if channels == 0 or align == 0:
        fail('a WAV file without channels')
    return tag, channels, rate, align, bits


def write_wav(path, fmt, body):
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(body)) + b'WAVE')
        f.write(b'fmt ' + struct.pack('<I', len(fmt)) + fmt)
        f.write(b'data' + struct.pack('<I', len(body)) + body)


def channel_of(fmt, body, channel):
    """Channel `channel` of the interleaved frames, and a mono format chunk of the same sample format."""
    tag, channels, rate, align, bits = wav_format(fmt)
    width = align // channels
    mono = b''.join(body[i + channel * width:i + (channel + 1) * width] for i in range(0, len(body), align))
    raw_tag = struct.unpack('<H', fmt[:2])[0]
    return struct.pack('<HHIIHH', raw_tag, 1, rate, rate * width, width, bits) + fmt[16:], mono


def info(wav):
    fmt, body = read_chunks(wav)
    _, channels, rate, align, _ = wav_format(fmt)
    print(channels, rate, len(body) // align)


def place(session_dir, snapshot, track, wav):
    """Places WAV as a region at the start of TRACK: see the module's description."""
    session_file = os.path.join(session_dir, snapshot + '.ardour')
    tree = ET.parse(session_file)
    root = tree.getroot()
    fmt, body = read_chunks(wav)
    _, channels, rate, align, _ = wav_format(fmt)
    if rate != int(root.get('sample-rate')):
        fail(f'{wav} is at {rate} Hz, the session at {root.get("sample-rate")} Hz')
    frames = len(body) // align
    # The audio folder is named after the session folder, whatever the snapshot is called.
    interchange = os.path.join(session_dir, 'interchange')
    folders = [d for d in os.listdir(interchange) if os.path.isdir(os.path.join(interchange, d, 'audiofiles'))]
    if len(folders) != 1:
        fail(f'expected one folder in {interchange}, found {folders}')
    audio_dir = os.path.join(interchange, folders[0], 'audiofiles')
    stem = os.path.splitext(os.path.basename(wav))[0]
    names = [f'{stem}%{"LR"[c] if channels == 2 else c + 1}.wav' if channels > 1 else f'{stem}.wav'
             for c in range(channels)]
    for c, name in enumerate(names):
        write_wav(os.path.join(audio_dir, name), *channel_of(fmt, body, c))

    next_id = int(root.get('id-counter')) + 1

    def new_id():
        nonlocal next_id
        next_id += 1
        return str(next_id - 1)

    length = frames * SUPERCLOCK_RATE // rate
    route = next((r for r in root.find('Routes') if r.get('name') == track), None)
    if route is None:
        fail(f'no track named {track!r}')
    playlist = next(p for p in root.find('Playlists') if p.get('id') == route.get('audio-playlist'))
    source_ids = []
    for name in names:
        source_ids.append(new_id())
        ET.SubElement(root.find('Sources'), 'Source', {
            'name': name, 'type': 'audio', 'flags': '', 'id': source_ids[-1], 'natural-position': 'a0',
            'captured-for': '', 'channel': '0', 'origin': '', 'gain': '1'})

    def region(name, whole_file):
        attributes = {
            'name': name, 'muted': '0', 'opaque': '1', 'locked': '0', 'video-locked': '0',
            'automatic': str(int(whole_file)), 'whole-file': str(int(whole_file)), 'import': '0',
            'external': '0', 'sync-marked': '0', 'left-of-split': '0', 'right-of-split': '0', 'hidden': '0',
            'position-locked': '0', 'valid-transients': '0', 'start': 'a0', 'length': f'a{length}@a0',
            'sync-position': 'a0', 'ancestral-start': 'a0', 'ancestral-length': 'a0@a0', 'stretch': '1',
            'shift': '1', 'layering-index': '0', 'tags': '', 'contents': '0', 'envelope-active': '0',
            'default-fade-in': '0', 'default-fade-out': '0', 'fade-in-active': '0', 'fade-out-active': '0',
            'scale-amplitude': '1', 'id': new_id(), 'type': 'audio', 'first-edit': 'nothing',
            'channels': str(channels)}
        for c, source in enumerate(source_ids):
            attributes[f'source-{c}'] = source
            attributes[f'master-source-{c}'] = source
        return attributes

    ET.SubElement(root.find('Regions'), 'Region', region(stem, True))
    ET.SubElement(playlist, 'Region', region(stem + '.1', False))
    locations = root.find('Locations')
    session_range = next((l for l in locations if 'IsSessionRange' in l.get('flags', '')), None)
    if session_range is None:
        ET.SubElement(locations, 'Location', {
            'id': new_id(), 'name': 'session', 'start': 'a0', 'end': f'a{length}', 'flags': 'IsSessionRange',
            'locked': '0', 'timestamp': str(int(time.time())), 'cue': '0'})
    else:
        session_range.set('end', f'a{max(int(session_range.get("end")[1:]), length)}')
    root.set('id-counter', str(next_id))
    tree.write(session_file, encoding='UTF-8', xml_declaration=True)
    print(f'placed {os.path.basename(wav)} ({channels} ch, {frames} frames) on track {track!r}')


def state(session_dir, snapshot, chunk_path):
    root = ET.parse(os.path.join(session_dir, snapshot + '.ardour')).getroot()
    found = [p for p in root.iter('Processor') if p.get('type') == 'lv2']
    if len(found) != 1:
        fail(f'{len(found)} LV2 plug-ins in the session, not one')
    lv2 = found[0].find('lv2')
    for port in lv2.findall('Port'):
        print(f'PORT {port.get("symbol")}={port.get("value")}')
    turtle = os.path.join(session_dir, 'plugins', found[0].get('id'), lv2.get('state-dir', ''), 'state.ttl')
    try:
        text = open(turtle).read()
    except OSError:
        fail(f'the plug-in saved no state ({turtle} is missing)')
    match = re.search(r'<' + re.escape(STATE_KEY) + r'>\s*"""([A-Za-z0-9+/=\s]*)"""\^\^xsd:base64Binary', text)
    if not match:
        fail(f'no {STATE_KEY} in {turtle}')
    with open(chunk_path, 'wb') as f:
        f.write(base64.b64decode(''.join(match.group(1).split())))


def deliver(export, channels, frames, out):
    channels, frames = int(channels), int(frames)
    fmt, body = read_chunks(export)
    tag, export_channels, _, align, bits = wav_format(fmt)
    if tag != FLOAT_TAG or bits != 32 or export_channels != 2:
        fail(f'{export} is not a stereo 32-bit float WAV')
    if len(body) // align != frames:
        fail(f'{export} holds {len(body) // align} frames, the session {frames}')
    if channels == 2:
        write_wav(out, fmt, body)
        return
    mono_fmt, left = channel_of(fmt, body, 0)
    if channel_of(fmt, body, 1)[1] != left:
        fail(f'{export}: the mono track reached the two sides of the master bus differently')
    write_wav(out, mono_fmt, left)


if __name__ == '__main__':
    actions = {'info': (info, 1), 'place': (place, 4), 'state': (state, 3), 'deliver': (deliver, 4)}
    if len(sys.argv) < 2 or sys.argv[1] not in actions or len(sys.argv) - 2 != actions[sys.argv[1]][1]:
        sys.exit(__doc__)
    actions[sys.argv[1]][0](*sys.argv[2:])
