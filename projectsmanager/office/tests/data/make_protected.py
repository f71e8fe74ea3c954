#!/usr/bin/env python3
"""Writes protected-lesson.docx: a password-protected document's container as office
programs write it, a compound file (version 3, 512-byte sectors; version 4, 4096-byte
sectors, when the second argument is 4096) whose root holds the
streams "EncryptionInfo" (agile encryption, version 4.4, with its XML descriptor) and
"EncryptedPackage" (the package's size, then its encrypted bytes). The key values and the
package bytes are random stand-ins: the importer reads only the container's directory.
Both streams are 4096 bytes or more, so they lie in ordinary sectors and the file needs
no mini stream. Checked with olefile and msoffcrypto-tool (Debian python3-olefile,
python3-msoffcrypto-tool), which must list the two streams and call the file encrypted.

    /usr/bin/python3 make_protected.py protected-lesson.docx [4096]
"""
import base64
import random
import struct
import sys

SECTOR = 512  # set by main
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
rng = random.Random(1234)


def b64(n):
    return base64.b64encode(bytes(rng.getrandbits(8) for _ in range(n))).decode()


def encryption_info():
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<keyData saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
           'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"/>'
           '<dataIntegrity encryptedHmacKey="%s" encryptedHmacValue="%s"/>'
           '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<p:encryptedKey spinCount="100000" saltSize="16" blockSize="16" keyBits="256" hashSize="64" '
           'cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s" '
           'encryptedVerifierHashInput="%s" encryptedVerifierHashValue="%s" encryptedKeyValue="%s"/>'
           '</keyEncryptor></keyEncryptors></encryption>'
           % (b64(16), b64(64), b64(64), b64(16), b64(16), b64(64), b64(32)))
    info = struct.pack('<HHI', 4, 4, 0x40) + xml.encode()
    return info + b' ' * (4096 - len(info))


def encrypted_package(size=4096):
    return struct.pack('<Q', size) + bytes(rng.getrandbits(8) for _ in range(size))


def entry(name, kind, start, size, child=NOSTREAM, right=NOSTREAM):
    encoded = (name + '\0').encode('utf-16-le') if name else b''
    return (encoded.ljust(64, b'\0') + struct.pack('<HBBIII', len(encoded), kind, 1, NOSTREAM, right, child)
            + b'\0' * 16 + struct.pack('<I', 0) + b'\0' * 16 + struct.pack('<IQ', start, size))


def chain(fat, first, count):
    for s in range(first, first + count):
        fat[s] = s + 1 if s + 1 < first + count else END


def main(path, sector=512):
    global SECTOR
    SECTOR = sector
    version, shift = (4, 12) if sector == 4096 else (3, 9)
    streams = [('EncryptionInfo', encryption_info()), ('EncryptedPackage', encrypted_package())]
    fat = [FREE] * (SECTOR // 4)
    fat[0], fat[1] = FATSECT, END  # the table itself, then the directory
    data, starts, sector = b'', [], 2
    for _, stream in streams:
        count = -(-len(stream) // SECTOR)
        chain(fat, sector, count)
        starts.append(sector)
        data += stream.ljust(count * SECTOR, b'\0')
        sector += count
    assert sector <= len(fat)
    directory = (entry('Root Entry', 5, END, 0, child=1)
                 + entry(streams[0][0], 2, starts[0], len(streams[0][1]), right=2)
                 + entry(streams[1][0], 2, starts[1], len(streams[1][1])))
    directory += entry('', 0, 0, 0) * ((SECTOR - len(directory)) // 128)
    header = (bytes.fromhex('D0CF11E0A1B11AE1') + b'\0' * 16
              + struct.pack('<HHHHH', 0x3E, version, 0xFFFE, shift, 6) + b'\0' * 6
              + struct.pack('<IIIIIIIII', 1 if version == 4 else 0, 1, 1, 0, 4096, END, 0, END, 0)
              + struct.pack('<I', 0) + struct.pack('<I', FREE) * 108)
    header = header.ljust(SECTOR, b'\0')
    assert len(header) == SECTOR and len(directory) == SECTOR
    with open(path, 'wb') as out:
        out.write(header + struct.pack('<%dI' % len(fat), *fat) + directory + data)


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 512)
