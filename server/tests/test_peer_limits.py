"""The server program against faults and abuse from outside: stray files of
unfinished saves, names XML cannot carry, names outside Latin-1, running out of descriptors, a
client that never reads its replies, guessed passwords, strangers that send more than a login and
XML beyond the bounds of a request."""

import os
import resource
import socket
import sys
import threading
import time
import unittest
import xml.etree.ElementTree as ElementTree

from pxpeer import (CMD_DELETE, CMD_GET, CMD_LIST, CMD_LOGIN, CMD_SAVE, CMD_TIMES, PASSWORD, VERSION,
                    Peer, Server, header, login_body, message, names_body, pack, unpack, welcome)

PROGRAM = None
MIB = 1 << 20
# The largest body of a message before login, and of a request after it but a save.
LOGIN_LIMIT = 8 * 1024
REQUEST_LIMIT = 2 * MIB


def listed_names(body):
    """The names of a list reply, read by an independent XML parser."""
    root = ElementTree.fromstring(body)
    assert root.tag == "projectlist"
    assert int(root.get("number")) == len(root)
    return [project.get("name") for project in root]


class Running(unittest.TestCase):
    """A server started per test with its own options, stopped cleanly."""

    def setUp(self):
        self.server = None
        self.peers = []

    def start(self, *options, **kwargs):
        self.server = Server(PROGRAM, "--quiet", *options, **kwargs)

    def tearDown(self):
        for p in self.peers:
            p.close()
        if not self.server:
            return
        code = self.server.stop()
        self.server.cleanup()
        self.assertEqual(code, 0)

    def peer(self, timeout=5.0):
        p = Peer(self.server.port, timeout)
        self.peers.append(p)
        return p

    def logged_in(self):
        p = self.peer()
        self.assertEqual(p.login(), (CMD_LOGIN, 118, b""))
        return p

    def assert_serves(self):
        p = self.logged_in()
        command, state, body = p.request(CMD_LIST)
        self.assertEqual((command, state), (CMD_LIST, 1))
        return listed_names(body)


class StrayFiles(Running):
    def test_unfinished_saves_are_cleared_and_never_served(self):
        stored = os.urandom(200000)
        self.start(files={"big": stored, "big.mtVMxe": stored[:1000], ".pxsave-QwErTy": b"x",
                          "notes.txt": b"by hand"})
        self.assertEqual(sorted(os.listdir(self.server.projects)), ["big", "notes.txt"])
        self.assertEqual(self.assert_serves(), ["big", "notes.txt"])
        p = self.logged_in()
        self.assertEqual(p.request(CMD_DELETE, b"big.mtVMxe"), (CMD_DELETE, -1021, b""))
        self.assertEqual(p.request(CMD_GET, b"big.mtVMxe"), (CMD_GET, -1021, b""))
        # A listed name with a dot names its own file, not the project "notes".
        self.assertEqual(p.request(CMD_SAVE, pack("notes", b"project"))[:2], (CMD_SAVE, 1))
        self.assertEqual(p.request(CMD_DELETE, b"notes.txt"), (CMD_DELETE, 1, b""))
        self.assertEqual(sorted(os.listdir(self.server.projects)), ["big", "notes"])
        command, state, body = p.request(CMD_GET, b"big")
        self.assertEqual((command, state), (CMD_GET, 1))
        self.assertEqual(unpack(body)[1], stored)

    def test_saves_leave_no_temporary_file(self):
        self.start()
        p = self.logged_in()
        for size in (1, 70000, 3000000):
            self.assertEqual(p.request(CMD_SAVE, pack("lesson.pxf", b"s" * size))[:2], (CMD_SAVE, 1))
        self.assertEqual(os.listdir(self.server.projects), ["lesson"])


