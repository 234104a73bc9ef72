"""A private Xvfb for a test: a display number the server picks itself (-displayfd), no TCP, no
reset when the last client goes, its log in the test's folder."""
import os, subprocess


def start_xvfb(folder, screen='1024x768'):
    """(server, display) of a private Xvfb with a 24-bit screen of the given size; RuntimeError
    when it does not start."""
    read, write = os.pipe()
    log = open(os.path.join(folder, 'xvfb.log'), 'w')
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-nolisten', 'tcp', '-noreset', '-screen', '0',
                               screen + 'x24'], pass_fds=(write,), stdout=log, stderr=log)
    os.close(write)
    number = b''
    while not number.endswith(b'\n'):
        chunk = os.read(read, 16)
        if not chunk:
            os.close(read)
            server.wait()
            raise RuntimeError('Xvfb did not start (see %s)' % log.name)
        number += chunk
    os.close(read)
    return server, ':' + number.decode().strip()


def stop_xvfb(server):
    server.terminate()
    server.wait()
