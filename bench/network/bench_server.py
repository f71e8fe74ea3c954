#!/usr/bin/env python3
"""Classroom server benchmark: requests per second and p50/p99 latency for 1,
50 and 200 concurrent clients, and memory per idle logged-in connection.

    python3 bench_server.py path/to/PlurexProServer [--seconds 5]

Each client sends one request at a time in a closed loop, as an editor does.
Clients are spread over several worker processes so that the load generator is
not the bottleneck. Everything runs on 127.0.0.1."""

import argparse
import asyncio
import multiprocessing
import os
import resource
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "server", "tests"))
from pxpeer import (CMD_GET, CMD_LOGIN, CMD_SAVE, CMD_TIMES, VERSION, Server, login_body,  # noqa: E402
                    message, names_body, pack, welcome)

PROJECT_SIZE = 64 * 1024


async def open_logged_in(port):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    writer.write(welcome(b"U"))
    assert struct.unpack("<cI", await reader.readexactly(5)) == (b"X", VERSION)
    writer.write(message(CMD_LOGIN, login_body()))
    command, size, state = struct.unpack("<IIi", await reader.readexactly(12))
    assert (command, state) == (CMD_LOGIN, 118)
    return reader, writer


async def closed_loop(port, frame, seconds, start_at, latencies, gate):
    async with gate:
        reader, writer = await open_logged_in(port)
    await asyncio.sleep(max(0.0, start_at - time.time()))
    end = time.time() + seconds
    while time.time() < end:
        t0 = time.perf_counter()
        writer.write(frame)
        command, size, state = struct.unpack("<IIi", await reader.readexactly(12))
        if size:
            await reader.readexactly(size)
        latencies.append(time.perf_counter() - t0)
        assert state == 1, state
    writer.close()


def worker(port, clients, frame, seconds, start_at, out):
    async def run():
        latencies = []
        gate = asyncio.Semaphore(20)
        await asyncio.gather(*[closed_loop(port, frame, seconds, start_at, latencies, gate)
                               for _ in range(clients)])
        return latencies
    out.put(asyncio.run(run()))


def measure(port, clients, frame, seconds):
    workers = min(clients, max(1, (os.cpu_count() or 2) - 1))
    shares = [clients // workers + (1 if i < clients % workers else 0) for i in range(workers)]
    out = multiprocessing.Queue()
    start_at = time.time() + 1.0 + clients / 200.0
    procs = [multiprocessing.Process(target=worker, args=(port, n, frame, seconds, start_at, out))
             for n in shares]
    for p in procs:
        p.start()
    latencies = []
    for _ in procs:
        latencies.extend(out.get())
    for p in procs:
        p.join()
    latencies.sort()
    count = len(latencies)
    return (count / seconds, latencies[count // 2] * 1000, latencies[min(count - 1, int(count * 0.99))] * 1000)


async def idle_connections(port, n):
    gate = asyncio.Semaphore(40)

    async def one():
        async with gate:
            return await open_logged_in(port)
    return await asyncio.gather(*[one() for _ in range(n)])


def memory_per_idle_connection(server, n):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, n + 256)), hard))

    async def run():
        before = server.rss_kib()
        conns = await idle_connections(server.port, n)
        await asyncio.sleep(0.5)
        after = server.rss_kib()
        for _, writer in conns:
            writer.close()
        return before, after
    before, after = asyncio.run(run())
    return (after - before) * 1024 / n


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--idle", type=int, default=1000)
    args = parser.parse_args()

    server = Server(args.server, "--quiet")
    try:
        # One stored project for the fetch and poll requests.
        async def store():
            reader, writer = await open_logged_in(server.port)
            writer.write(message(CMD_SAVE, pack("bench", os.urandom(PROJECT_SIZE))))
            await reader.readexactly(12)
            writer.close()
        asyncio.run(store())
        kinds = [("poll (25, one name)", message(CMD_TIMES, names_body(["bench"]))),
                 ("fetch (21, 64 KiB)", message(CMD_GET, b"bench"))]
        print("| request | clients | requests/s | p50 ms | p99 ms |")
        print("|---|---|---|---|---|")
        for label, frame in kinds:
            for clients in (1, 50, 200):
                rps, p50, p99 = measure(server.port, clients, frame, args.seconds)
                print("| %s | %d | %.0f | %.2f | %.2f |" % (label, clients, rps, p50, p99), flush=True)
        per_conn = memory_per_idle_connection(server, args.idle)
        print("\nmemory per idle logged-in connection: %.1f KiB (%d connections)" % (per_conn / 1024, args.idle))
    finally:
        server.stop()
        server.cleanup()


if __name__ == "__main__":
    main()
