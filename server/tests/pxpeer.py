"""A classroom-protocol peer that shares no code with the suite: it speaks the
bytes of the wire format with struct and socket only, and drives the real
PlurexProServer program in a temporary working folder."""

import os
import re
import resource
import select
import signal
import socket
import struct
import subprocess
import tempfile
import time

VERSION = 20130723
CMD_MIRROR, CMD_LOGIN, CMD_LIST, CMD_GET, CMD_SAVE, CMD_DELETE, CMD_TIMES = 11, 18, 20, 21, 22, 24, 25
USER, PASSWORD = "visitator", "80716"


def welcome(code, version=VERSION):
    return struct.pack("<cI", code, version)


def header(command, size, state=0):
    return struct.pack("<IIi", command, size, state)


def message(command, body=b""):
    return header(command, len(body)) + body


def pack(name, data):
    text = name.encode("utf-16-be")
    return struct.pack(">I", len(text)) + text + struct.pack(">I", len(data)) + data


def unpack(record):
    (n,) = struct.unpack_from(">I", record, 0)
    name = record[4:4 + n].decode("utf-16-be")
    (m,) = struct.unpack_from(">I", record, 4 + n)
    return name, record[8 + n:8 + n + m]


def login_body(user=USER, password=PASSWORD):
    return ('<!DOCTYPE PxServer>\n<login username="%s" password="%s"/>\n' % (user, password)).encode()


def names_body(names):
    items = "".join(' <project name="%s"/>\n' % n for n in names)
    return ("<!DOCTYPE PxServer>\n<projectlist>\n%s</projectlist>\n" % items).encode()


class Server:
    """PlurexProServer on 127.0.0.1 with a port picked by the system."""

    def __init__(self, program, *extra, files=None, nofile=None):
        """files: {name: bytes} placed in "Projects/" before the start;
        nofile: the program's limit of open descriptors, one number for
        both the soft and the hard limit or a pair (soft, hard)."""
        self.dir = tempfile.TemporaryDirectory(prefix="pxserver.")
        self.projects = os.path.join(self.dir.name, "Projects")
        if files:
            os.mkdir(self.projects)
            for name, data in files.items():
                with open(os.path.join(self.projects, name), "wb") as f:
                    f.write(data)
        self.log = open(os.path.join(self.dir.name, "server.log"), "wb")
        limits = nofile if isinstance(nofile, tuple) else (nofile, nofile)
        limit = (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, limits)) if nofile else None
        self.proc = subprocess.Popen([os.path.abspath(program), "--port", "0", "--listen", "127.0.0.1", *extra],
                                     cwd=self.dir.name, stdout=subprocess.PIPE, stderr=self.log,
                                     preexec_fn=limit)
        ready, _, _ = select.select([self.proc.stdout], [], [], 15)
        line = self.proc.stdout.readline().decode() if ready else ""
        found = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if not found:
            self.proc.kill()
            raise RuntimeError("server did not start: %r" % line)
        self.port = int(found.group(1))

    def rss_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def cpu_seconds(self):
        """User and system time the program has used so far."""
        with open("/proc/%d/stat" % self.proc.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def sanitized(self):
        """True when the program runs under AddressSanitizer, whose quarantine
        makes resident memory meaningless as a bound."""
        with open("/proc/%d/maps" % self.proc.pid) as maps:
            return "libasan" in maps.read()

    def alive(self):
        return self.proc.poll() is None

    def stop(self):
        """SIGTERM, then the exit code (0 for a clean stop)."""
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        self.proc.stdout.close()
        self.log.close()
        return code

    def log_text(self):
        if not self.log.closed:
            self.log.flush()
        with open(self.log.name, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def cleanup(self):
        self.dir.cleanup()


class Closed(Exception):
    pass


class Peer:
    def __init__(self, port, timeout=5.0):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def close(self):
        self.sock.close()

    def send(self, data):
        self.sock.sendall(data)

    def send_slowly(self, data, pause=0.005):
        for i in range(len(data)):
            self.sock.sendall(data[i:i + 1])
            time.sleep(pause)

    def recv_exact(self, n):
        chunks = []
        while n > 0:
            try:
                chunk = self.sock.recv(min(n, 1 << 20))
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                raise Closed()
            chunks.append(chunk)
            n -= len(chunk)
        return b"".join(chunks)

    def read_welcome(self):
        code, version = struct.unpack("<cI", self.recv_exact(5))
        return code, version

    def read_reply(self):
        command, size, state = struct.unpack("<IIi", self.recv_exact(12))
        return command, state, self.recv_exact(size) if size else b""

    def request(self, command, body=b""):
        self.send(message(command, body))
        return self.read_reply()

    def handshake(self):
        self.send(welcome(b"U"))
        return self.read_welcome()

    def login(self, user=USER, password=PASSWORD):
        assert self.handshake() == (b"X", VERSION)
        return self.request(CMD_LOGIN, login_body(user, password))

    def is_closed(self, wait=3.0):
        """True when the server ends the connection within wait seconds."""
        deadline = time.time() + wait
        while time.time() < deadline:
            ready, _, _ = select.select([self.sock], [], [], deadline - time.time())
            if not ready:
                return False
            try:
                if not self.sock.recv(65536):
                    return True
            except (ConnectionResetError, socket.timeout):
                return True
        return False

    def stays_open(self, wait=0.5):
        ready, _, _ = select.select([self.sock], [], [], wait)
        return not ready
