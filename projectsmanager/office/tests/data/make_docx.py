#!/usr/bin/python3
"""Writes python-docx-lesson.docx with python3-docx (Debian package).

Covers: paragraph alignment (none, left, center, right, both), list paragraphs with
their own numbering properties and one that gets its list only from its style,
bold/italic/underline runs and the same properties switched off explicitly
(w:b/w:i w:val="0" and "false", w:u w:val="none"), colours, sizes (including an
odd number of half-points), complex-script fonts, text with markup characters,
an inline picture on its own and one followed by text, and enough paragraphs to
run past the bottom of the first page.
"""
import datetime
import sys

from docx import Document
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Cm, Pt, RGBColor

OUT = sys.argv[1] if len(sys.argv) > 1 else 'python-docx-lesson.docx'


def complex_font(run, name, size_half_points=None):
    """Sets the complex-script font (w:rFonts w:cs) and optionally its size (w:szCs)."""
    rpr = run._r.get_or_add_rPr()
    fonts = rpr.find(qn('w:rFonts'))
    if fonts is None:
        fonts = OxmlElement('w:rFonts')
        rpr.insert(0, fonts)
    fonts.set(qn('w:cs'), name)
    if size_half_points is not None:
        size = OxmlElement('w:szCs')
        size.set(qn('w:val'), str(size_half_points))
        rpr.append(size)


def switch_off_with_word_false(run, tag):
    """Writes <w:b w:val="false"/> (or w:i): the spelled-out form other programs write."""
    rpr = run._r.get_or_add_rPr()
    element = OxmlElement(tag)
    element.set(qn('w:val'), 'false')
    rpr.append(element)


def numbered(paragraph, num_id, level):
    """Gives the paragraph its own w:numPr, as list paragraphs of most programs carry."""
    ppr = paragraph._p.get_or_add_pPr()
    num_pr = OxmlElement('w:numPr')
    ilvl = OxmlElement('w:ilvl')
    ilvl.set(qn('w:val'), str(level))
    num = OxmlElement('w:numId')
    num.set(qn('w:val'), str(num_id))
    num_pr.append(ilvl)
    num_pr.append(num)
    ppr.append(num_pr)


def main():
    doc = Document()
    # Fixed document properties keep the file's text the same from run to run.
    fixed = datetime.datetime(2024, 1, 1, 12, 0, 0)
    doc.core_properties.created = fixed
    doc.core_properties.modified = fixed
    doc.core_properties.last_modified_by = 'fixtures'
    doc.core_properties.author = 'fixtures'

    # 1. Heading-like centred paragraph: bold 14 pt run in complex-script font Tahoma.
    p = doc.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.CENTER
    run = p.add_run('Water cycle')
    run.bold = True
    run.font.size = Pt(14)
    complex_font(run, 'Tahoma')

    # 2. Paragraph without properties (no w:pPr) and a run without w:rPr.
    doc.add_paragraph('Plain paragraph without properties.')

    # 3. Runs switched on and off.
    p = doc.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.LEFT
    p.add_run('Bold').bold = True
    p.add_run(' then ')
    p.add_run('italic').italic = True
    p.add_run(' then ')
    p.add_run('underlined').underline = True
    p.add_run(', ')
    off = p.add_run('bold off (0)')
    off.bold = False
    p.add_run(', ')
    off = p.add_run('italic off (0)')
    off.italic = False
    p.add_run(', ')
    off = p.add_run('underline none')
    off.underline = False
    p.add_run(', ')
    off = p.add_run('bold off (false)')
    switch_off_with_word_false(off, 'w:b')
    p.add_run(', ')
    off = p.add_run('italic off (false)')
    switch_off_with_word_false(off, 'w:i')
    p.add_run('.')

    # 4. Right-aligned paragraph with colours and sizes.
    p = doc.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.RIGHT
    red = p.add_run('Red 10.5 pt ')
    red.font.color.rgb = RGBColor(0xC0, 0x00, 0x00)
    red.font.size = Pt(10.5)
    blue = p.add_run('blue 18 pt')
    blue.font.color.rgb = RGBColor(0x1F, 0x4E, 0x79)
    blue.font.size = Pt(18)

    # 5. Justified paragraph in a right-to-left script with its complex-script font.
    p = doc.add_paragraph()
    p.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
    run = p.add_run('\u05de\u05d7\u05d6\u05d5\u05e8 \u05d4\u05de\u05d9\u05dd')
    run.font.rtl = True
    complex_font(run, 'David', 24)
    run = p.add_run(' (the water cycle in Hebrew) ')
    run = p.add_run('\u062f\u0648\u0631\u0629 \u0627\u0644\u0645\u0627\u0621')
    run.font.rtl = True
    complex_font(run, 'Arial Unicode MS')

    # 6. Text holding markup characters, which must arrive as written.
    doc.add_paragraph('Compare: a<b & c, and <i>not italic</i>.')

    # 7. Lists: the "List Bullet" and "List Number" styles carry numbering in
    #    styles.xml; most paragraphs also carry their own w:numPr.
    for level, text in ((0, 'Evaporation'), (1, 'from seas'), (1, 'from leaves'), (0, 'Condensation')):
        p = doc.add_paragraph(text, style='List Bullet')
        numbered(p, 1, level)
    doc.add_paragraph('Precipitation (list only through its style)', style='List Bullet')
    for text in ('First step', 'Second step'):
        p = doc.add_paragraph(text, style='List Number')
        numbered(p, 5, 0)

    # 8. Inline picture in its own paragraph: 5.08 x 2.54 cm (2 x 1 inch).
    doc.add_picture('picture.png', width=Cm(5.08), height=Cm(2.54))

    # 9. Picture followed by text in one paragraph.
    p = doc.add_paragraph()
    p.add_run().add_picture('picture.png', width=Cm(3.0), height=Cm(2.25))
    p.add_run(' Caption after the picture.')

    # 10. Enough text paragraphs to run past the first page.
    for i in range(1, 61):
        doc.add_paragraph('Filler paragraph %d: rain falls, rivers flow, the sea warms.' % i)

    doc.add_paragraph('Last paragraph.')
    doc.save(OUT)


if __name__ == '__main__':
    main()
