#!/usr/bin/env python3
"""Draws the test launcher's button picture into resources/skins/test_button.png.

    python3 projectsmanager/items/testlauncher/make_test_button.py

The launcher centres its button on its bounding rectangle, which reaches a
handle's width (20 units at a zoom of 1) beyond the item on each side, yet
measures the button's left edge from the item's own left edge: a picture W
wide starts at 120 - W / 2 on the launcher of 200 units every new one gets.
It keeps inside the item while W is at most 200 - 2 x 20 = 160, and its face
sits in the middle when it leaves its last 2 x 20 units white (white is masked
out). The text is drawn 60 units from the picture's left edge, right of the
play mark.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "audio"))

from make_icons import EDGE, FACE as FACE_COLOUR, INK, SKINS, WHITE, in_rounded, in_triangle, write_png  # noqa: E402

LAUNCHER_WIDTH = 200
HANDLE = 20
WIDTH = LAUNCHER_WIDTH - 2 * HANDLE
FACE_WIDTH = WIDTH - 2 * HANDLE
HEIGHT = 36


def test_button(x, y):
    # A play mark on the left, a light face where the text is drawn.
    if not in_rounded(x, y, 1, 1, FACE_WIDTH - 1, HEIGHT - 1, 8):
        return WHITE
    if not in_rounded(x, y, 3, 3, FACE_WIDTH - 3, HEIGHT - 3, 6):
        return EDGE
    if in_triangle(x, y, 20, 9, 38, 27):
        return INK
    return FACE_COLOUR


if __name__ == "__main__":
    write_png(os.path.join(SKINS, "test_button.png"), WIDTH, HEIGHT, test_button)
