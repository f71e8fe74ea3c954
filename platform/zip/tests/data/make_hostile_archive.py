#!/usr/bin/env python3
"""Writes one hostile archive, byte by byte, for the unpacking tests.

Usage: make_hostile_archive.py KIND OUTPUT
Every archive starts with a harmless entry "good.txt", so a test can see that
nothing at all is written when the archive is refused.
"""
import struct
import sys
import zlib

MIB = 1024 * 1024


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


class Entry:
    def __init__(self, name, content, method=8):
        self.name = name.encode()
        self.size = len(content)
        self.crc = zlib.crc32(content)
        self.method = method
        self.data = deflate(content) if method == 8 else content
        self.compressed = len(self.data)
        self.offset = None  # the local header's offset once written


def local_header(e):
    return struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0x0800, e.method, 0, 0x21,
                       e.crc, e.compressed, e.size, len(e.name), 0) + e.name


def central_record(e):
    return struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 0x0314, 20, 0x0800, e.method, 0, 0x21,
                       e.crc, e.compressed, e.size, len(e.name), 0, 0, 0, 0, 0o100644 << 16,
                       e.offset) + e.name


def end_record(count, size, offset):
    return struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, count & 0xFFFF, count & 0xFFFF, size, offset, 0)


def archive(entries, records=None):
    """Writes the entries whose offset is unset; records default to all entries."""
    out = bytearray()
    for e in entries:
        if e.offset is None:
            e.offset = len(out)
            out += local_header(e) + e.data
    directory = b''.join(central_record(e) for e in (records or entries))
    return bytes(out) + directory + end_record(len(records or entries), len(directory), len(out))


def good():
    return Entry('good.txt', b'a harmless first entry\n')


def shared_records(count, content):
    """count central records that all name the data of one local entry."""
    first = good()
    shared = Entry('part0.bin', content)
    body = bytearray()
    for e in (first, shared):
        e.offset = len(body)
        body += local_header(e) + e.data
    records = [first, shared]
    for i in range(1, count):
        copy = Entry('part%d.bin' % i, b'')
        copy.__dict__.update({k: v for k, v in shared.__dict__.items() if k != 'name'})
        records.append(copy)
    directory = b''.join(central_record(e) for e in records)
    return bytes(body) + directory + end_record(len(records), len(directory), len(body))


def partial_overlap():
    """The second entry's header lies inside the first entry's stored data."""
    first = good()
    inner = Entry('inner.txt', b'hidden inside the outer entry\n', method=0)
    inner_bytes = local_header(inner) + inner.data
    outer = Entry('outer.bin', b'0123456789' + inner_bytes + b'9876543210', method=0)
    out = bytearray()
    for e in (first, outer):
        e.offset = len(out)
        out += local_header(e) + e.data
    inner.offset = outer.offset + len(local_header(outer)) + 10
    directory = b''.join(central_record(e) for e in (first, outer, inner))
    return bytes(out) + directory + end_record(3, len(directory), len(out))


def separate_bomb(count, size):
    """count entries of size zero bytes each, every one with its own data."""
    zeros = Entry('part.bin', bytes(size))
    entries = [good()]
    for i in range(count):
        e = Entry('part%d.bin' % i, b'')
        e.__dict__.update({k: v for k, v in zeros.__dict__.items() if k not in ('name', 'offset')})
        entries.append(e)
    return archive(entries)


def past_directory():
    """A stored entry whose size takes in the central directory's first bytes,
    with the CRC of exactly those bytes, so a reader that trusts it reads on."""
    first = good()
    leak = Entry('leak.txt', b'short\n', method=0)
    out = archive([first, leak])
    directory_offset = struct.unpack('<I', out[-6:-2])[0]
    stolen = 30
    data_start = leak.offset + len(local_header(leak))
    content = out[data_start:directory_offset] + out[directory_offset:directory_offset + stolen]
    for _ in range(3):  # the directory holds the size and CRC it describes
        leak.size = leak.compressed = len(content)
        leak.crc = zlib.crc32(content)
        body = bytearray(out[:directory_offset])
        body[leak.offset:data_start] = local_header(leak)
        directory = central_record(first) + central_record(leak)
        out = bytes(body) + directory + end_record(2, len(directory), directory_offset)
        content = out[data_start:directory_offset + stolen]
    return out


def wrapped_count(count):
    """count tiny entries; the 16-bit count of the end record wraps."""
    entries = [good()] + [Entry('f/%05d.txt' % i, b'x', method=0) for i in range(count - 1)]
    return archive(entries)


def bad_crc_last():
    """Sound entries, then one whose content does not match its CRC."""
    entries = [good(), Entry('media/picture.bin', bytes(range(256)) * 64), Entry('z.txt', b'checked last\n')]
    entries[-1].crc ^= 0x5A5A5A5A
    return archive(entries)


KINDS = {
    'shared-data': lambda: shared_records(3, bytes(range(256)) * 4),
    'shared-bomb': lambda: shared_records(127, bytes(MIB)),
    'partial-overlap': partial_overlap,
    'separate-bomb': lambda: separate_bomb(8, 16 * MIB),
    'past-directory': past_directory,
    'wrapped-count': lambda: wrapped_count(70000),
    'bad-crc-last': bad_crc_last,
}

if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] not in KINDS:
        sys.exit('usage: make_hostile_archive.py {%s} OUTPUT' % ','.join(KINDS))
    with open(sys.argv[2], 'wb') as f:
        f.write(KINDS[sys.argv[1]]())