class Names(Running):
    def test_names_xml_cannot_carry_are_refused(self):
        self.start(files={"hand\x02made": b"x", "kept": b"y"})
        p = self.logged_in()
        for name in ["bad\x01name", "\x1b[2J", "tab\x0bname", "x\ufffe", "\udc00x"]:
            self.assertEqual(p.request(CMD_SAVE, pack_lenient(name, b"data")), (CMD_SAVE, -1021, b""), repr(name))
        self.assertEqual(p.request(CMD_GET, b"bad\x01name"), (CMD_GET, -1021, b""))
        self.assertEqual(p.request(CMD_SAVE, pack("fine name", b"data"))[:2], (CMD_SAVE, 1))
        # Every other client can still read the list.
        self.assertEqual(self.assert_serves(), ["fine name", "kept"])


    def test_names_outside_latin1_travel_as_utf8(self):
        self.start(files={"\u00c4\u00b0": b"latin-1 reading", "\u0130": b"utf-8 reading", "\u00e9": b"e acute"})
        p = self.logged_in()
        names = ["\u0423\u0440\u043e\u043a 1", "Caf\u00e9", "\u8bfe\u7a0b", "\u00e9t\u00e9 \u043b\u0435\u0442\u043e"]
        for name in names:
            self.assertEqual(p.request(CMD_SAVE, pack(name + ".pxf", name.encode()))[:2], (CMD_SAVE, 1), name)
        self.assertEqual(sorted(self.assert_serves()), sorted(names + ["\u00c4\u00b0", "\u0130", "\u00e9"]))
        for name in names:
            body = name.encode("latin-1") if max(map(ord, name)) < 256 else name.encode("utf-8")
            command, state, reply = p.request(CMD_GET, body)
            self.assertEqual((command, state), (CMD_GET, 1), name)
            self.assertEqual(unpack(reply)[1], name.encode(), name)
            self.assertEqual(p.request(CMD_DELETE, body), (CMD_DELETE, 1, b""), name)
            self.assertEqual(p.request(CMD_GET, body), (CMD_GET, -1021, b""), name)
        # Bytes that name a project in Latin-1 keep naming it; the UTF-8
        # reading serves only when no project has the Latin-1 one.
        self.assertEqual(unpack(p.request(CMD_GET, b"\xc4\xb0")[2])[1], b"latin-1 reading")
        self.assertEqual(p.request(CMD_DELETE, b"\xc4\xb0"), (CMD_DELETE, 1, b""))
        self.assertEqual(unpack(p.request(CMD_GET, b"\xc4\xb0")[2])[1], b"utf-8 reading")
        # No client sends a Latin-1 name as UTF-8, nor invalid UTF-8.
        self.assertEqual(p.request(CMD_GET, "\u00e9".encode()), (CMD_GET, -1021, b""))
        self.assertEqual(p.request(CMD_GET, b"\xd0\xa3\xd1"), (CMD_GET, -1021, b""))
        self.assertEqual(sorted(os.listdir(self.server.projects)), ["\u00e9", "\u0130"])

    def test_utf8_names_stay_in_the_projects_folder(self):
        self.start(files={"kept": b"y"})
        outside = os.path.join(self.server.dir.name, "\u0423\u0440\u043e\u043a")
        with open(outside, "wb") as f:
            f.write(b"outside")
        os.mkdir(os.path.join(self.server.projects, "\u043f\u0430\u043f\u043a\u0430"))
        with open(os.path.join(self.server.projects, "\u043f\u0430\u043f\u043a\u0430", "\u0443"), "wb") as f:
            f.write(b"inside a folder")
        p = self.logged_in()
        for name in ["../\u0423\u0440\u043e\u043a", "\u043f\u0430\u043f\u043a\u0430/\u0443", outside,
                     "\u043f\u0430\u043f\u043a\u0430\\\u0443", "\u2024\u2024/\u0423\u0440\u043e\u043a"]:
            self.assertEqual(p.request(CMD_GET, name.encode()), (CMD_GET, -1021, b""), name)
            self.assertEqual(p.request(CMD_DELETE, name.encode()), (CMD_DELETE, -1021, b""), name)
            self.assertEqual(p.request(CMD_SAVE, pack(name, b"new")), (CMD_SAVE, -1021, b""), name)
        # An overlong encoding of "/" is no UTF-8 at all.
        self.assertEqual(p.request(CMD_GET, "\u043f\u0430\u043f\u043a\u0430".encode() + b"\xc0\xaf\xd1\x83"),
                         (CMD_GET, -1021, b""))
        with open(outside, "rb") as f:
            self.assertEqual(f.read(), b"outside")
        self.assertEqual(self.assert_serves(), ["kept"])


