#!/usr/bin/env python3
"""Writes a word-processor document of N pages (default 1000) to the given .docx path.

The markup is the kind a word processor writes, not the least that would do: every
paragraph carries its revision ids, paragraph properties with a style, spacing and
alignment, and its runs their own fonts, sizes and language; words are split into runs
where bold, italic or a proofing mark begins or ends, and bookmarks are sprinkled in.
A page holds a heading and eight paragraphs of about sixty words (some 20 KiB of
markup); every tenth page also shows a picture of its own (noise, so it does not
compress).
"""
import random
import struct
import sys
import zipfile
import zlib

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
WP = 'http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing'
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
PIC = 'http://schemas.openxmlformats.org/drawingml/2006/picture'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'

WORDS = ('water evaporates from seas and lakes rises as vapour cools condenses into clouds droplets grow '
         'until they fall rain or snow flow back to the sea in rivers plants take up through their roots '
         'give off leaves the sun drives whole cycle warming surface air which carries moisture far inland').split()


def png(width, height, seed):
    rnd = random.Random(seed)
    rows = b''.join(b'\x00' + bytes(rnd.getrandbits(8) for _ in range(width * 3)) for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))


def rsid(rnd):
    return f'{rnd.getrandbits(32):08X}'


def run_properties(bold=False, italic=False, size=24):
    return ('<w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Arial"/>'
            + ('<w:b/><w:bCs/>' if bold else '') + ('<w:i/><w:iCs/>' if italic else '')
            + f'<w:sz w:val="{size}"/><w:szCs w:val="{size}"/><w:lang w:val="en-GB"/></w:rPr>')


def run(rnd, text, bold=False, italic=False, size=24):
    return (f'<w:r w:rsidRPr="{rsid(rnd)}">{run_properties(bold, italic, size)}'
            f'<w:t xml:space="preserve">{text}</w:t></w:r>')


def body_paragraph(rnd, page, number):
    words = [rnd.choice(WORDS) for _ in range(60)]
    words[0] = words[0].capitalize()
    runs = []
    start = 0
    while start < len(words):
        length = rnd.randint(4, 12)
        piece = ' '.join(words[start:start + length]) + ' '
        style = rnd.random()
        if style < 0.12:
            runs.append(run(rnd, piece, bold=True))
        elif style < 0.2:
            runs.append(run(rnd, piece, italic=True))
        elif style < 0.28:
            runs.append('<w:proofErr w:type="spellStart"/>' + run(rnd, piece) + '<w:proofErr w:type="spellEnd"/>')
        else:
            runs.append(run(rnd, piece))
        start += length
    if number == 3:
        runs.append(f'<w:bookmarkStart w:id="{page}" w:name="_Ref{page}"/><w:bookmarkEnd w:id="{page}"/>')
    ident = rsid(rnd)
    return (f'<w:p w:rsidR="{ident}" w:rsidRDefault="{ident}" w:rsidP="{ident}"><w:pPr><w:pStyle w:val="BodyText"/>'
            '<w:spacing w:after="120" w:line="276" w:lineRule="auto"/><w:ind w:firstLine="284"/><w:jc w:val="both"/>'
            f'{run_properties()}</w:pPr>' + ''.join(runs) + '</w:p>')


def heading(rnd, page):
    ident = rsid(rnd)
    return (f'<w:p w:rsidR="{ident}" w:rsidRDefault="{ident}"><w:pPr><w:pStyle w:val="Heading2"/>'
            '<w:keepNext/><w:spacing w:before="240" w:after="120"/><w:jc w:val="left"/>'
            f'{run_properties(bold=True, size=32)}</w:pPr>'
            + run(rnd, f'Section {page}: the water cycle', bold=True, size=32) + '</w:p>')


def picture(page, rid):
    cx, cy = 3600000, 2700000
    return (f'<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" '
            f'distR="0"><wp:extent cx="{cx}" cy="{cy}"/><wp:docPr id="{page}" name="Picture {page}"/>'
            f'<a:graphic><a:graphicData uri="{PIC}"><pic:pic><pic:nvPicPr><pic:cNvPr id="{page}" '
            f'name="image{page}.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="{rid}"/>'
            '<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>'
            f'<a:ext cx="{cx}" cy="{cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>'
            '</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>')


def main():
    path = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rnd = random.Random(7)
    body = []
    relations = []
    media = {}
    for page in range(1, pages + 1):
        body.append(heading(rnd, page))
        if page % 10 == 1:
            rid = f'rId{100 + page}'
            relations.append(f'<Relationship Id="{rid}" Type="{R}/image" Target="media/image{page}.png"/>')
            media[f'word/media/image{page}.png'] = png(160, 120, page)
            body.append(picture(page, rid))
        body.extend(body_paragraph(rnd, page, n) for n in range(8))
        body.append('<w:p><w:r><w:br w:type="page"/></w:r></w:p>')
    section = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1134" w:right="850" w:bottom="1134" '
               'w:left="1701" w:header="708" w:footer="708" w:gutter="0"/><w:cols w:space="708"/></w:sectPr>')
    files = {
        '[Content_Types].xml': (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/'
            'package/2006/content-types"><Default Extension="png" ContentType="image/png"/><Default Extension="rels" '
            'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
            'ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>'),
        '_rels/.rels': (
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{REL}"><Relationship '
            f'Id="rId1" Type="{R}/officeDocument" Target="word/document.xml"/></Relationships>'),
        'word/_rels/document.xml.rels': (
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{REL}">'
            + ''.join(relations) + '</Relationships>'),
        'word/document.xml': (
            f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="{W}" xmlns:r="{R}" '
            f'xmlns:wp="{WP}" xmlns:a="{A}" xmlns:pic="{PIC}"><w:body>' + ''.join(body) + section
            + '</w:body></w:document>'),
    }
    files.update(media)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data if isinstance(data, bytes) else data.encode('utf-8'))


if __name__ == '__main__':
    main()
