#!/usr/bin/env python3
"""Writes a presentation of N slides (default 100) to the given .pptx path.

Every slide has a title and a body placeholder of three levelled paragraphs, a free text
box and a picture of its own (noise, so it does not compress); the one master carries a
logo picture, shown on every slide, and its title, body and other text styles; the one
layout places the placeholders and has list styles of its own.
"""
import random
import struct
import sys
import zipfile
import zlib

P = 'http://schemas.openxmlformats.org/presentationml/2006/main'
A = 'http://schemas.openxmlformats.org/drawingml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
REL = 'http://schemas.openxmlformats.org/package/2006/relationships'


def png(width, height, seed):
    rnd = random.Random(seed)
    rows = b''.join(b'\x00' + bytes(rnd.getrandbits(8) for _ in range(width * 3)) for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))


def part(root, children):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<{root} xmlns:a="{A}" xmlns:p="{P}" xmlns:r="{R}">{children}</{root}>')


def rels(entries):
    body = ''.join(f'<Relationship Id="{i}" Type="{R}/{kind}" Target="{target}"/>' for i, kind, target in entries)
    return f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="{REL}">{body}</Relationships>'


def xfrm(x, y, cx, cy, tag='a:xfrm'):
    return f'<{tag}><a:off x="{x}" y="{y}"/><a:ext cx="{cx}" cy="{cy}"/></{tag}>'


def levels(size, colour):
    return ''.join(
        f'<a:lvl{n}pPr marL="{n * 342900}" algn="l"><a:buFont typeface="Arial"/><a:buChar char="•"/>'
        f'<a:defRPr sz="{size - 200 * n}" b="{1 if n == 1 else 0}"><a:solidFill><a:srgbClr val="{colour}"/>'
        f'</a:solidFill></a:defRPr></a:lvl{n}pPr>' for n in range(1, 10))


def placeholder(kind, idx, transform, body):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{idx + 2}" name="{kind} {idx}"/><p:cNvSpPr/><p:nvPr>'
            f'<p:ph type="{kind}" idx="{idx}"/></p:nvPr></p:nvSpPr><p:spPr>{transform}</p:spPr>'
            f'<p:txBody><a:bodyPr/>{body}</p:txBody></p:sp>')


def picture(rid, transform):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="9" name="Picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
            f'<p:blipFill><a:blip r:embed="{rid}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'
            f'<p:spPr>{transform}</p:spPr></p:pic>')


def paragraph(text, level=0, bold=False):
    return (f'<a:p><a:pPr lvl="{level}"/><a:r><a:rPr lang="en-GB" sz="2400" b="{int(bold)}"/>'
            f'<a:t>{text}</a:t></a:r></a:p>')


COLOUR_MAP = ('<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" '
              'accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" '
              'folHlink="folHlink"/>')


def theme():
    colours = ''.join(f'<a:{name}><a:srgbClr val="{value}"/></a:{name}>' for name, value in (
        ('dk1', '000000'), ('lt1', 'FFFFFF'), ('dk2', '1F497D'), ('lt2', 'EEECE1'), ('accent1', '4F81BD'),
        ('accent2', 'C0504D'), ('accent3', '9BBB59'), ('accent4', '8064A2'), ('accent5', '4BACC6'),
        ('accent6', 'F79646'), ('hlink', '0000FF'), ('folHlink', '800080')))
    fonts = '<a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>'
    solid = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    line = f'<a:ln w="9525">{solid}</a:ln>'
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Plain">'
            f'<a:themeElements><a:clrScheme name="Plain">{colours}</a:clrScheme>'
            f'<a:fontScheme name="Plain"><a:majorFont>{fonts}</a:majorFont><a:minorFont>{fonts}</a:minorFont>'
            f'</a:fontScheme><a:fmtScheme name="Plain"><a:fillStyleLst>{solid * 3}</a:fillStyleLst>'
            f'<a:lnStyleLst>{line * 3}</a:lnStyleLst><a:effectStyleLst>'
            + '<a:effectStyle><a:effectLst/></a:effectStyle>' * 3
            + f'</a:effectStyleLst><a:bgFillStyleLst>{solid * 3}</a:bgFillStyleLst></a:fmtScheme>'
            '</a:themeElements></a:theme>')