def pack_lenient(name, data):
    """pack() for names that hold lone surrogates."""
    text = name.encode("utf-16-be", "surrogatepass")
    return len(text).to_bytes(4, "big") + text + len(data).to_bytes(4, "big") + data


class Descriptors(Running):
    def open_waiting(self, count):
        conns = []
        for _ in range(count):
            conns.append(socket.create_connection(("127.0.0.1", self.server.port), timeout=10))
        return conns

    def handshake_all(self, conns):
        for c in conns:
            c.sendall(welcome(b"U"))
        for c in conns:
            self.assertEqual(c.recv(5), welcome(b"X"))

    def test_out_of_descriptors_pauses_and_resumes(self):
        self.start(nofile=40)
        conns = self.open_waiting(60)
        try:
            before = self.server.cpu_seconds()
            time.sleep(1.0)  # measuring the idle cost, not waiting for an event
            self.assertLess(self.server.cpu_seconds() - before, 0.3)
            # Connections closing make room: those still waiting get served.
            for c in conns[:30]:
                c.close()
            self.handshake_all(conns[30:])
        finally:
            for c in conns:
                c.close()
        self.assert_serves()

    def descriptors(self):
        return len(os.listdir("/proc/%d/fd" % self.server.proc.pid))

    def test_closed_connections_give_back_their_descriptors(self):
        """Connections that never ran the handshake, that stopped halfway and that
        logged in are all let go once their peers close them."""
        count = 2000
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard < count + 256:
            self.skipTest("the system allows %d descriptors" % hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, count + 256), hard))
        self.start()
        # The first connection makes what the program keeps for all that follow.
        self.assert_serves()
        before = self.descriptors()
        conns = self.open_waiting(count)
        try:
            self.handshake_all(conns[:100])
            for c in conns[100:200]:
                c.sendall(welcome(b"U")[:2])
            self.handshake_all(conns[200:210])
            for c in conns[200:210]:
                c.sendall(message(CMD_LOGIN, login_body()))
            self.assert_serves()
            # Every connection has been taken (the handshakes above follow the rest).
            self.assertGreaterEqual(self.descriptors(), before + count)
        finally:
            for c in conns:
                c.close()
        deadline = time.monotonic() + 10
        while self.descriptors() > before + 1 and time.monotonic() < deadline:
            time.sleep(0.05)
        # The one left over is the second connection assert_serves keeps open.
        self.assertLessEqual(self.descriptors(), before + 1)

    def test_soft_limit_raised_to_hard_limit(self):
        self.start(nofile=(40, 400))
        conns = self.open_waiting(150)
        try:
            self.handshake_all(conns)
        finally:
            for c in conns:
                c.close()
        self.assert_serves()


class SlowReader(Running):
    LIMIT = 4 << 20
    PROJECT = 4 << 20
    FETCHES = 30

    def test_replies_held_back_while_unread(self):
        self.start("--reply-buffer-limit", str(self.LIMIT))
        project = os.urandom(self.PROJECT)
        p = self.logged_in()
        self.assertEqual(p.request(CMD_SAVE, pack("big", project))[:2], (CMD_SAVE, 1))
        start_rss = self.server.rss_kib()
        p.send(message(CMD_GET, b"big") * self.FETCHES)
        peak = start_rss
        deadline = time.time() + 2.0
        while time.time() < deadline:  # sampling memory while the client reads nothing
            peak = max(peak, self.server.rss_kib())
            time.sleep(0.05)
        other = self.assert_serves()
        self.assertEqual(other, ["big"])
        for i in range(self.FETCHES):
            command, state, body = p.read_reply()
            self.assertEqual((command, state), (CMD_GET, 1), i)
            self.assertEqual(unpack(body)[1], project, i)
        if not self.server.sanitized():
            # Unbounded, the thirty replies would hold 120 MiB at once.
            self.assertLess(peak - start_rss, 40 * 1024, (start_rss, peak))


