#!/usr/bin/env python3
"""Classroom server benchmark: requests per second and p50/p99 latency for 1,
50, 200 and 1000 concurrent clients, memory per idle logged-in connection, and
accepting and releasing many connections, and how long other clients' requests
wait while one client saves a large project.

    python3 bench_server.py path/to/PlurexProServer [--seconds 2] [--pairs 5]
                            [--clients 1,50,200,1000] [--baseline other/PlurexProServer]
                            [--connections 10000] [--only-connections] [--only-requests]
                            [--only-large-save] [--save-mib 100]

Each client sends one request at a time in a closed loop, as an editor does.
Clients are spread over several worker processes so that the load generator is
not the bottleneck. Everything runs on 127.0.0.1. The CPU time of every
process during the timed window is shown beside the figures, in cores (1.00 =
one core busy the whole window): the generator's total and its busiest worker
(one asyncio process cannot use more than one core, so a busiest worker near
1.00 means the generator, not the program measured, set the pace), the
server's and the reference's; and the time the server and the generator were
ready to run but waited for a CPU (from /proc/<pid>/schedstat), which shows a
machine whose cores other work holds.

--baseline runs a second server program (an earlier build, say) in the same
turns, so that the two builds are compared pair by pair under the same load.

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
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "server", "tests"))
from pxpeer import (CMD_GET, CMD_LIST, CMD_LOGIN, CMD_SAVE, CMD_TIMES, VERSION, Peer, Server,  # noqa: E402
                    login_body, message, names_body, pack, welcome)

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
    async def window():
        """CPU seconds of this worker during the timed window, and seconds it
        was ready to run but waited for a CPU."""
        await asyncio.sleep(max(0.0, start_at - time.time()))
        cpu0, wait0 = time.process_time(), run_queue_seconds("self")
        await asyncio.sleep(seconds)
        return time.process_time() - cpu0, run_queue_seconds("self") - wait0

    async def run():
        latencies = []
        gate = asyncio.Semaphore(20)
        results = await asyncio.gather(window(), *[closed_loop(port, frame, seconds, start_at, latencies, gate)
                                                   for _ in range(clients)])
        return latencies, results[0]
    out.put(asyncio.run(run()))


def run_queue_seconds(pid):
    """Seconds the process's main thread has spent ready to run while every
    CPU was busy with something else (0 where the kernel keeps no count)."""
    try:
        with open("/proc/%s/schedstat" % pid) as stat:
            return int(stat.read().split()[1]) / 1e9
    except (OSError, IndexError, ValueError):
        return 0.0


def process_cpu_seconds(pid):
    """User and system time a process has used so far."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Run:
    """One timed run: requests/s, p50 and p99 ms, and CPU in cores of the
    generator (all workers, busiest worker) and of the program measured."""

    def __init__(self, count, seconds, latencies, worker_cpu, worker_wait, target_cpu, target_wait):
        self.rate = count / seconds
        self.p50 = latencies[count // 2] * 1000 if count else float("nan")
        self.p99 = latencies[min(count - 1, int(count * 0.99))] * 1000 if count else float("nan")
        self.generator = sum(worker_cpu) / seconds
        self.busiest = max(worker_cpu) / seconds
        self.generator_wait = sum(worker_wait) / seconds
        self.target = target_cpu / seconds
        self.target_wait = target_wait / seconds
        # CPU the program spent per answered request: what a loaded machine
        # changes least.
        self.us_per_request = target_cpu / count * 1e6 if count else float("nan")


def measure(port, pid, clients, frame, seconds):
    workers = min(clients, max(1, (os.cpu_count() or 2) - 1))
    shares = [clients // workers + (1 if i < clients % workers else 0) for i in range(workers)]
    out = multiprocessing.Queue()
    start_at = time.time() + 1.0 + clients / 200.0
    procs = [multiprocessing.Process(target=worker, args=(port, n, frame, seconds, start_at, out))
             for n in shares]
    for p in procs:
        p.start()
    time.sleep(max(0.0, start_at - time.time()))
    target0, wait0 = process_cpu_seconds(pid), run_queue_seconds(pid)
    time.sleep(seconds)
    target_cpu, target_wait = process_cpu_seconds(pid) - target0, run_queue_seconds(pid) - wait0
    latencies, worker_cpu, worker_wait = [], [], []
    for _ in procs:
        got, (cpu, wait) = out.get()
        latencies.extend(got)
        worker_cpu.append(cpu)
        worker_wait.append(wait)
    for p in procs:
        p.join()
    latencies.sort()
    return Run(len(latencies), seconds, latencies, worker_cpu, worker_wait, target_cpu, target_wait)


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


def one_large_save(port, pid, size_mib):
    """One client saves a project of size_mib MiB while another lists the projects,
    one request at a time: (the list requests' waits in ms, seconds from the save's
    first byte to its reply, server CPU seconds meanwhile)."""
    saver, other = Peer(port, timeout=300), Peer(port, timeout=300)
    try:
        assert saver.login()[1] == 118 and other.login()[1] == 118
        frame = message(CMD_SAVE, pack("large", os.urandom(1 << 20) * size_mib))
        done = []

        def save():
            saver.send(frame)
            done.append(saver.read_reply()[1])
        waits = []
        cpu0 = process_cpu_seconds(pid)
        t0 = time.perf_counter()
        thread = threading.Thread(target=save)
        thread.start()
        while thread.is_alive():
            started = time.perf_counter()
            assert other.request(CMD_LIST)[1] == 1
            waits.append((time.perf_counter() - started) * 1000)
        thread.join()
        took = time.perf_counter() - t0
        assert done == [1], done
        return waits, took, process_cpu_seconds(pid) - cpu0
    finally:
        saver.close()
        other.close()


def large_save_case(server, pairs, size_mib):
    runs = [one_large_save(server.port, server.proc.pid, size_mib) for _ in range(pairs)]
    print("\nAnother client's list requests while one client saves a %d MiB project (%d runs):" % (size_mib, pairs))
    print("| | median | range |")
    print("|---|---|---|")
    rows = [("requests answered meanwhile", "%.0f", lambda r: len(r[0])),
            ("request wait, median ms", "%.3f", lambda r: median(r[0]) if r[0] else float("nan")),
            ("request wait, worst ms", "%.1f", lambda r: max(r[0]) if r[0] else float("nan")),
            ("save, first byte to reply, s", "%.2f", lambda r: r[1]),
            ("server CPU during the save, s", "%.2f", lambda r: r[2])]
    for label, form, pick in rows:
        values = [pick(r) for r in runs]
        print(("| %s | " + form + " | " + form + "-" + form + " |") % (label, median(values), min(values), max(values)))
    print("load average after the saves: %.1f" % load_average(), flush=True)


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


def requests_case(server, reference, baseline, kinds, clients_list, pairs, seconds):
    """Every pair runs each program once, the first of them taking turns."""
    targets = [("server", server.port, server.proc.pid), ("reference", reference.port, reference.proc.pid)]
    if baseline:
        targets.append(("baseline", baseline.port, baseline.proc.pid))
    print("Requests: medians over the pairs; CPU in cores busy during the timed window.\n")
    head = ("| request | clients | requests/s server | requests/s reference | server / reference "
            "| server p50 ms | server p99 ms | reference p99 ms | server CPU us/request ")
    if baseline:
        head += ("| requests/s baseline | server / baseline | baseline p99 ms | baseline CPU us/request "
                 "| CPU/request server / baseline ")
    head += ("| server CPU | server waiting for a CPU | reference CPU "
             "| generator CPU (busiest worker) | generator waiting for a CPU |")
    print(head)
    print("|" + "---|" * (head.count("|") - 1))
    for label, frame in kinds:
        for clients in clients_list:
            runs = {name: [] for name, _, _ in targets}
            for r in range(pairs):
                shift = r % len(targets)
                for name, port, pid in targets[shift:] + targets[:shift]:
                    runs[name].append(measure(port, pid, clients, frame, seconds))
            ours, theirs = runs["server"], runs["reference"]
            row = "| %s | %d | %.0f | %.0f | x%.2f | %.2f | %.2f | %.2f | %.1f " % (
                label, clients, median([o.rate for o in ours]), median([t.rate for t in theirs]),
                median([o.rate / t.rate for o, t in zip(ours, theirs)]),
                median([o.p50 for o in ours]), median([o.p99 for o in ours]), median([t.p99 for t in theirs]),
                median([o.us_per_request for o in ours]))
            if baseline:
                base = runs["baseline"]
                row += "| %.0f | x%.2f | %.2f | %.1f | x%.2f " % (
                    median([b.rate for b in base]), median([o.rate / b.rate for o, b in zip(ours, base)]),
                    median([b.p99 for b in base]), median([b.us_per_request for b in base]),
                    median([o.us_per_request / b.us_per_request for o, b in zip(ours, base)]))
            row += "| %.2f | %.2f | %.2f | %.2f (%.2f) | %.2f |" % (
                median([o.target for o in ours]), median([o.target_wait for o in ours]),
                median([t.target for t in theirs]), median([o.generator for o in ours]),
                median([o.busiest for o in ours]), median([o.generator_wait for o in ours]))
            print(row, flush=True)
    print("CPU and waiting in cores over the timed window of the server's runs (the reference's CPU over its own).\n"
          "generator: up to %d worker processes; a busiest worker near 1.00 core means the generator set the pace;\n"
          "time waiting for a CPU means the machine did: other work held every core."
          % max(1, (os.cpu_count() or 2) - 1))
    print("load average after the requests: %.1f" % load_average(), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=2.0)
    parser.add_argument("--pairs", type=int, default=MIN_PAIRS)
    parser.add_argument("--idle", type=int, default=1000)
    parser.add_argument("--connections", type=int, default=10000)
    parser.add_argument("--only-connections", action="store_true")
    parser.add_argument("--only-requests", action="store_true")
    parser.add_argument("--only-large-save", action="store_true")
    parser.add_argument("--save-mib", type=int, default=100, help="size of the large save, MiB")
    parser.add_argument("--clients", default="1,50,200,1000",
                        help="comma-separated numbers of concurrent clients")
    parser.add_argument("--baseline", help="a second server program run in the same turns")
    args = parser.parse_args()
    clients_list = [int(n) for n in args.clients.split(",") if n.strip()]
    pairs = max(MIN_PAIRS, args.pairs)
    # The reference and the workers each hold one descriptor per client.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, 4 * max(clients_list) + 256)), hard))

    server = Server(args.server, "--quiet")
    reference = baseline = None
    try:
        # One stored project for the fetch and poll requests.
        async def store(port):
            reader, writer = await open_logged_in(port)
            writer.write(message(CMD_SAVE, pack("bench", os.urandom(PROJECT_SIZE))))
            await reader.readexactly(12)
            writer.close()
        asyncio.run(store(server.port))
        if args.baseline:
            baseline = Server(args.baseline, "--quiet")
            asyncio.run(store(baseline.port))
        kinds = [("poll (25, one name)", message(CMD_TIMES, names_body(["bench"]))),
                 ("fetch (21, 64 KiB)", message(CMD_GET, b"bench"))]
        reference = Reference(dict(reply_size(server.port, frame) for _, frame in kinds))
        print("%d cores, load average %.1f at the start; %d pairs of %.1f s runs, server and reference%s in turns."
              % (os.cpu_count() or 0, load_average(), pairs, args.seconds, " and baseline" if baseline else ""))
        print("Reference: a minimal asyncio responder giving replies of the same sizes (loopback floor).\n")
        if args.only_connections:
            connections_case(server, reference, pairs, args.connections)
            return
        if args.only_large_save:
            large_save_case(server, pairs, args.save_mib)
            return
        requests_case(server, reference, baseline, kinds, clients_list, pairs, args.seconds)
        if args.only_requests:
            return
        per_conn = [memory_per_idle_connection(server, args.idle) for _ in range(pairs)]
        print("\nmemory per idle logged-in connection: median %.1f KiB, range %.1f-%.1f KiB (%d connections, %d runs)"
              % (median(per_conn) / 1024, min(per_conn) / 1024, max(per_conn) / 1024, args.idle, pairs))
        connections_case(server, reference, pairs, args.connections)
        large_save_case(server, pairs, args.save_mib)
        print("peak resident memory: server %.1f MiB, reference %.1f MiB"
              % (status_kib(server.proc.pid, "VmHWM") / 1024, reference.peak_kib() / 1024))
        print("load average at the end: %.1f" % load_average())
    finally:
        if reference:
            reference.stop()
        for program in (server, baseline):
            if program:
                program.stop()
                program.cleanup()


if __name__ == "__main__":
    main()