THEME = theme()


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    side = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    files = {}
    kind = 'application/vnd.openxmlformats-officedocument.presentationml.'
    overrides = [('/ppt/presentation.xml', kind + 'presentation.main+xml'),
                 ('/ppt/slideMasters/slideMaster1.xml', kind + 'slideMaster+xml'),
                 ('/ppt/slideLayouts/slideLayout1.xml', kind + 'slideLayout+xml'),
                 ('/ppt/theme/theme1.xml', 'application/vnd.openxmlformats-officedocument.theme+xml')]
    overrides += [(f'/ppt/slides/slide{n}.xml', kind + 'slide+xml') for n in range(1, count + 1)]
    files['[Content_Types].xml'] = (
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
        'content-types"><Default Extension="png" ContentType="image/png"/><Default Extension="xml" '
        'ContentType="application/xml"/><Default Extension="rels" '
        'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        + ''.join(f'<Override PartName="{name}" ContentType="{type}"/>' for name, type in overrides)
        + '</Types>')
    files['_rels/.rels'] = rels([('rId1', 'officeDocument', 'ppt/presentation.xml')])
    slide_ids = ''.join(f'<p:sldId id="{256 + n}" r:id="rId{n + 2}"/>' for n in range(count))
    files['ppt/presentation.xml'] = part(
        'p:presentation', f'<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
        f'<p:sldIdLst>{slide_ids}</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/>')
    files['ppt/_rels/presentation.xml.rels'] = rels(
        [('rId1', 'slideMaster', 'slideMasters/slideMaster1.xml')]
        + [(f'rId{n + 2}', 'slide', f'slides/slide{n + 1}.xml') for n in range(count)])
    files['ppt/slideMasters/slideMaster1.xml'] = part(
        'p:sldMaster', '<p:cSld><p:spTree>' + picture('rId2', xfrm(8000000, 100000, 900000, 600000))
        + '</p:spTree></p:cSld>' + COLOUR_MAP
        + '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst><p:txStyles>'
        f'<p:titleStyle>{levels(4400, "1F3864")}</p:titleStyle><p:bodyStyle>{levels(2800, "000000")}</p:bodyStyle>'
        f'<p:otherStyle>{levels(1800, "333333")}</p:otherStyle></p:txStyles>')
    files['ppt/slideMasters/_rels/slideMaster1.xml.rels'] = rels(
        [('rId1', 'slideLayout', '../slideLayouts/slideLayout1.xml'), ('rId2', 'image', '../media/logo.png'),
         ('rId3', 'theme', '../theme/theme1.xml')])
    files['ppt/theme/theme1.xml'] = THEME
    files['ppt/media/logo.png'] = png(120, 80, 0)
    files['ppt/slideLayouts/slideLayout1.xml'] = part(
        'p:sldLayout', '<p:cSld><p:spTree>'
        + placeholder('title', 0, xfrm(457200, 274638, 8229600, 1143000), f'<a:lstStyle>{levels(4000, "112233")}</a:lstStyle>')
        + placeholder('body', 1, xfrm(457200, 1600200, 8229600, 4525963), f'<a:lstStyle>{levels(2600, "223344")}</a:lstStyle>')
        + '</p:spTree></p:cSld>')
    files['ppt/slideLayouts/_rels/slideLayout1.xml.rels'] = rels(
        [('rId1', 'slideMaster', '../slideMasters/slideMaster1.xml')])
    for n in range(1, count + 1):
        shapes = (placeholder('title', 0, '', paragraph(f'Slide {n}: the title', bold=True))
                  + placeholder('body', 1, '', paragraph(f'First point of slide {n}')
                                + paragraph('A second, indented point', 1) + paragraph('And a third', 2))
                  + f'<p:sp><p:nvSpPr><p:cNvPr id="20" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
                  f'<p:spPr>{xfrm(457200, 6000000, 4000000, 400000)}</p:spPr><p:txBody><a:bodyPr/>'
                  + paragraph(f'Note {n}') + '</p:txBody></p:sp>'
                  + picture('rId2', xfrm(5000000, 3000000, 3000000, 3000000)))
        files[f'ppt/slides/slide{n}.xml'] = part('p:sld', f'<p:cSld><p:spTree>{shapes}</p:spTree></p:cSld>')
        files[f'ppt/slides/_rels/slide{n}.xml.rels'] = rels(
            [('rId1', 'slideLayout', '../slideLayouts/slideLayout1.xml'), ('rId2', 'image', f'../media/image{n}.png')])
        files[f'ppt/media/image{n}.png'] = png(side, side, n)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data if isinstance(data, bytes) else data.encode('utf-8'))


if __name__ == '__main__':
    main()
