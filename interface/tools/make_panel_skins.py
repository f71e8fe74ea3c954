#!/usr/bin/env python3
"""Draws the scene tool panel skins, the command and panel-head icons and the
project-tree pictures, and writes the icon pack.

    python3 interface/tools/make_panel_skins.py BUILD/bin/px_render_svg

Every picture is written here as SVG and rendered to PNG by px_render_svg (a Qt
SVG renderer built from interface/tools). Flat style: a slate line drawing with
one blue accent on transparent ground for command icons (they sit on the light
panel buttons), white drawings for the panel heads (they sit on the blue head).
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "skins"))

BLUE = "#3d7cc9"
BLUE_DARK = "#2f6db5"
BLUE_LIGHT = "#5a93d6"
SLATE = "#34495e"
RED = "#d0493f"
GREEN = "#3f9d5a"
YELLOW = "#e8b339"
PANEL = "#fbfcfd"
HOVER = "#e3edf8"
PRESS = "#c9dbf0"
LINE = "#c8d2dc"


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
            % (w, h, w, h, body))


def stroke(colour, width=2.4, fill="none"):
    return 'fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
        fill, colour, width)


# ---- glyph pieces, drawn in a 32 x 32 box ---------------------------------

def page(c=SLATE, x=8, y=4, w=16, h=24, fill="#ffffff"):
    f = 6
    return ('<path d="M%g %g h%g l%g %g v%g h%g z" %s/>' % (x, y, w - f, f, f, h - f, -w, stroke(c, 2, fill))
            + '<path d="M%g %g v%g h%g" %s/>' % (x + w - f, y, f, f, stroke(c, 2)))


def plus(cx, cy, c=GREEN, r=5):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r + 1.5, c)
            + '<path d="M%g %g h%g M%g %g v%g" %s/>' % (cx - r + 2, cy, 2 * r - 4, cx, cy - r + 2, 2 * r - 4,
                                                       stroke("#ffffff", 2)))


def badge_x(cx, cy, c=RED, r=5):
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r + 1.5, c)
            + '<path d="M%g %g l%g %g M%g %g l%g %g" %s/>' % (cx - 2.5, cy - 2.5, 5, 5, cx + 2.5, cy - 2.5, -5, 5,
                                                           stroke("#ffffff", 2)))


def arrow_down(cx, y1, y2, c=BLUE):
    return '<path d="M%g %g V%g M%g %g l5 5 l5 -5" %s/>' % (cx, y1, y2, cx - 5, y2 - 5, stroke(c, 2.6))


def arrow_up(cx, y1, y2, c=BLUE):
    return '<path d="M%g %g V%g M%g %g l5 -5 l5 5" %s/>' % (cx, y1, y2, cx - 5, y2 + 5, stroke(c, 2.6))


def text(s, x=16, y=23, size=20, c=SLATE, weight="bold", style="normal", family="Liberation Serif", deco=""):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" font-style="%s" '
            'text-anchor="middle" fill="%s"%s>%s</text>' % (x, y, family, size, weight, style, c,
                                                            ' text-decoration="%s"' % deco if deco else "", s))


def lines(rows, c=SLATE):
    return "".join('<path d="M%g %g H%g" %s/>' % (x1, y, x2, stroke(c, 2.4)) for x1, x2, y in rows)


def floppy(c=SLATE):
    return ('<path d="M6 6 h16 l4 4 v16 h-20 z" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<rect x="10" y="6" width="10" height="7" fill="%s"/>' % BLUE
            + '<rect x="10" y="18" width="12" height="8" rx="1" %s/>' % stroke(c, 1.8, HOVER))


def folder(c=SLATE):
    return ('<path d="M4 9 h8 l3 3 h13 v14 h-24 z" %s/>' % stroke(c, 2.2, "#f6d57a")
            + '<path d="M4 15 h24" %s/>' % stroke(c, 1.6))


def server(c=SLATE):
    return ('<rect x="7" y="5" width="18" height="8" rx="2" %s/>' % stroke(c, 2, "#ffffff")
            + '<rect x="7" y="15" width="18" height="8" rx="2" %s/>' % stroke(c, 2, "#ffffff")
            + '<circle cx="11" cy="9" r="1.5" fill="%s"/><circle cx="11" cy="19" r="1.5" fill="%s"/>' % (GREEN, GREEN)
            + '<path d="M16 23 v4 M9 27 h14" %s/>' % stroke(c, 2))


def picture(c=SLATE):
    return ('<rect x="4" y="7" width="24" height="18" rx="2" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<path d="M6 23 l7 -8 l5 5 l3 -3 l5 5 z" fill="%s"/>' % BLUE
            + '<circle cx="21" cy="12" r="2.5" fill="%s"/>' % YELLOW)


def note(c=SLATE):
    return ('<path d="M12 24 V8 l12 -3 v15" %s/>' % stroke(c, 2.4)
            + '<ellipse cx="9" cy="24" rx="4" ry="3" fill="%s"/><ellipse cx="21" cy="21" rx="4" ry="3" fill="%s"/>'
            % (BLUE, BLUE))


def table(c=SLATE):
    return ('<rect x="4" y="6" width="24" height="20" rx="1.5" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<rect x="4" y="6" width="24" height="6" fill="%s"/>' % BLUE
            + '<path d="M4 12 H28 M4 19 H28 M12 6 V26 M20 6 V26" %s/>' % stroke(c, 1.6))


def globe(c=SLATE):
    return ('<circle cx="16" cy="16" r="11" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<ellipse cx="16" cy="16" rx="5" ry="11" %s/>' % stroke(BLUE, 1.8)
            + '<path d="M5 16 H27 M7 10 H25 M7 22 H25" %s/>' % stroke(BLUE, 1.6))


def film(c=SLATE):
    return ('<rect x="4" y="7" width="24" height="18" rx="3" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<path d="M13 11 v10 l9 -5 z" fill="%s"/>' % RED)


def flash(c=SLATE):
    return ('<rect x="5" y="5" width="22" height="22" rx="4" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<path d="M18 7 l-8 11 h6 l-2 8 l8 -11 h-6 z" fill="%s"/>' % RED)


def formula(c=SLATE):
    return ('<path d="M24 7 H9 l7 9 l-7 9 H24" %s/>' % stroke(c, 2.6)
            + '<path d="M24 7 v3 M24 25 v-3" %s/>' % stroke(BLUE, 2.6))


def test(c=SLATE):
    return ('<rect x="6" y="4" width="20" height="24" rx="2" %s/>' % stroke(c, 2.2, "#ffffff")
            + '<path d="M10 11 l2 2 l3 -4 M10 20 l2 2 l3 -4" %s/>' % stroke(GREEN, 2)
            + '<path d="M18 12 h5 M18 21 h5" %s/>' % stroke(c, 2))


def pencil(x=0, y=0, c=SLATE):
    return ('<g transform="translate(%g %g)"><path d="M20 5 l7 7 l-14 14 h-7 v-7 z" %s/>' % (x, y, stroke(c, 2, YELLOW))
            + '<path d="M17 8 l7 7" %s/></g>' % stroke(c, 2))


def gear(cx=16, cy=16, c=SLATE):
    teeth = "".join('<rect x="%g" y="%g" width="5" height="6" fill="%s" transform="rotate(%d %g %g)"/>'
                    % (cx - 2.5, cy - 13, c, a, cx, cy) for a in range(0, 360, 45))
    return teeth + '<circle cx="%g" cy="%g" r="9" fill="%s"/><circle cx="%g" cy="%g" r="3.5" fill="#ffffff"/>' % (
        cx, cy, c, cx, cy)


def magnifier(sign, c=SLATE):
    body = '<circle cx="13" cy="13" r="8.5" %s/>' % stroke(c, 2.4, "#ffffff")
    body += '<path d="M19.5 19.5 L27 27" %s/>' % stroke(c, 3.6)
    body += '<path d="M9 13 H17" %s/>' % stroke(BLUE, 2.4)
    if sign == "+":
        body += '<path d="M13 9 V17" %s/>' % stroke(BLUE, 2.4)
    return body


def chain(c=SLATE):
    return ('<rect x="3" y="12" width="14" height="8" rx="4" transform="rotate(-35 10 16)" %s/>' % stroke(c, 2.4)
            + '<rect x="15" y="12" width="14" height="8" rx="4" transform="rotate(-35 22 16)" %s/>' % stroke(BLUE, 2.4))


def align(kind):
    rows = {"left": [(5, 27, 8), (5, 20, 13), (5, 27, 18), (5, 18, 23)],
            "center": [(5, 27, 8), (9, 23, 13), (5, 27, 18), (10, 22, 23)],
            "right": [(5, 27, 8), (12, 27, 13), (5, 27, 18), (14, 27, 23)]}[kind]
    return lines(rows)


def speech_bubble(c=SLATE):
    return '<path d="M5 7 h22 v14 h-12 l-6 5 v-5 h-4 z" %s/>' % stroke(c, 2.2, "#ffffff")


# ---- command icons: id, file name, body -----------------------------------

COMMANDS = [
    (0, "new_page", page() + plus(23, 23)),
    (1, "open_document", folder() + arrow_up(22, 25, 15)),
    (2, "save_as", floppy() + pencil(6, 8)),
    (3, "delete_items", '<path d="M8 10 h16 l-1.5 17 h-13 z" %s/>' % stroke(SLATE, 2.2, "#ffffff")
     + '<path d="M6 10 H26 M13 6 h6 M13 14 v9 M19 14 v9" %s/>' % stroke(SLATE, 2.2) + badge_x(24, 8)),
    (4, "text", text("T", 16, 25, 24, SLATE, "bold", family="Liberation Sans")
     + '<path d="M6 28 H26" %s/>' % stroke(BLUE, 2.4)),
    (5, "picture", picture()),
    (6, "font", text("A", 12, 25, 22, SLATE, family="Liberation Serif") + text("a", 24, 25, 15, BLUE)),
    (7, "text_colour", text("A", 16, 21, 20, SLATE, family="Liberation Sans")
     + '<rect x="5" y="24" width="22" height="5" rx="1" fill="%s"/>' % RED),
    (8, "insert_text_file", page() + lines([(11, 19, 14), (11, 21, 18), (11, 17, 22)], BLUE)),
    (9, "align_left", align("left")),
    (10, "align_centre", align("center")),
    (11, "align_right", align("right")),
    (12, "replace_picture", picture() + '<circle cx="24" cy="24" r="6.5" fill="%s"/>' % GREEN
     + '<path d="M21 24 a3 3 0 1 1 3 3 M20 22 l1 2 l2 -1" %s/>' % stroke("#ffffff", 1.6)),
    (13, "audio", note()),
    (14, "replace_audio", note() + '<circle cx="24" cy="24" r="6.5" fill="%s"/>' % GREEN
     + '<path d="M21 24 a3 3 0 1 1 3 3 M20 22 l1 2 l2 -1" %s/>' % stroke("#ffffff", 1.6)),
    (17, "table", table()),
    (20, "save_to_server", server() + arrow_up(25, 30, 20, GREEN)),
    (21, "zoom_in", magnifier("+")),
    (22, "zoom_out", magnifier("-")),
    (23, "add_hyperlink", chain() + plus(25, 24)),
    (24, "edit_hyperlink", chain() + pencil(8, 10)),
    (25, "remove_hyperlink", chain() + badge_x(25, 24)),
    (31, "previous_element", '<path d="M20 6 L10 16 L20 26" %s/>' % stroke(SLATE, 3.4)),
    (32, "next_element", '<path d="M12 6 L22 16 L12 26" %s/>' % stroke(SLATE, 3.4)),
    (33, "new_document", page(x=7, y=3, w=18, h=25) + '<path d="M10 12 h8 M10 16 h10" %s/>' % stroke(BLUE, 2)
     + plus(23, 23)),
    (44, "colour_theme", '<path d="M16 4 a12 12 0 1 0 0 24 c3 0 3 -3 1 -5 c-2 -2 0 -5 3 -5 h4 a4 4 0 0 0 4 -4 '
     'c0 -6 -5 -10 -12 -10 z" %s/>' % stroke(SLATE, 2.2, "#ffffff")
     + '<circle cx="10" cy="12" r="2.5" fill="%s"/><circle cx="16" cy="9" r="2.5" fill="%s"/>'
       '<circle cx="9" cy="19" r="2.5" fill="%s"/>' % (RED, YELLOW, BLUE)),
    (45, "server_list", server() + lines([(20, 29, 30)], BLUE)),
    (47, "open_from_server", server() + arrow_down(25, 19, 30, GREEN)),
    (50, "close_window", '<rect x="5" y="5" width="22" height="22" rx="3" %s/>' % stroke(SLATE, 2.2, "#ffffff")
     + '<path d="M11 11 L21 21 M21 11 L11 21" %s/>' % stroke(RED, 3)),
    (55, "bold", text("B", 16, 24, 22, SLATE, "bold", family="Liberation Sans")),
    (56, "italic", text("I", 16, 24, 22, SLATE, "bold", "italic")),
    (57, "plain_text", text("A", 13, 24, 20, SLATE, "normal", family="Liberation Sans") + badge_x(24, 24, BLUE, 4)),
    (58, "strike_out", text("S", 16, 24, 22, SLATE, "normal", family="Liberation Sans")
     + '<path d="M6 17 H26" %s/>' % stroke(RED, 2.4)),
    (59, "underline", text("U", 16, 22, 20, SLATE, "normal", family="Liberation Sans")
     + '<path d="M7 27 H25" %s/>' % stroke(BLUE, 2.6)),
    (61, "formula", formula()),
    (62, "edit_formula", formula() + pencil(6, 8)),
    (100, "web_page", globe()),
    (101, "online_video", film()),
    (102, "flash", flash()),
    (111, "about", '<circle cx="16" cy="16" r="12" fill="%s"/>' % BLUE
     + text("i", 16, 24, 19, "#ffffff", "bold", family="Liberation Serif")),
    (113, "save", floppy()),
    (120, "interface_mode", '<rect x="4" y="6" width="24" height="18" rx="2" %s/>' % stroke(SLATE, 2.2, "#ffffff")
     + '<rect x="4" y="6" width="24" height="5" fill="%s"/>' % BLUE
     + '<path d="M12 28 h8 M16 24 v4" %s/>' % stroke(SLATE, 2.2)
     + '<rect x="8" y="14" width="6" height="6" fill="%s"/>' % YELLOW),
    (121, "object_properties", '<rect x="5" y="5" width="22" height="22" rx="2" %s/>'
     % stroke(SLATE, 2, "#ffffff") + lines([(9, 15, 11), (9, 23, 16), (9, 19, 21)], BLUE)
     + '<rect x="20" y="8" width="4" height="6" fill="%s"/>' % GREEN),
    (125, "scenario", '<circle cx="8" cy="9" r="4" %s/>' % stroke(SLATE, 2, "#ffffff")
     + '<circle cx="24" cy="23" r="4" %s/>' % stroke(SLATE, 2, BLUE)
     + '<path d="M12 9 h6 a4 4 0 0 1 4 4 v2" %s/><path d="M18.5 13.5 l3.5 4 l3.5 -4" %s/>'
       % (stroke(SLATE, 2), stroke(SLATE, 2))),
    (126, "test_launcher", test()),
    (127, "replace_test", test() + '<circle cx="24" cy="24" r="6.5" fill="%s"/>' % GREEN
     + '<path d="M21 24 a3 3 0 1 1 3 3 M20 22 l1 2 l2 -1" %s/>' % stroke("#ffffff", 1.6)),
    (128, "slide_properties", page() + gear(22, 22, BLUE).replace('r="9"', 'r="5"').replace('r="3.5"', 'r="2"')
     .replace('width="5" height="6"', 'width="3" height="4"').replace("- 13", "- 13")),
    (130, "language", globe() + text("A", 23, 29, 12, "#ffffff", "bold", family="Liberation Sans")
     .replace('fill="#ffffff"', 'fill="#ffffff" stroke="%s" stroke-width="3" paint-order="stroke"' % SLATE)),
    (131, "load_slide_template", page(c=BLUE) + arrow_down(16, 10, 22, SLATE)),
    (132, "save_slide_template", page(c=BLUE) + arrow_up(16, 22, 10, SLATE)),
    (133, "load_element_template", '<rect x="6" y="6" width="20" height="20" rx="3" %s/>'
     % stroke(BLUE, 2.2, "#ffffff") + '<path d="M16 8 v6" stroke="none"/>' + arrow_down(16, 10, 22, SLATE)),
    (134, "save_element_template", '<rect x="6" y="6" width="20" height="20" rx="3" %s/>'
     % stroke(BLUE, 2.2, "#ffffff") + arrow_up(16, 22, 10, SLATE)),
    (135, "undo", '<path d="M9 13 h11 a6 6 0 0 1 0 12 h-7" %s/>' % stroke(SLATE, 2.8)
     + '<path d="M13 7 l-6 6 l6 6" %s/>' % stroke(BLUE, 2.8)),
    (191, "change_web_address", globe() + pencil(7, 8)),
    (192, "change_video_address", film() + pencil(7, 8)),
    (195, "edit_text", text("T", 12, 23, 20, SLATE, "bold", family="Liberation Sans") + pencil(6, 6)),
]

# The slide-properties gear: drawn small at the page corner.
COMMANDS = [(i, n, b) if i != 128 else (i, n, page() + '<circle cx="22" cy="22" r="7.5" fill="%s"/>' % BLUE
            + '<circle cx="22" cy="22" r="3" fill="#ffffff"/>'
            + "".join('<rect x="21" y="12.5" width="2" height="3" fill="%s" transform="rotate(%d 22 22)"/>'
                      % (BLUE, a) for a in range(0, 360, 45))) for i, n, b in COMMANDS]

# ---- panel heads and group faces: white drawings for the blue head ---------

W = "#ffffff"


def white(body):
    # The paper of a glyph goes first: its coloured parts turn white after, and stay drawn.
    body = body.replace('fill="#ffffff"', 'fill="none"').replace('fill="none" stroke="none"', 'fill="none"')
    for colour in (SLATE, BLUE, GREEN, RED, YELLOW, "#f6d57a", HOVER):
        body = body.replace('stroke="%s"' % colour, 'stroke="%s"' % W)
        body = body.replace('fill="%s"' % colour, 'fill="%s"' % W)
    return body


HEADS = [
    (201, "head_document", white(page(fill="none")) + '<path d="M11 14 h10 M11 18 h10 M11 22 h6" %s/>' % stroke(W, 2)),
    (202, "head_slides", '<rect x="9" y="4" width="18" height="14" rx="2" %s/>' % stroke(W, 2.2)
     + '<rect x="5" y="11" width="18" height="14" rx="2" %s/>' % stroke(W, 2.2, BLUE)),
    (203, "head_insert", '<rect x="5" y="5" width="22" height="22" rx="4" %s/>' % stroke(W, 2.2)
     + '<path d="M16 10 v12 M10 16 h12" %s/>' % stroke(W, 3)),
    (204, "head_edit", pencil(-2, 1, W).replace('fill="%s"' % YELLOW, 'fill="none"')
     + '<path d="M5 29 h22" %s/>' % stroke(W, 2)),
    (205, "head_settings", gear(16, 16, W)[:-len('fill="#ffffff"/>')] + 'fill="%s"/>' % BLUE),
    (207, "head_text", text("T", 16, 25, 24, W, "bold", family="Liberation Sans")),
    (208, "head_picture", '<rect x="4" y="7" width="24" height="18" rx="2" %s/>' % stroke(W, 2.2)
     + '<path d="M6 23 l7 -8 l5 5 l3 -3 l5 5 z" fill="%s"/><circle cx="21" cy="12" r="2.5" fill="%s"/>' % (W, W)),
    (209, "head_audio", white(note())),
    (210, "head_web", white(globe()).replace('fill="none"', 'fill="none"')),
    (211, "head_video", '<rect x="4" y="7" width="24" height="18" rx="3" %s/>' % stroke(W, 2.2)
     + '<path d="M13 11 v10 l9 -5 z" fill="%s"/>' % W),
    (212, "head_table", '<rect x="4" y="6" width="24" height="20" rx="1.5" %s/>' % stroke(W, 2.2)
     + '<path d="M4 12 H28 M4 19 H28 M12 6 V26 M20 6 V26" %s/>' % stroke(W, 1.6)),
    (213, "head_test", '<rect x="6" y="4" width="20" height="24" rx="2" %s/>' % stroke(W, 2.2)
     + '<path d="M10 11 l2 2 l3 -4 M10 20 l2 2 l3 -4 M18 12 h5 M18 21 h5" %s/>' % stroke(W, 2)),
    (214, "head_formula", white(formula())),
    (215, "head_flash", '<rect x="5" y="5" width="22" height="22" rx="4" %s/>' % stroke(W, 2.2)
     + '<path d="M18 7 l-8 11 h6 l-2 8 l8 -11 h-6 z" fill="%s"/>' % W),
]

FACES = [
    (216, "group_server", server()),
    (217, "group_templates", page(c=BLUE, x=10, y=3) + page(x=6, y=6)),
    (218, "group_web", globe()),
    (219, "group_font_style", text("B", 11, 24, 18, SLATE, family="Liberation Sans")
     + text("I", 21, 24, 18, BLUE, "bold", "italic")),
    (220, "group_align", align("left")),
    (221, "group_hyperlink", chain()),
]

# ---- skins -----------------------------------------------------------------


def grad(name, top, bottom):
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (name, top, bottom))


def button_skin(w, h, top, bottom, edge):
    return svg(w, h, grad("g", top, bottom) + '<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)
               + '<rect y="%d" width="%d" height="1" fill="%s"/>' % (h - 1, w, edge)
               + '<rect width="%d" height="1" fill="#ffffff" fill-opacity="0.7"/>' % w)


def lock(closed):
    shackle = "M3 7 V4.5 a2 2 0 0 1 4 0 V7" if closed else "M3 7 V4.5 a2 2 0 0 1 4 0 V3.5"
    return svg(10, 15, '<path d="%s" %s/>' % (shackle, stroke(SLATE if closed else "#7d8b99", 1.4))
               + ('<rect x="1" y="7" width="8" height="7" rx="1.2" fill="%s"/>' % (BLUE if closed else "#7d8b99"))
               + '<rect x="4.4" y="9.3" width="1.2" height="2.6" rx="0.6" fill="#ffffff"/>')


SKIN_FILES = {
    "panel_back.png": button_skin(60, 50, "#ffffff", "#eef2f6", LINE),
    "panel_back_hover.png": button_skin(60, 50, "#eef5fc", HOVER, "#a9c4e4"),
    "panel_back_press1.png": button_skin(60, 50, PRESS, "#d8e5f4", "#8fb1db"),
    "panel_start.png": svg(80, 50, grad("g", BLUE_LIGHT, BLUE) + '<path d="M6 0 H80 V50 H6 a6 6 0 0 1 -6 -6 V6 '
                           'a6 6 0 0 1 6 -6 z" fill="url(#g)"/>'),
    "panel_start_hover.png": svg(60, 50, grad("g", "#6fa3df", BLUE_LIGHT) + '<rect width="60" height="50" '
                                 'fill="url(#g)"/>'),
    "panel_start_press.png": svg(60, 50, grad("g", BLUE_DARK, "#2a5f9e") + '<rect width="60" height="50" '
                                 'fill="url(#g)"/>'),
    "panel_end.png": svg(30, 50, grad("g", "#ffffff", "#e6ecf2") + '<path d="M0 0 H24 a6 6 0 0 1 6 6 V44 '
                         'a6 6 0 0 1 -6 6 H0 z" fill="url(#g)"/><rect width="1" height="50" fill="%s"/>' % LINE),
    "panel_popup.png": button_skin(60, 50, "#ffffff", "#f4f7fa", "#ffffff"),
    "panel_popup_hover1.png": button_skin(60, 50, "#eef5fc", HOVER, HOVER),
    "panel_popup_press_shadow1.png": svg(60, 50, grad("g", "#b7cfeb", PRESS) + '<rect width="60" height="50" '
                                         'fill="url(#g)"/><rect width="60" height="3" fill="#000000" '
                                         'fill-opacity="0.12"/>'),
    "popup_start1.png": svg(59, 1, '<rect width="59" height="1" fill="#ffffff" fill-opacity="0.55"/>'),
    "popup_start2.png": svg(38, 2, '<rect width="38" height="1" fill="%s"/><rect y="1" width="38" height="1" '
                            'fill="#ffffff"/>' % LINE),
    "pnl_line.png": svg(1, 38, grad("g", "#ffffff", LINE).replace('x2="0" y2="1"', 'x2="0" y2="1"')
                        + '<rect width="1" height="38" fill="%s"/>' % LINE),
    "locked.png": lock(True),
    "unlocked.png": lock(False),
    # Arrows of a group face and of the project-tree strip.
    "down_arrow.png": svg(9, 7, '<path d="M1 1.5 L4.5 5.5 L8 1.5" %s/>' % stroke(SLATE, 1.6)),
    "up_arrow.png": svg(8, 7, '<path d="M1 5.5 L4 1.5 L7 5.5" %s/>' % stroke(SLATE, 1.6)),
    "right_arrow.png": svg(10, 40, '<path d="M3 15 L7 20 L3 25" %s/>' % stroke(W, 1.8)),
    # Project-tree pictures (white on the blue header and strip).
    "icons/add_open_book.png": svg(40, 40, '<g transform="translate(4 6)"><path d="M16 6 C12 3 6 3 2 5 V25 '
                                   'C6 23 12 23 16 26 C20 23 26 23 30 25 V5 C26 3 20 3 16 6 z M16 6 V26" %s/>'
                                   % stroke(W, 2.2) + '</g><circle cx="31" cy="30" r="7" fill="%s"/>' % GREEN
                                   + '<path d="M31 26.5 v7 M27.5 30 h7" %s/>' % stroke(W, 2.2)),
    "icons/add_slide.png": svg(40, 40, '<rect x="5" y="8" width="24" height="19" rx="2" %s/>' % stroke(W, 2.2)
                               + '<path d="M9 14 h12 M9 19 h8" %s/>' % stroke(W, 1.8)
                               + '<circle cx="31" cy="30" r="7" fill="%s"/>' % GREEN
                               + '<path d="M31 26.5 v7 M27.5 30 h7" %s/>' % stroke(W, 2.2)),
    "icons/tree_pan_in.png": svg(30, 40, '<path d="M9 8 V30 M9 14 H16 M9 22 H16 M9 30 H16" %s/>' % stroke(W, 1.8)
                                 + '<rect x="5" y="5" width="8" height="6" rx="1" fill="%s"/>' % W
                                 + '<rect x="17" y="11" width="8" height="6" rx="1" fill="%s"/>' % W
                                 + '<rect x="17" y="19" width="8" height="6" rx="1" fill="%s"/>' % W
                                 + '<rect x="17" y="27" width="8" height="6" rx="1" fill="%s"/>' % W),
}


def icon_file(name):
    return "icons/commands/%s.png" % name


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    renderer = sys.argv[1]
    jobs = [(body, icon_file(name)) for _, name, body in COMMANDS + HEADS + FACES]
    jobs = [(svg(32, 32, body), path) for body, path in jobs] + [(s, p) for p, s in SKIN_FILES.items()]
    with tempfile.TemporaryDirectory() as tmp:
        args = []
        for n, (source, target) in enumerate(jobs):
            src = os.path.join(tmp, "%d.svg" % n)
            with open(src, "w", encoding="utf-8") as out:
                out.write(source)
            dest = os.path.join(SKINS, target)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            args += [src, dest]
        subprocess.run([renderer] + args, check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    entries = "".join('    <icon id="%d" path="./skins/%s"/>\n' % (i, icon_file(name))
                      for i, name, _ in sorted(COMMANDS + HEADS + FACES))
    with open(os.path.join(SKINS, "icons_pack.xml"), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- Icons of the editor\'s commands (ids 0 to 195), '
                  'of the panel heads (201 to 215) and of the group faces (216 to 221). Written by '
                  'interface/tools/make_panel_skins.py. -->\n<icons>\n' + entries + '</icons>\n')


if __name__ == "__main__":
    main()