class GuessedPasswords(Running):
    DELAY_MS = 300
    FREE = 5

    def attempt(self, password):
        p = self.peer(timeout=30)
        self.assertEqual(p.handshake(), (b"X", VERSION))
        started = time.monotonic()
        _, state, _ = p.request(CMD_LOGIN, login_body(password=password))
        return state, time.monotonic() - started

    def test_failures_slow_down_further_logins(self):
        self.start("--login-delay", str(self.DELAY_MS))
        delay = self.DELAY_MS / 1000
        for _ in range(self.FREE):
            self.assertEqual(self.attempt("wrong")[0], -1019)
        state, took = self.attempt("wrong")
        self.assertEqual(state, -1019)
        self.assertGreaterEqual(took, delay * 0.95)
        state, took = self.attempt("guess")
        self.assertEqual(state, -1019)
        self.assertGreaterEqual(took, 2 * delay * 0.95)
        # The right password still works, after the delay; then the count starts again.
        state, took = self.attempt(PASSWORD)
        self.assertEqual(state, 118)
        self.assertGreaterEqual(took, 4 * delay * 0.95)
        for _ in range(self.FREE):
            self.assertEqual(self.attempt("wrong")[0], -1019)

        # Guesses on parallel connections wait their turn, each longer.
        waiting = []
        for _ in range(3):
            p = self.peer(timeout=30)
            self.assertEqual(p.handshake(), (b"X", VERSION))
            waiting.append(p)
        started = time.monotonic()
        for p in waiting:
            p.send(message(CMD_LOGIN, login_body(password="parallel")))
        for p in waiting:
            self.assertEqual(p.read_reply()[1], -1019)
        self.assertGreaterEqual(time.monotonic() - started, 7 * delay * 0.95)
        for p in waiting:
            self.assertTrue(p.is_closed())


def padded_login(size, password=PASSWORD):
    """A login document of exactly size bytes: blanks may follow the element."""
    body = login_body(password=password)
    return body + b" " * (size - len(body))


def flood(port, opening, total, handshake=True, filler=b"\0"):
    """Connects, runs the handshake when asked, sends opening and then filler
    up to total bytes in all, for as long as the server takes them. The bytes
    sent; fewer than total when the server ended the connection first."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=5)
    sent = 0
    try:
        if handshake:
            sock.sendall(welcome(b"U"))
            if sock.recv(5) != welcome(b"X"):
                return 0
        sock.sendall(opening)
        sent = len(opening)
        chunk = filler * (MIB // len(filler))
        while sent < total:
            sock.sendall(chunk[:min(MIB, total - sent)])
            sent += min(MIB, total - sent)
        # All was sent: the server has it once it answers or closes.
        sock.settimeout(60)
        while sock.recv(65536):
            pass
    except (ConnectionResetError, BrokenPipeError, socket.timeout):
        pass
    finally:
        sock.close()
    return sent


class PeakMemory:
    """Samples the server's resident memory on a thread until stopped."""

    def __init__(self, server):
        self.server = server
        self.start_kib = server.rss_kib()
        self.peak_kib = self.start_kib
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()

    def sample(self):
        while not self.done.wait(0.01) and self.server.alive():
            try:
                self.peak_kib = max(self.peak_kib, self.server.rss_kib())
            except FileNotFoundError:
                return  # the program has just ended

    def growth_mib(self):
        self.done.set()
        self.thread.join()
        return (self.peak_kib - self.start_kib) / 1024


def read_to_close(p):
    """Everything the server sends until it closes the connection."""
    received = b""
    while True:
        try:
            chunk = p.sock.recv(65536)
        except ConnectionResetError:
            return received
        if not chunk:
            return received
        received += chunk


