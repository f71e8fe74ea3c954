"""Faulty and hostile peers against the real server program: every row must
leave the server answering the next client."""

import os
import struct
import sys
import time
import unittest

from pxpeer import (CMD_GET, CMD_LIST, CMD_LOGIN, CMD_MIRROR, CMD_SAVE, CMD_DELETE, CMD_TIMES,
                    VERSION, Peer, Server, header, login_body, message, names_body, pack, unpack,
                    welcome)

PROGRAM = None
SESSION_TIMEOUT_MS = 800
REQUEST_LIMIT = 2 * 1024 * 1024
# The largest body each command may announce after login.
HEADER_LIMITS = [(CMD_SAVE, 1000000000), (CMD_MIRROR, REQUEST_LIMIT), (CMD_TIMES, REQUEST_LIMIT),
                 (CMD_GET, REQUEST_LIMIT), (CMD_DELETE, REQUEST_LIMIT), (CMD_LIST, REQUEST_LIMIT),
                 (CMD_LOGIN, REQUEST_LIMIT), (23, REQUEST_LIMIT)]


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(PROGRAM, "--quiet", "--session-timeout", str(SESSION_TIMEOUT_MS))

    @classmethod
    def tearDownClass(cls):
        code = cls.server.stop()
        cls.server.cleanup()
        assert code == 0, code

    def setUp(self):
        self.peers = []

    def tearDown(self):
        for p in self.peers:
            p.close()
        self.assert_server_serves()

    def peer(self):
        p = Peer(self.server.port)
        self.peers.append(p)
        return p

    def logged_in(self):
        p = self.peer()
        self.assertEqual(p.login(), (CMD_LOGIN, 118, b""))
        return p

    def assert_server_serves(self):
        self.assertTrue(self.server.alive())
        p = Peer(self.server.port)
        try:
            self.assertEqual(p.login()[1], 118)
            self.assertEqual(p.request(CMD_LIST)[:2], (CMD_LIST, 1))
        finally:
            p.close()

    # Handshake

    def test_handshake_byte_by_byte(self):
        p = self.peer()
        p.send_slowly(welcome(b"U"))
        self.assertEqual(p.read_welcome(), (b"X", VERSION))

    def test_handshake_three_then_two(self):
        p = self.peer()
        p.send(welcome(b"U")[:3])
        self.assertTrue(p.stays_open(0.2))
        p.send(welcome(b"U")[3:])
        self.assertEqual(p.read_welcome(), (b"X", VERSION))

    def test_more_than_five_handshake_bytes(self):
        p = self.peer()
        p.send(welcome(b"U") + b"\x00")
        self.assertTrue(p.is_closed())

    def test_proposal_with_login_in_one_write(self):
        p = self.peer()
        p.send(welcome(b"U") + message(CMD_LOGIN, login_body()))
        self.assertTrue(p.is_closed())

    def test_wrong_code_letter(self):
        for code in (b"X", b"u", b"\x00"):
            p = self.peer()
            p.send(welcome(code))
            self.assertTrue(p.is_closed(), code)

    def test_ten_bad_versions(self):
        p = self.peer()
        for i in range(9):
            p.send(welcome(b"U", VERSION + 1 + i))
            self.assertEqual(p.read_welcome(), (b"H", VERSION))
        p.send(welcome(b"U", 1))
        self.assertEqual(p.read_welcome(), (b"c", 0))
        self.assertTrue(p.is_closed())

    def test_bad_versions_then_agreement(self):
        p = self.peer()
        for _ in range(3):
            p.send(welcome(b"U", 7))
            self.assertEqual(p.read_welcome(), (b"H", VERSION))
        self.assertEqual(p.login(), (CMD_LOGIN, 118, b""))

    # Framing

    def test_frames_byte_by_byte(self):
        p = self.peer()
        self.assertEqual(p.handshake(), (b"X", VERSION))
        p.send_slowly(message(CMD_LOGIN, login_body()), pause=0.002)
        self.assertEqual(p.read_reply(), (CMD_LOGIN, 118, b""))
        p.send_slowly(message(CMD_MIRROR, b"split"), pause=0.002)
        self.assertEqual(p.read_reply(), (CMD_MIRROR, 1, b"split"))

    def test_header_split_before_its_twelfth_byte(self):
        p = self.logged_in()
        frame = message(CMD_MIRROR, b"abc")
        p.send(frame[:11])
        self.assertTrue(p.stays_open(0.2))
        p.send(frame[11:])
        self.assertEqual(p.read_reply(), (CMD_MIRROR, 1, b"abc"))

    def test_messages_in_one_write(self):
        p = self.peer()
        self.assertEqual(p.handshake(), (b"X", VERSION))
        p.send(message(CMD_LOGIN, login_body()) + message(CMD_LIST) + message(CMD_MIRROR, b"x"))
        self.assertEqual(p.read_reply(), (CMD_LOGIN, 118, b""))
        self.assertEqual(p.read_reply()[:2], (CMD_LIST, 1))
        self.assertEqual(p.read_reply(), (CMD_MIRROR, 1, b"x"))

    def test_empty_body_is_a_whole_message(self):
        p = self.logged_in()
        self.assertEqual(p.request(CMD_MIRROR, b""), (CMD_MIRROR, 1, b""))

    def test_oversized_header_closes(self):
        """After login a save may announce a whole project, any other request
        a couple of mebibytes: one byte more closes the connection unread."""
        for command, limit in HEADER_LIMITS:
            with self.subTest(command=command):
                p = self.logged_in()
                p.send(header(command, limit + 1))
                self.assertTrue(p.is_closed())
                # At once, not after the inactivity period.
                self.assertIn("command %d announced %d bytes" % (command, limit + 1), self.server.log_text())

    def test_header_at_the_limit_waits_for_its_body(self):
        for command, limit in HEADER_LIMITS:
            with self.subTest(command=command):
                p = self.logged_in()
                p.send(header(command, limit))
                self.assertTrue(p.stays_open(0.3))
        # An incomplete message is dropped after the inactivity period.
        self.assertTrue(p.is_closed(SESSION_TIMEOUT_MS / 1000 + 3))

    # Login and commands

    def test_request_before_login(self):
        for command in (CMD_GET, CMD_LIST, CMD_SAVE, 23):
            p = self.peer()
            self.assertEqual(p.handshake(), (b"X", VERSION))
            self.assertEqual(p.request(command, b"lesson"), (CMD_LOGIN, -102, b""))
            self.assertTrue(p.is_closed(), command)

    def test_refused_login_closes(self):
        for body in (login_body(password="x"), b"<login/>", b"not xml", b""):
            p = self.peer()
            self.assertEqual(p.handshake(), (b"X", VERSION))
            self.assertEqual(p.request(CMD_LOGIN, body), (CMD_LOGIN, -1019, b""))
            self.assertTrue(p.is_closed(), body)

    def test_second_login(self):
        p = self.logged_in()
        self.assertEqual(p.request(CMD_LOGIN, login_body()), (CMD_LOGIN, -102, b""))
        self.assertTrue(p.is_closed())

    def test_unknown_commands_up_to_the_tenth(self):
        p = self.logged_in()
        commands = [0, 10, 12, 13, 14, 15, 16, 17, 19]
        for command in commands:
            self.assertEqual(p.request(command), (command, -1002, b""))
        self.assertTrue(p.stays_open(0.1))
        self.assertEqual(p.request(0xFFFFFFFF, b"body"), (0xFFFFFFFF, -1002, b""))
        self.assertTrue(p.is_closed())

    def test_list_with_body_counts_an_error(self):
        p = self.logged_in()
        for _ in range(9):
            self.assertEqual(p.request(CMD_LIST, b"x")[:2], (CMD_LIST, 1))
        self.assertEqual(p.request(23), (23, -1002, b""))
        self.assertTrue(p.is_closed())

    # Disconnects in every phase

    def test_disconnects_in_every_phase(self):
        big = pack("cut", b"z" * 300000)
        phases = [
            b"",
            welcome(b"U")[:3],
            welcome(b"U"),
            welcome(b"U") + message(CMD_LOGIN, login_body())[:6],
            welcome(b"U") + message(CMD_LOGIN, login_body())[:20],
        ]
        for sent in phases:
            p = Peer(self.server.port)
            p.send(sent)
            p.close()
        p = Peer(self.server.port)
        p.login()
        p.send(header(CMD_SAVE, len(big)) + big[:1000])
        p.close()
        p = Peer(self.server.port)
        p.login()
        p.send(message(CMD_SAVE, pack("big", b"y" * 2000000)))
        self.assertEqual(p.read_reply()[:2], (CMD_SAVE, 1))
        for _ in range(20):
            p.send(message(CMD_GET, b"big"))
        p.close()  # gone without reading its replies
        time.sleep(0.2)
        self.assertFalse(os.path.exists(os.path.join(self.server.projects, "cut")))
        os.remove(os.path.join(self.server.projects, "big"))

    # Names from the wire

    def test_traversal_names(self):
        p = self.logged_in()
        outside = os.path.join(os.path.dirname(self.server.projects), "x")
        for name in ["../x", "a/b", ".hidden", "..", "/tmp/x", "a\x00b", "\u0444\\..\\x"]:
            self.assertEqual(p.request(CMD_SAVE, pack(name, b"data")), (CMD_SAVE, -1021, b""), name)
        for body in [b"../x", b"a/b", b".hidden", b"..", b"\x00x", b"/etc/passwd"]:
            self.assertEqual(p.request(CMD_GET, body), (CMD_GET, -1021, b""), body)
            self.assertEqual(p.request(CMD_DELETE, body), (CMD_DELETE, -1021, b""), body)
        times = p.request(CMD_TIMES, names_body(["../server.log", "..", "a/../../x"]))
        self.assertEqual(times[:2], (CMD_TIMES, 1))
        self.assertNotIn(b'datatime="2', times[2])
        self.assertFalse(os.path.exists(outside))
        self.assertEqual(os.listdir(self.server.projects), [])

    def test_nul_cuts_a_fetched_name(self):
        p = self.logged_in()
        self.assertEqual(p.request(CMD_SAVE, pack("kept", b"data"))[:2], (CMD_SAVE, 1))
        command, state, body = p.request(CMD_GET, b"kept\x00../../etc")
        self.assertEqual((command, state), (CMD_GET, 1))
        self.assertEqual(unpack(body)[1], b"data")
        self.assertEqual(p.request(CMD_DELETE, b"kept\x00tail"), (CMD_DELETE, 1, b""))

    def test_very_long_names(self):
        p = self.logged_in()
        name = "n" * 5000
        self.assertIn(p.request(CMD_SAVE, pack(name, b"data"))[1], (-1001, -1021))
        self.assertEqual(p.request(CMD_GET, name.encode()), (CMD_GET, -1021, b""))
        self.assertEqual(p.request(CMD_DELETE, name.encode()), (CMD_DELETE, -1021, b""))
        self.assertEqual(os.listdir(self.server.projects), [])

    # Inactivity

    def test_silent_connection_is_dropped(self):
        p = self.peer()
        self.assertTrue(p.is_closed(SESSION_TIMEOUT_MS / 1000 + 3))

    def test_idle_logged_in_connection_stays(self):
        p = self.logged_in()
        self.assertTrue(p.stays_open(SESSION_TIMEOUT_MS / 1000 * 2))
        self.assertEqual(p.request(CMD_MIRROR, b"still here"), (CMD_MIRROR, 1, b"still here"))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
