#!/usr/bin/env python3
# Makes the hostile native files of the load tests with Python's zipfile:
#   python3 make-hostile.py   (run in this folder)
import zipfile

DOC = ('<!DOCTYPE PlurexProject>\n<Version_20130212>\n <Project name="hostile">\n'
       '  <Page name="p" uniqueId="0123456789abcdef0123456789abcdef"/>\n </Project>\n</Version_20130212>\n')

def make(name, entries):
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            z.writestr(entry, data)

make('zip-slip.pxf', [('document.xml', DOC), ('../escaped-by-zip-slip.txt', 'outside')])
make('absolute-path.pxf', [('document.xml', DOC), ('/tmp/escaped-by-absolute-path.txt', 'outside')])

# A symbolic link entry: Unix mode 0o120777 in the high half of the external attributes.
with zipfile.ZipFile('symlink.pxf', 'w') as z:
    z.writestr('document.xml', DOC)
    link = zipfile.ZipInfo('link-to-etc')
    link.create_system = 3
    link.external_attr = (0o120777 << 16)
    z.writestr(link, '/etc')