class Strangers(Running):
    def test_messages_before_login_at_and_over_the_limit(self):
        """Before its login is accepted a connection may send a login's few
        kilobytes: a message at the limit is read and answered, one byte more
        ends the connection unanswered and unread."""
        rows = [("login at the limit", CMD_LOGIN, padded_login(LOGIN_LIMIT), (CMD_LOGIN, 118, b"")),
                ("refused login at the limit", CMD_LOGIN, padded_login(LOGIN_LIMIT, "wrong"), (CMD_LOGIN, -1019, b"")),
                ("login over the limit", CMD_LOGIN, padded_login(LOGIN_LIMIT + 1), None),
                ("fetch at the limit", CMD_GET, b"n" * LOGIN_LIMIT, (CMD_LOGIN, -102, b"")),
                ("save over the limit", CMD_SAVE, pack("lesson", b"x" * LOGIN_LIMIT), None)]
        self.start()
        for row, command, body, answer in rows:
            with self.subTest(row):
                p = self.peer()
                self.assertEqual(p.handshake(), (b"X", VERSION))
                p.send(message(command, body))
                if answer:
                    self.assertEqual(p.read_reply(), answer)
                if answer and answer[1] == 118:
                    self.assertTrue(p.stays_open(0.2))
                else:
                    self.assertEqual(read_to_close(p), b"", row)
        self.assert_serves()

    def test_floods_before_login_are_not_read(self):
        """Strangers that go on sending after a header the server refuses,
        without a handshake, or after a refused login are dropped; the server
        keeps nothing of what they send."""
        floods = [("login announcing 300 MiB", header(CMD_LOGIN, 300 * MIB), True),
                  ("no handshake", b"\0" * 64, False),
                  ("refused login, then more", message(CMD_LOGIN, login_body(password="wrong")), True),
                  ("login whose body is a flood", header(CMD_LOGIN, LOGIN_LIMIT), True)]
        self.start()
        self.assert_serves()
        memory = PeakMemory(self.server)
        for row, opening, handshake in floods:
            with self.subTest(row):
                self.assertLess(flood(self.server.port, opening, 64 * MIB, handshake), 64 * MIB, row)
        growth = memory.growth_mib()
        self.assert_serves()
        if not self.server.sanitized():
            self.assertLess(growth, 16, "resident memory grew by %.1f MiB" % growth)

    def test_logged_in_clients_answered_while_strangers_send(self):
        """While strangers try to send 300 MiB of logins, a logged-in client's
        requests go on being answered and the server's memory stays where it
        was."""
        project = os.urandom(100000)
        self.start(files={"lesson": project})
        p = self.peer(timeout=60)  # a request that waits is measured, not cut off
        self.assertEqual(p.login(), (CMD_LOGIN, 118, b""))
        memory = PeakMemory(self.server)
        sent = [0]

        def strangers():
            # A login of 300 MiB of text is refused at its header: strangers come back until all is sent.
            opening = header(CMD_LOGIN, 300 * MIB) + b'<login username="x" password="'
            deadline = time.monotonic() + 30
            while sent[0] < 300 * MIB + 12 and time.monotonic() < deadline:
                sent[0] += flood(self.server.port, opening, 300 * MIB + 12 - sent[0], filler=b"a")

        thread = threading.Thread(target=strangers)
        thread.start()
        worst = 0.0
        answered = during = 0
        while thread.is_alive() or answered == 0:
            started = time.monotonic()
            command, state, body = p.request(CMD_GET, b"lesson")
            worst = max(worst, time.monotonic() - started)
            self.assertEqual((command, state), (CMD_GET, 1))
            self.assertEqual(unpack(body)[1], project)
            answered += 1
            during += thread.is_alive()
        thread.join()
        growth = memory.growth_mib()
        self.assertGreaterEqual(sent[0], 300 * MIB + 12, "the strangers could not send within 30 s")
        # The cause, not a wall time a busy machine stretches: the strangers are dropped at
        # their headers, so the client's requests go on being answered between them.
        self.assertGreaterEqual(during, 2, "%d requests answered while the strangers sent" % during)
        print("longest wait of %d requests: %.2f s" % (answered, worst), file=sys.stderr)
        if not self.server.sanitized():
            self.assertLess(growth, 32, "resident memory grew by %.1f MiB" % growth)


def queued_bytes(port, peer_port):
    """What the kernel still holds of one connection on 127.0.0.1: the bytes the
    peer has sent that were not yet taken (acknowledged), and the bytes that reached
    the server on port but its program has not read yet (from /proc/net/tcp)."""
    unsent = unread = 0
    with open("/proc/net/tcp") as table:
        next(table)
        for line in table:
            fields = line.split()
            local, remote = int(fields[1].split(":")[1], 16), int(fields[2].split(":")[1], 16)
            tx, rx = (int(n, 16) for n in fields[4].split(":"))
            if (local, remote) == (peer_port, port):
                unsent = tx
            elif (local, remote) == (port, peer_port):
                unread = rx
    return unsent, unread


