"""A whole classroom conversation against the real server program."""

import os
import sys
import unittest
import xml.etree.ElementTree as ET

from pxpeer import (CMD_DELETE, CMD_GET, CMD_LIST, CMD_LOGIN, CMD_MIRROR, CMD_SAVE, CMD_TIMES,
                    VERSION, Peer, Server, header, login_body, names_body, pack, unpack, welcome)

PROGRAM = None


def xml_root(body):
    text = body.decode("utf-8")
    assert text.startswith("<!DOCTYPE PxServer>"), text
    assert not text.startswith("<?xml")
    return ET.fromstring(text.split("\n", 1)[1])


class WireBytes(unittest.TestCase):
    """The byte examples of the wire format, built here independently."""

    def test_proposal_bytes(self):
        self.assertEqual(welcome(b"U"), bytes.fromhex("55A32B3301"))

    def test_pack_example(self):
        self.assertEqual(pack("abc", b"\x01\x02\x03"),
                         bytes.fromhex("00000006006100620063000000 03010203".replace(" ", "")))

    def test_header_layout(self):
        self.assertEqual(header(25, 3, -1021), bytes.fromhex("19000000" "03000000" "03FCFFFF"))


class Conversation(unittest.TestCase):
    def setUp(self):
        self.server = Server(PROGRAM)

    def tearDown(self):
        code = self.server.stop()
        log = self.server.log_text()
        self.server.cleanup()
        self.assertEqual(code, 0)
        self.assertNotIn("80716", log, "the password reached the log")

    def test_whole_conversation(self):
        bad = Peer(self.server.port)
        self.assertEqual(bad.login(password="wrong"), (CMD_LOGIN, -1019, b""))
        self.assertTrue(bad.is_closed())
        bad.close()

        peer = Peer(self.server.port)
        self.assertEqual(peer.login(), (CMD_LOGIN, 118, b""))

        command, state, body = peer.request(CMD_LIST)
        self.assertEqual((command, state), (CMD_LIST, 1))
        self.assertEqual(xml_root(body).get("number"), "0")

        project = bytes(range(256)) * 40 + b"PK\x03\x04"
        command, state, body = peer.request(CMD_SAVE, pack("lesson.pxf", project))
        self.assertEqual((command, state), (CMD_SAVE, 1))
        saved = xml_root(body)
        self.assertEqual(saved.tag, "ProjectProperty")
        self.assertEqual(saved.get("name"), "lesson")
        self.assertEqual(saved.get("success"), "true")
        with open(os.path.join(self.server.projects, "lesson"), "rb") as f:
            self.assertEqual(f.read(), project)

        command, state, body = peer.request(CMD_LIST)
        listed = xml_root(body)
        self.assertEqual(listed.get("number"), "1")
        self.assertEqual([(p.get("name"), p.get("id")) for p in listed], [("lesson", "1")])

        command, state, body = peer.request(CMD_GET, b"lesson.old")
        self.assertEqual((command, state), (CMD_GET, 1))
        text, data = unpack(body)
        self.assertEqual(data, project)
        prop = ET.fromstring(text.split("\n", 1)[1])
        self.assertEqual(prop.get("name"), "lesson")
        self.assertEqual(prop.get("datatime"), saved.get("datatime"))

        command, state, body = peer.request(CMD_TIMES, names_body(["lesson", "missing"]))
        self.assertEqual((command, state), (CMD_TIMES, 1))
        times = [(p.get("name"), p.get("datatime")) for p in xml_root(body)]
        self.assertEqual(times, [("lesson", saved.get("datatime")), ("missing", "")])

        echo = b"\x00anything\xff" * 100
        self.assertEqual(peer.request(CMD_MIRROR, echo), (CMD_MIRROR, 1, echo))

        self.assertEqual(peer.request(CMD_DELETE, b"lesson"), (CMD_DELETE, 1, b""))
        self.assertEqual(peer.request(CMD_GET, b"lesson"), (CMD_GET, -1021, b""))
        self.assertEqual(peer.request(CMD_DELETE, b"lesson"), (CMD_DELETE, -1021, b""))

        self.assertEqual(peer.request(CMD_LOGIN, login_body()), (CMD_LOGIN, -102, b""))
        self.assertTrue(peer.is_closed())
        peer.close()

    def test_handshake_answer(self):
        peer = Peer(self.server.port)
        self.assertEqual(peer.handshake(), (b"X", VERSION))
        peer.close()


class WriteDenied(unittest.TestCase):
    def test_save_and_delete_refused(self):
        server = Server(PROGRAM, "--deny-write")
        try:
            with open(os.path.join(server.projects, "kept"), "wb") as f:
                f.write(b"stored")
            peer = Peer(server.port)
            self.assertEqual(peer.login()[1], 118)
            self.assertEqual(peer.request(CMD_SAVE, pack("kept", b"new")), (CMD_SAVE, -1050, b""))
            self.assertEqual(peer.request(CMD_DELETE, b"kept"), (CMD_DELETE, -1050, b""))
            self.assertEqual(unpack(peer.request(CMD_GET, b"kept")[2])[1], b"stored")
            peer.close()
        finally:
            self.assertEqual(server.stop(), 0)
            server.cleanup()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
