#!/usr/bin/env python3
"""Writes the seed corpus of the text shape rule: texts as the programs write them, and
every shape found to stall Qt, in the ways of writing them that Qt reads.

usage: make_corpus.py OUTPUT_FOLDER
"""
import os
import sys


def nested(open_, middle, close, depth):
    return open_ * depth + middle + close * depth


def tables(depth):
    return nested('<table border="1"><tr><td>', "inner", "</td></tr></table>", depth)


CELL = '<table><tr><td style="%s">x</td></tr></table>'

CASES = {
    # What the programs write.
    "teacher_question": '<p>Which is <i>larger</i>? ' + "Think about halves. " * 40 + "</p>",
    "teacher_tables_5": tables(5),
    "editor_html": '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0//EN"><html><head><meta name="qrichtext" content="1" />'
                   '<style type="text/css">p, li { white-space: pre-wrap; }</style></head><body style=" font-family:'
                   "'Sans'; font-size:10pt; font-weight:400;\"><p style=\" margin-top:0px; -qt-block-indent:0; "
                   'text-indent:0px;">A <span style=" font-weight:600;">half</span></p></body></html>',
    # Round 2: deep tables, lengths, lists, pictures, sheets.
    "tables_40": tables(40),
    "tables_300_unclosed": "<table><tr><td>" * 300 + "inner",
    "padding_1e9": CELL % "padding:1e9px",
    "cellpadding": '<table cellpadding="1000000000"><tr><td>x</td></tr></table>',
    "margins": '<p style="margin-top:3e7px">x</p><p style="margin-top:3e7px">y</p>',
    "style_block_margin": "<style>p { margin-bottom: 30000000px }</style><p>x</p><p>y</p>",
    "font_500_30000": '<p style="font-size:500px">' + "x " * 30000 + "</p>",
    "lists_5000": nested("<ul><li>", "inner", "</li></ul>", 5000),
    "spans_5000": nested("<span>", "inner", "</span>", 5000),
    "pictures_3000": '<img src="data:," width="4" height="4">' * 3000,
    "picture_huge": '<img src="data:," width="1000000000" height="1000000000">',
    # Round 3: written as Qt reads it.
    "blank_tables_40": "< table>< tr>< td>" * 40,
    "blank_pictures_5000": "< img src=x.png>" * 5000,
    "cellpadding_1e9": '<table cellpadding="1e9"><tr><td>x</td></tr></table>',
    "cellspacing_plus": '<table cellspacing="+99999999"><tr><td>x</td></tr></table>',
    "border_1E9": '<table border="1E9"><tr><td>x</td></tr></table>',
    "comment_font_4000": '<p style="/**/font-size:4000px">' + "word " * 4900 + "</p>",
    "line_height_200": '<p style="font-size:200px;line-height:200">line</p>' * 1900,
    "margin_unitless_5000": '<p style="margin-top:4000">x</p>' * 5000,
    "sheet_ends_style": "<style>p{}</style><style>x{}< /style>" + tables(40),
    "items_in_bold": "<ul>" + "<li><b>x" * 20000,
    "colspan_million": "<table>" + '<tr><td colspan="1000000">x</td></tr>' * 200 + "</table>",
    "tables_outside_cells": "<table><tr><td></td></tr>" + "<table><tr><td></td></tr></table>" * 6 + "</table>",
    "cells_after_html": "<td></tr><html><td></tr><td></tr><td></tr><td></tr><td",
    "second_row_span": "<td><td><tr><td colspan=1000000>x",
    "padding_300_cells": "<table>" + '<tr><td style="padding:4000px">x</td></tr>' * 300 + "</table>",
    "spans_million_20": '<table><tr><td rowspan=1000000 colspan=1000000>x</td></tr></table>' * 20,
    "padded_cell_question": '<table><tr><td style="padding:1e9px">words</td></tr></table>',
    "quoted_length": '<p style="margin-top:\'3e7px\'">x</p>' * 40,
    "infinite_margin": '<p style="margin-top:inf">x</p><p style="margin-top:\'-infpx\'">x</p>' * 20,
    "quoted_length_with_marks": '<p style="margin-top:\'< 3e7px\'">x</p><p style="margin-top:\'&amp;3e7px\'">x</p>'
    '<p style="margin-top:\'<infpx\'">x</p>' * 20,
    "cell_after_inner_table": "<tr><tr><tr><td colspan=10000><table><td",
    "glued_font_size": '<p style="font-size:20+999999990px;line-height:200">line</p>' * 400,
    # Round 4: read as Qt reads it, and bounded as Qt builds it.
    "import_without_address": "<style>@import</style><p>text</p>",
    "tables_in_caption": "<table><tr><td>x</td></tr><caption>" + "<table><tr><td>x</td></tr></table>" * 16
                         + "</caption></table>",
    "bare_cells_captions": "<td><caption><td></tr>x" * 16,
    "fixed_line_percent": "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + "<p>x</p>" * 300,
    "line_distance": '<p style="line-height:10;-qt-line-height-type:line-distance">x</p>',
    "breaks_tall_lines": '<div style="font-size:200px; line-height:1000%">' + "x<br>" * 300 + "</div>",
    "sheet_margin_bare_cells": "<style>*{margin:989px}</style>" + "<td></tr>" * 100,
    "class_rules_paragraphs": "<style>" + ".c{color:red}" * 100 + "</style>" + "<p class=c>x</p>" * 100,
    "nested_media": "<style>" + "@media screen {" * 200 + "p{color:red}</style><p>x</p>",
    "bold_before_cells": "<b>" * 200 + "<td>x" * 200,
    "spans_before_cell": "<span>" * 99 + "<td>x",
    "reading_of_qt": "<p><!-x>hidden-->shown</p>a<!--->x-->y&eacute;&AMP;<img src=\"caf&eacute;.png\">"
                     "<a href=\"r&eacute;\">l</a><font size=+2>big</font><script>s</script>x&amp",
    "fragment_marks": "<p>before</p><!--StartFragment--><b>kept</b><!--EndFragment--><p>after</p>",
    "unclosed_style": "<p>a<style>p{color:red}</b>q</p>r<style>p{}<p>hidden",
    "terms_at_root": "<table><tr><td><body><dd>x</dd>y</td></tr></table>z<dl><dt>t<dd>d</dl>",
    "items_of_one_list": "<ol>" + "<li>x</li>" * 20000 + "</ol>",
    "lines_in_a_list": "<ul><li><pre>" + "x\n" * 20000 + "</pre></ul>",
    "caption_margins_lists": "<style>*{margin:989px}</style><td></tr><caption>x</caption><caption>x"
                             + "<ul><li>" * 10 + "y",
    "sheet_fixed_line_cells": "<style>p{line-height:200;-qt-line-height-type:fixed}</style>"
                              + "<p>x<span><td>y</p>" * 50,
    "cell_left_out_script": "<p><td><caption><td><x><script></p>y",
    "bare_cell_in_lists": "<style>*{margin:989px}</style>" + "<li><ul>" * 3 + "<td>x",
    "places_between_rows": "<table><tr><td>x</td></tr>" + "<</tr>" * 300 + "<tr>" + "<td>y" * 100 + "</tr></table>",
    "place_table_in_wide_cell": "<td colspan=10000><table><></table>" * 3 + "<tr><td>x",
    "place_kept_long_line": '<p style="line-height:20">' + "x" * 4000
                            + "</p><table><tr><td>x</td></tr><trtd>x</td></tr><trtd>x</td></tr><tr><td>y",
    "paragraph_in_implied_row": "<p><td/><p><td></p>" + "<table><tr><td>" * 5 + "x",
    "declarations_read_apart": "<b style=\"color:red;e::'';f{x}\">x</b><p style=margin-top:p}x>y"
                               "<p style=\"text-indent:20;line-height:0p;-qt-block-indent:0p;margin-top:3e700\">z",
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in CASES.items():
        with open(os.path.join(out, name + ".html"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