def open_when_read(fifo, timeout=30):
    """The writing end of fifo, once the server has opened it for reading."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:  # no reader yet
            if time.monotonic() > deadline:
                raise
            time.sleep(0.01)


class LargeSaves(Running):
    def test_others_answered_while_a_large_project_is_stored(self):
        """A save is received and stored off the event loop's way, in its turn. A
        fetch of a project that is a pipe holds the thread that stores and fetches
        projects; meanwhile a save of 100 MiB is received whole and waits for it, and
        another client's requests are answered, without the save. Once the fetch is
        let go, the save is stored and the saver's next request, which waited for its
        reply, lists it. (How long a request waits during a large save is a figure of
        bench/network.)"""
        self.start(files={"kept": b"old"})
        held = os.path.join(self.server.projects, "held")
        os.mkfifo(held)
        holder = self.logged_in()
        saver = self.peer(timeout=120)
        self.assertEqual(saver.login(), (CMD_LOGIN, 118, b""))
        other = self.peer(timeout=60)
        self.assertEqual(other.login(), (CMD_LOGIN, 118, b""))
        holder.send(message(CMD_GET, b"held"))
        release = open_when_read(held)
        try:
            project = os.urandom(MIB) * 100
            frames = message(CMD_SAVE, pack("lesson", project)) + message(CMD_LIST)
            sender = threading.Thread(target=saver.send, args=(frames,))
            sender.start()
            while sender.is_alive():
                self.assertEqual(other.request(CMD_LIST)[:2], (CMD_LIST, 1))
            sender.join()
            # Taken whole once nothing of it waits in the kernel; the list request after
            # it may, as the saver's connection reads nothing more until it is answered.
            port, saver_port = self.server.port, saver.sock.getsockname()[1]
            deadline = time.monotonic() + 60
            while True:
                unsent, unread = queued_bytes(port, saver_port)
                if unsent == 0 and unread <= len(message(CMD_LIST)):
                    break
                self.assertLess(time.monotonic(), deadline, "the server did not take the save")
                time.sleep(0.01)
            # The save is received whole and waits behind the held fetch: the event loop
            # answers the others meanwhile.
            command, state, body = other.request(CMD_LIST)
            self.assertEqual((command, state), (CMD_LIST, 1))
            self.assertNotIn("lesson", listed_names(body), "the save was stored before its turn")
            self.assertTrue(saver.stays_open(0), "the saver was answered before its save was stored")
        finally:
            os.write(release, b"fetched")
            os.close(release)
        command, state, body = holder.read_reply()
        self.assertEqual((command, state, unpack(body)[1]), (CMD_GET, 1, b"fetched"))
        replies = [saver.read_reply(), saver.read_reply()]
        self.assertEqual(replies[0][:2], (CMD_SAVE, 1))
        self.assertEqual(replies[1][:2], (CMD_LIST, 1))
        self.assertIn("lesson", listed_names(replies[1][2]), "the list came before the save was stored")
        with open(os.path.join(self.server.projects, "lesson"), "rb") as f:
            self.assertTrue(f.read() == project)


class RequestXml(Running):
    def test_name_lists_within_the_bounds_of_a_request(self):
        """A change-time request holds the names an editor watches: ten
        thousand are answered, a request of more nodes is read as no list at
        all, and any larger body ends the connection unread."""
        self.start(files={"lesson": b"x"})
        p = self.logged_in()
        for count, answered in ((9999, 9999), (10000, 0)):
            names = ["lesson"] + ["watched %d" % i for i in range(count - 1)]
            command, state, body = p.request(CMD_TIMES, names_body(names))
            self.assertEqual((command, state), (CMD_TIMES, 1))
            self.assertEqual(len(ElementTree.fromstring(body)), answered, count)
        p.send(header(CMD_TIMES, REQUEST_LIMIT + 1) + b"<projectlist>")
        self.assertEqual(read_to_close(p), b"")
        self.assert_serves()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
