#!/usr/bin/env python3
"""Classroom server benchmark: requests per second and p50/p99 latency for 1,
50 and 200 concurrent clients, memory per idle logged-in connection, and
accepting and releasing many connections.

    python3 bench_server.py path/to/PlurexProServer [--seconds 2] [--pairs 5]
                            [--connections 10000] [--only-connections]

Each client sends one request at a time in a closed loop, as an editor does.
Clients are spread over several worker processes so that the load generator is
not the bottleneck. Everything runs on 127.0.0.1.

The reference is a minimal responder in this script (one asyncio process) that
answers the same frames with replies of the same sizes without doing any work:
it measures what loopback and the load generator cost on this machine at this
moment. Every pair runs the server and the responder one after the other (in
turns, which goes first), and the figures are medians over the pairs; the
ratio is the median of the per-pair ratios. --seconds sets the length of each
run only, never the number of runs.

The connections case opens --connections plain TCP connections one after
another and keeps them open (the first of every 500 and 20 more at the end
run the version handshake, which shows how long a new connection waits to be
accepted and answered), then closes them all and waits until the program holds
no more descriptors than before: the time until then is the release time."""

import argparse
import asyncio
import multiprocessing
import os
import resource
import socket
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


MIN_PAIRS = 5


def responder(reply_sizes, ready, stop):
    """The reference: answers the handshake, the login and every request
    with a reply of the size the server gave for that command."""
    async def serve(reader, writer):
        try:
            hello = await reader.readexactly(5)
            writer.write(struct.pack("<cI", b"X", struct.unpack("<cI", hello)[1]))
            while True:
                command, size, _ = struct.unpack("<IIi", await reader.readexactly(12))
                if size:
                    await reader.readexactly(size)
                if command == CMD_LOGIN:
                    writer.write(struct.pack("<IIi", command, 0, 118))
                    continue
                n = reply_sizes.get(command, 0)
                writer.write(struct.pack("<IIi", command, n, 1) + bytes(n))
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        writer.close()

    async def run():
        server = await asyncio.start_server(serve, "127.0.0.1", 0, backlog=1024)
        ready.put(server.sockets[0].getsockname()[1])
        while not stop.is_set():
            await asyncio.sleep(0.1)
        server.close()
    asyncio.run(run())


class Reference:
    def __init__(self, reply_sizes):
        self.stop_event = multiprocessing.Event()
        ready = multiprocessing.Queue()
        self.proc = multiprocessing.Process(target=responder, args=(reply_sizes, ready, self.stop_event))
        self.proc.start()
        self.port = ready.get(timeout=15)

    def peak_kib(self):
        return status_kib(self.proc.pid, "VmHWM")

    def stop(self):
        self.stop_event.set()
        self.proc.join(10)
        if self.proc.is_alive():
            self.proc.kill()


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def reply_size(port, frame):
    async def one():
        reader, writer = await open_logged_in(port)
        writer.write(frame)
        command, size, state = struct.unpack("<IIi", await reader.readexactly(12))
        await reader.readexactly(size)
        writer.close()
        return command, size
    return asyncio.run(one())


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def load_average():
    return os.getloadavg()[0]


