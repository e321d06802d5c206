#!/usr/bin/python3
# Writes the test documents through a running office: a two-page text document with a
# picture, a three-sheet workbook, and a Word 97 document that opens only with a password
# (this office encrypts the binary Word format, not the XML one).
#
#   make_documents.py PIPE FOLDER PASSWORD
import base64
import os
import struct
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"')


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def picture_bmp(width=240, height=160):
    """A colourful picture with fine detail, so that JPEG quality shows in its size."""
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) * 5 % 256))
        rows.append(bytes(row) + b'\0' * (row_size - len(row)))
    pixels = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def text_document(pages, with_picture):
    body = []
    for page in range(1, pages + 1):
        brk = ' text:style-name="Break"' if page > 1 else ''
        body.append('<text:p%s>Page %d of the test document.</text:p>' % (brk, page))
    if with_picture:
        data = base64.b64encode(picture_bmp()).decode()
        body.append('<text:p><draw:frame draw:name="Picture" text:anchor-type="as-char" '
                    'svg:width="8cm" svg:height="5.3cm"><draw:image><office:binary-data>%s'
                    '</office:binary-data></draw:image></draw:frame></text:p>' % data)
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>'
            '<style:style style:name="Break" style:family="paragraph">'
            '<style:paragraph-properties fo:break-before="page"/></style:style>'
            '</office:automatic-styles><office:body><office:text>%s</office:text></office:body>'
            '</office:document>' % (NS, ''.join(body)))


def workbook(sheets):
    """Sheet k holds 12 k rows, so the ink on its page tells the sheet."""
    def rows(n):
        return ''.join('<table:table-row><table:table-cell office:value-type="string"><text:p>'
                       'Sheet number %d, row %d: XXXXXXXXXXXXXXXXXXXX</text:p></table:table-cell>'
                       '</table:table-row>' % (n, r) for r in range(1, 12 * n + 1))
    tables = ''.join('<table:table table:name="Sheet%d">%s</table:table>' % (n, rows(n))
                     for n in range(1, sheets + 1))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet"><office:body>'
            '<office:spreadsheet>%s</office:spreadsheet></office:body></office:document>'
            % (NS, tables))


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        'com.sun.star.bridge.UnoUrlResolver', local)
    for _ in range(600):
        try:
            return resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe)
        except Exception:
            time.sleep(0.2)
    raise SystemExit('no office on pipe ' + pipe)


def save(desktop, flat_xml, flat_name, target, filter_name, password=None):
    with open(flat_name, 'w', encoding='utf-8') as f:
        f.write(flat_xml)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(flat_name), '_blank', 0,
                                       (prop('Hidden', True),))
    args = [prop('FilterName', filter_name)]
    if password:
        args.append(prop('Password', password))
    doc.storeToURL(uno.systemPathToFileUrl(target), tuple(args))
    doc.close(True)
    os.unlink(flat_name)


def main(pipe, folder, password):
    context = connect(pipe)
    desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop',
                                                               context)
    word = 'MS Word 2007 XML'
    save(desktop, text_document(2, True), os.path.join(folder, 'text.fodt'),
         os.path.join(folder, 'report.docx'), word)
    save(desktop, workbook(3), os.path.join(folder, 'book.fods'),
         os.path.join(folder, 'book.xlsx'), 'Calc MS Excel 2007 XML')
    save(desktop, text_document(1, False), os.path.join(folder, 'locked.fodt'),
         os.path.join(folder, 'locked.doc'), 'MS Word 97', password)


if __name__ == '__main__':
    main(*sys.argv[1:4])
