"""jalv.gtk3 with Orvane's UI on a private Xvfb display: the server, the windows, captures.

Every process gets the test's folder: Xvfb picks a free display itself (-displayfd) and logs
there; captures and differences are written there."""
import contextlib, os, re, shutil, subprocess, sys, time
from jack_session import JackServer, wait_for_ports

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'support'))
from xvfb import start_xvfb, stop_xvfb

URI = 'urn:quenmark-audio:orvane:mono'
RATE = 48000


class Failure(Exception):
    pass


def window_tree(env):
    return subprocess.run(['xwininfo', '-root', '-tree'], env=env, capture_output=True, text=True).stdout


def ui_window(env, size=(650, 250), seconds=20):
    """The editor's own window inside jalv's: (id, x, y) of the deepest unnamed window of that size."""
    pattern = r'^\s*(0x[0-9a-f]+) \(has no name\): \(\)\s+%dx%d\+\S+\s+\+(\d+)\+(\d+)' % size
    end = time.time() + seconds
    while time.time() < end:
        found = list(re.finditer(pattern, window_tree(env), re.M))
        if found:
            m = found[-1]
            return m.group(1), int(m.group(2)), int(m.group(3))
        time.sleep(0.2)
    raise Failure(f'no {size[0]} x {size[1]} editor window appeared in jalv.gtk3')


def host_window(env):
    """jalv.gtk3's top-level window holding the plug-in's UI (a direct child of the root, named
    after the plug-in)."""
    m = re.search(r'^     (0x[0-9a-f]+) "Orvane": \("jalv.gtk3"', window_tree(env), re.M)
    if not m:
        raise Failure('jalv.gtk3 shows no window named "Orvane"')
    return m.group(1)


def window_size(env, wid):
    """(width, height) of a window as the X server has it now."""
    info = subprocess.run(['xwininfo', '-id', wid], env=env, capture_output=True, text=True, check=True).stdout
    return (int(re.search(r'Width: (\d+)', info).group(1)), int(re.search(r'Height: (\d+)', info).group(1)))


def capture(env, wid, path):
    subprocess.run(['import', '-window', wid, path], env=env, check=True)


def differing_pixels(a, b, diff):
    """The number of pixels that differ between two pictures (ImageMagick's AE), as text; the
    difference picture goes to diff."""
    result = subprocess.run(['compare', '-metric', 'AE', a, b, diff], capture_output=True, text=True)
    return result.stderr.strip()


class Jalv:
    """jalv.gtk3 running the mono plug-in with its UI (it reads no commands: its output goes to
    jalv.log in the folder)."""

    def __init__(self, env, folder):
        self.log = open(os.path.join(folder, 'jalv.log'), 'w')
        self.proc = subprocess.Popen(['jalv.gtk3', '-n', 'orvane', URI], stdin=subprocess.PIPE,
                                     stdout=self.log, stderr=subprocess.STDOUT, env=env)

    def close(self):
        """Closing its input ends jalv (it closes the UI first)."""
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.terminate()
            self.proc.wait()
        self.log.close()


class Session:
    """What a test sees of a running session: the environment of its display and JACK server,
    the server, and the editor's window inside jalv's (id, x, y)."""

    def __init__(self, env, server, window):
        self.env, self.server, self.window = env, server, window


@contextlib.contextmanager
def jalv_session(folder, lv2_path, screen='1024x768'):
    """A fresh folder, Xvfb, a JACK server (dummy driver, 256-frame periods) and jalv.gtk3 with the
    UI open and its ports registered; all stopped on leaving, clients before the server."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    try:
        xvfb, display = start_xvfb(folder, screen)
    except RuntimeError as error:
        raise Failure(str(error))
    server = jalv = None
    try:
        server = JackServer(folder, RATE, 256)
        env = dict(server.env, DISPLAY=display, LV2_PATH=lv2_path, NO_AT_BRIDGE='1')
        jalv = Jalv(env, folder)
        window = ui_window(env)
        if not wait_for_ports(server, ['orvane:in', 'orvane:out']):
            raise Failure('jalv did not register its ports')
        time.sleep(0.5)  # the host's first port events reach the editor, which draws them
        yield Session(env, server, window)
    finally:
        if jalv:
            jalv.close()
        if server:
            server.stop()
        stop_xvfb(xvfb)


def run(main):
    """Runs a test's main: 'ok' when it returns, 'FAIL: why' and exit code 1 on a Failure."""
    try:
        main()
    except Failure as failure:
        print('FAIL:', failure)
        sys.exit(1)
    print('ok')
