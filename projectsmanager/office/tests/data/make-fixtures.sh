#!/usr/bin/env bash
# Regenerates the office fixtures of this folder from their sources:
#   impress-lesson.pptx, impress-eleven-slides.pptx   LibreOffice Impress, from the .fodp files
#   writer-lesson.docx                                LibreOffice Writer, from writer-lesson.fodt
#   python-docx-lesson.docx                           python3-docx, from make_docx.py
#   protected-lesson.docx                             make_protected.py (no other tool)
# Needs the Debian packages libreoffice-impress, libreoffice-writer (installed with
# --no-install-recommends) and python3-docx. Only for making fixtures: the build and
# the tests use the committed files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

/usr/bin/python3 make_picture.py
# The flat ODF sources carry picture.png inline, base64-encoded.
picture="$(base64 -w0 picture.png)"
for source in impress-lesson.fodp writer-lesson.fodt; do
    grep -q "$picture" "$source" || { echo "$source does not embed the current picture.png" >&2; exit 1; }
done

/usr/bin/python3 make_docx.py python-docx-lesson.docx
/usr/bin/python3 make_protected.py protected-lesson.docx

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A profile of its own keeps the conversion away from any running LibreOffice.
office=(soffice "-env:UserInstallation=file://$work/profile" --headless --norestore)
"${office[@]}" --convert-to "pptx:Impress MS PowerPoint 2007 XML" --outdir "$work" \
    impress-lesson.fodp impress-eleven-slides.fodp
"${office[@]}" --convert-to "docx:MS Word 2007 XML" --outdir "$work" writer-lesson.fodt
mv "$work/impress-lesson.pptx" "$work/impress-eleven-slides.pptx" "$work/writer-lesson.docx" .
ls -l ./*.pptx ./*.docx