def descriptors(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def handshake_ms(port):
    """Connects and runs the version handshake: ms until the answer, and the socket."""
    t0 = time.perf_counter()
    sock = socket.create_connection(("127.0.0.1", port), timeout=30)
    sock.sendall(welcome(b"U"))
    answer = b""
    while len(answer) < 5:
        chunk = sock.recv(5 - len(answer))
        assert chunk, "connection closed during the handshake"
        answer += chunk
    assert struct.unpack("<cI", answer) == (b"X", VERSION)
    return (time.perf_counter() - t0) * 1000, sock


def many_connections(port, pid, count):
    """Returns (seconds for count sequential connects, handshake ms of every
    500th on the way, handshake ms of 20 more with count open, seconds until
    the descriptors of all of them were released after they closed)."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, count + 512)), hard))
    before = descriptors(pid)
    conns, on_the_way, at_the_end = [], [], []
    t0 = time.perf_counter()
    for i in range(count):
        if i % 500 == 0:
            ms, sock = handshake_ms(port)
            on_the_way.append(ms)
            conns.append(sock)
        else:
            conns.append(socket.create_connection(("127.0.0.1", port), timeout=30))
    connect_s = time.perf_counter() - t0
    for _ in range(20):
        ms, sock = handshake_ms(port)
        at_the_end.append(ms)
        conns.append(sock)
    for sock in conns:
        sock.close()
    t0 = time.perf_counter()
    while descriptors(pid) > before and time.perf_counter() - t0 < 60:
        time.sleep(0.01)
    release_s = time.perf_counter() - t0
    held = descriptors(pid) - before
    return connect_s, on_the_way, at_the_end, release_s, held


def connections_case(server, reference, pairs, count):
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    if hard != resource.RLIM_INFINITY and count + 512 > hard:
        print("\nthe system allows %d descriptors: %d connections instead of %d" % (hard, hard - 512, count))
        count = hard - 512
    ours, theirs = [], []
    for r in range(pairs):
        order = [((server.port, server.proc.pid), ours), ((reference.port, reference.proc.pid), theirs)]
        for (port, pid), out in (order if r % 2 == 0 else order[::-1]):
            out.append(many_connections(port, pid, count))
            time.sleep(0.5)  # the closed connections leave the system's tables
    print("\n%d sequential plain connections kept open, then all closed by the client (%d pairs):" % (count, pairs))
    print("| | server (median, range) | reference | reference / server (above 1: server faster) |")
    print("|---|---|---|---|")
    rows = [("all connects, s", lambda m: m[0]),
            ("handshake on the way, max ms", lambda m: max(m[1])),
            ("handshake with all open, median ms", lambda m: median(m[2])),
            ("handshake with all open, max ms", lambda m: max(m[2])),
            ("all descriptors released after closing, s", lambda m: m[3])]
    for label, pick in rows:
        o, t = [pick(m) for m in ours], [pick(m) for m in theirs]
        ratio = median([b / a if a > 0 else float("inf") for a, b in zip(o, t)])
        print("| %s | %.3f (%.3f-%.3f) | %.3f | x%.2f |" % (label, median(o), min(o), max(o), median(t), ratio))
    print("descriptors still held when the wait ended: server %d, reference %d (worst run)"
          % (max(m[4] for m in ours), max(m[4] for m in theirs)), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=2.0)
    parser.add_argument("--pairs", type=int, default=MIN_PAIRS)
    parser.add_argument("--idle", type=int, default=1000)
    parser.add_argument("--connections", type=int, default=10000)
    parser.add_argument("--only-connections", action="store_true")
    args = parser.parse_args()
    pairs = max(MIN_PAIRS, args.pairs)

    server = Server(args.server, "--quiet")
    reference = None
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
        reference = Reference(dict(reply_size(server.port, frame) for _, frame in kinds))
        print("%d cores, load average %.1f at the start; %d pairs of %.1f s runs, server and reference in turns."
              % (os.cpu_count() or 0, load_average(), pairs, args.seconds))
        print("Reference: a minimal asyncio responder giving replies of the same sizes (loopback floor).\n")
        if args.only_connections:
            connections_case(server, reference, pairs, args.connections)
            return
        print("| request | clients | requests/s (server) | requests/s (reference) | server / reference "
              "| p50 ms | p99 ms |")
        print("|---|---|---|---|---|---|---|")
        for label, frame in kinds:
            for clients in (1, 50, 200):
                ours, theirs = [], []
                for r in range(pairs):
                    order = [(server.port, ours), (reference.port, theirs)]
                    for port, out in (order if r % 2 == 0 else order[::-1]):
                        out.append(measure(port, clients, frame, args.seconds))
                ratio = median([o[0] / t[0] for o, t in zip(ours, theirs)])
                print("| %s | %d | %.0f | %.0f | x%.2f | %.2f | %.2f |"
                      % (label, clients, median([o[0] for o in ours]), median([t[0] for t in theirs]), ratio,
                         median([o[1] for o in ours]), median([o[2] for o in ours])), flush=True)
        per_conn = [memory_per_idle_connection(server, args.idle) for _ in range(pairs)]
        print("\nmemory per idle logged-in connection: median %.1f KiB, range %.1f-%.1f KiB (%d connections, %d runs)"
              % (median(per_conn) / 1024, min(per_conn) / 1024, max(per_conn) / 1024, args.idle, pairs))
        connections_case(server, reference, pairs, args.connections)
        print("peak resident memory: server %.1f MiB, reference %.1f MiB"
              % (status_kib(server.proc.pid, "VmHWM") / 1024, reference.peak_kib() / 1024))
        print("load average at the end: %.1f" % load_average())
    finally:
        if reference:
            reference.stop()
        server.stop()
        server.cleanup()


if __name__ == "__main__":
    main()
