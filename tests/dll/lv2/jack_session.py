"""A private JACK server (dummy driver) and sample-exact takes through its transport.

The server gets its own name (JACK_DEFAULT_SERVER), HOME and TMPDIR inside the test's folder. It
runs synchronously (-S), so every client finishes each period before the next: a take is never cut
by a late client. Clients are stopped before the server; what the server leaves in /dev/shm under
its own name is removed afterwards, nothing else."""
import glob, os, subprocess, threading, time
import numpy as np


class JackServer:
    def __init__(self, folder, rate, period):
        self.folder, self.rate, self.period = folder, rate, period
        self.name = f'orvane_lv2_{os.getpid()}'
        self.env = dict(os.environ, JACK_DEFAULT_SERVER=self.name, HOME=folder, TMPDIR=folder,
                        JACK_NO_AUDIO_RESERVATION='1')
        os.environ.update(JACK_DEFAULT_SERVER=self.name, JACK_NO_AUDIO_RESERVATION='1')
        self.log = open(os.path.join(folder, 'jackd.log'), 'w')
        self.proc = subprocess.Popen(['jackd', '-n', self.name, '-S', '-t', '10000', '-d', 'dummy',
                                      '-r', str(rate), '-p', str(period)],
                                     stdout=self.log, stderr=subprocess.STDOUT, env=self.env)
        for _ in range(100):
            if subprocess.run(['jack_lsp'], env=self.env, capture_output=True).returncode == 0:
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        self.stop()
        raise RuntimeError('jackd did not start: ' + open(self.log.name).read())

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        for leftover in glob.glob(f'/dev/shm/*{self.name}*'):
            try:
                os.remove(leftover)
            except OSError:
                pass


def wait_for_ports(server, names, seconds=10):
    """True once every named port exists."""
    end = time.time() + seconds
    while time.time() < end:
        listed = subprocess.run(['jack_lsp'], env=server.env, capture_output=True, text=True).stdout.split()
        if all(n in listed for n in names):
            return True
        time.sleep(0.1)
    return False


class Takes:
    """Two clients: one plays a signal into ports, the other records ports. Both begin in the period
    in which the transport starts rolling, and the graph runs player -> plug-in -> recorder within
    each period, so frame i recorded is the plug-in's frame i of the take."""

    def __init__(self, to_ports, from_ports):
        import jack
        self.jack = jack
        self.player = jack.Client('orvane_player', no_start_server=True)
        self.recorder = jack.Client('orvane_recorder', no_start_server=True)
        self.outs = [self.player.outports.register(f'out_{i + 1}') for i in range(len(to_ports))]
        self.ins = [self.recorder.inports.register(f'in_{i + 1}') for i in range(len(from_ports))]
        self.signal = None
        self.record = None
        self.played = self.recorded = 0
        self.done = threading.Event()
        self.player.set_process_callback(self._play)
        self.recorder.set_process_callback(self._rec)
        self.player.activate()
        self.recorder.activate()
        for port, dst in zip(self.outs, to_ports):
            self.player.connect(port, dst)
        for port, src in zip(self.ins, from_ports):
            self.recorder.connect(src, port)

    def _rolling(self, client):
        return client.transport_state == self.jack.ROLLING

    def _play(self, frames):
        bufs = [o.get_array() for o in self.outs]
        for b in bufs:
            b[:] = 0
        if self.signal is None or not self._rolling(self.player):
            return
        p = self.played
        blk = self.signal[p:p + frames]
        for c, b in enumerate(bufs):
            b[:len(blk)] = blk[:, c]
        self.played = p + frames

    def _rec(self, frames):
        if self.record is None or not self._rolling(self.recorder) or self.recorded >= len(self.record):
            return
        p = self.recorded
        n = min(frames, len(self.record) - p)
        for c, i in enumerate(self.ins):
            self.record[p:p + n, c] = i.get_array()[:n]
        self.recorded = p + frames
        if self.recorded >= len(self.record):
            self.done.set()

    def take(self, signal, timeout):
        """Plays signal (frames x channels) from a transport start and returns as many frames
        recorded, and the seconds the take lasted."""
        assert not self._rolling(self.player)
        self.played = self.recorded = 0
        self.done.clear()
        self.record = np.zeros((len(signal), len(self.ins)), dtype=np.float32)
        self.signal = np.asarray(signal, dtype=np.float32)
        start = time.time()
        self.player.transport_start()
        ok = self.done.wait(timeout)
        seconds = time.time() - start
        self.player.transport_stop()
        while self._rolling(self.player):
            time.sleep(0.01)
        self.signal = None
        if not ok:
            raise RuntimeError(f'take timed out after {seconds:.1f} s ({self.recorded} frames recorded)')
        return self.record, seconds

    def close(self):
        for client in (self.player, self.recorder):
            client.deactivate()
            client.close()
