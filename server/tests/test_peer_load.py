"""Load: 200 concurrent clients on loopback, each logging in, saving and
fetching its own project and polling modification times. Bounded in count
and in time; the server's memory must stay bounded."""

import asyncio
import os
import random
import struct
import sys
import unittest

from pxpeer import (CMD_GET, CMD_LIST, CMD_LOGIN, CMD_SAVE, CMD_TIMES, VERSION, Server,
                    login_body, message, names_body, pack, unpack, welcome)

PROGRAM = None
CLIENTS = 200
POLLS = 5
ROUNDS = 2
DEADLINE_S = 45


async def read_reply(reader):
    command, size, state = struct.unpack("<IIi", await reader.readexactly(12))
    return command, state, await reader.readexactly(size) if size else b""


async def request(reader, writer, command, body=b""):
    writer.write(message(command, body))
    await writer.drain()
    return await read_reply(reader)


async def client(port, index, connect_gate, all_in, counter, rng_seed):
    rng = random.Random(rng_seed)
    name = "load%03d" % index
    project = bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 64 * 1024)))
    async with connect_gate:
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        writer.write(welcome(b"U"))
        assert struct.unpack("<cI", await reader.readexactly(5)) == (b"X", VERSION)
        assert await request(reader, writer, CMD_LOGIN, login_body()) == (CMD_LOGIN, 118, b"")
    counter[0] += 1
    if counter[0] == CLIENTS:
        all_in.set()
    await all_in.wait()  # every client is connected at once from here on
    try:
        command, state, body = await request(reader, writer, CMD_SAVE, pack(name + ".pxf", project))
        assert (command, state) == (CMD_SAVE, 1), (name, command, state)
        assert b'name="%s"' % name.encode() in body
        command, state, body = await request(reader, writer, CMD_GET, name.encode())
        assert (command, state) == (CMD_GET, 1), (name, command, state)
        assert unpack(body)[1] == project, name
        for _ in range(POLLS):
            command, state, body = await request(reader, writer, CMD_TIMES, names_body([name]))
            assert (command, state) == (CMD_TIMES, 1)
            assert b'datatime="2' in body
        command, state, _ = await request(reader, writer, CMD_LIST)
        assert (command, state) == (CMD_LIST, 1)
        return 1
    finally:
        writer.close()


async def one_round(port, seed):
    gate = asyncio.Semaphore(40)  # the listen queue is short; connect in waves
    all_in = asyncio.Event()
    counter = [0]
    tasks = [client(port, i, gate, all_in, counter, seed * 1000 + i) for i in range(CLIENTS)]
    results = await asyncio.wait_for(asyncio.gather(*tasks), DEADLINE_S)
    return sum(results)


class Load(unittest.TestCase):
    def test_two_hundred_clients(self):
        server = Server(PROGRAM, "--quiet")
        try:
            start_rss = server.rss_kib()
            rss = []
            for round_number in range(ROUNDS):
                self.assertEqual(asyncio.run(one_round(server.port, round_number)), CLIENTS)
                rss.append(server.rss_kib())
            self.assertTrue(server.alive())
            self.assertEqual(len(os.listdir(server.projects)), CLIENTS)
            print("server RSS KiB: start %d, after rounds %s" % (start_rss, rss))
            if server.sanitized():
                return
            # Generous bounds: the projects held at once are about 6 MiB in all.
            self.assertLess(rss[0] - start_rss, 150 * 1024, (start_rss, rss))
            self.assertLess(rss[-1] - rss[0], 40 * 1024, (start_rss, rss))
        finally:
            self.assertEqual(server.stop(), 0)
            server.cleanup()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
