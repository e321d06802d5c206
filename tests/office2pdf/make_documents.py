#!/usr/bin/python3
# Writes the test documents through a running office: a two-page text document with a
# picture, a three-page article with headings, a link and Greek text (its own text beside it in
# article.txt), the same chapters repeated over 13 pages, a document with a JPEG photo (the
# photo beside it as photo.jpg), a document with a title and author of its own, a document in
# Chinese (its text beside it in chinese.txt), a Word 97 document with footnotes, a three-sheet workbook, and a Word 97 document
# that opens only with a password (this office encrypts the binary Word format, not the XML one).
#
#   make_documents.py PIPE FOLDER PASSWORD [--locked-only]
#
# With --locked-only it writes the locked document alone.
import base64
import os
import struct
import subprocess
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


ARTICLE_LINK = 'https://example.org/orvane/report'
# (outline level or 0 for a paragraph, text); a page break comes before each level-1 heading
# but the first. The words hold the ligatures "ff", "fi", "fl", "tt" and "ti".
ARTICLE = [
    (1, 'Annual findings'),
    (0, 'The office staff reviewed the efficient workflow of the settlement; its estimations '
        'are set out below, with the affiliated offices listed at the end.'),
    (2, 'Greek summary'),
    (0, '\u0397 \u03b5\u03c4\u03ae\u03c3\u03b9\u03b1 \u03ad\u03ba\u03b8\u03b5\u03c3\u03b7 '
        '\u03c0\u03b5\u03c1\u03b9\u03b3\u03c1\u03ac\u03c6\u03b5\u03b9 \u03c4\u03b1 '
        '\u03b1\u03c0\u03bf\u03c4\u03b5\u03bb\u03ad\u03c3\u03bc\u03b1\u03c4\u03b1 '
        '\u03c4\u03b7\u03c2 \u03c7\u03c1\u03bf\u03bd\u03b9\u03ac\u03c2.'),
    (1, 'Methods and attention'),
    (0, 'Attitudes to the fifty fluffy questions were sorted with little effort; the flat '
        'figures fit the official statistics.'),
    (2, 'Sources'),
    (0, 'LINK'),
    (1, 'Conclusion'),
    (0, 'Quantities rose by 12.5 % in 2024; \u03b1\u03bb\u03c6\u03b1 \u03b2\u03ae\u03c4\u03b1 '
        '\u03b3\u03ac\u03bc\u03bc\u03b1 and the rest of the alphabet closed the year.'),
]
LINK_TEXT = 'The full report is online.'


def chapters(count):
    """The article's chapters (each from a level-1 heading) repeated until there are `count`."""
    starts = [i for i, (level, _) in enumerate(ARTICLE) if level == 1] + [len(ARTICLE)]
    parts = [ARTICLE[a:b] for a, b in zip(starts, starts[1:])]
    return [line for k in range(count) for line in parts[k % len(parts)]]


def article_document(count=3):
    from xml.sax.saxutils import escape
    body, first = [], True
    for level, text in chapters(count):
        if level:
            style = ' text:style-name="Break%d"' % level if level == 1 and not first else ''
            style = style or ' text:style-name="Heading_20_%d"' % level
            body.append('<text:h%s text:outline-level="%d">%s</text:h>' % (style, level, escape(text)))
            first = first and level != 1
        elif text == 'LINK':
            body.append('<text:p><text:a xlink:type="simple" xlink:href="%s">%s</text:a></text:p>'
                        % (ARTICLE_LINK, LINK_TEXT))
        else:
            body.append('<text:p>%s</text:p>' % escape(text))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>'
            '<style:style style:name="Break1" style:family="paragraph" '
            'style:parent-style-name="Heading_20_1" style:default-outline-level="1">'
            '<style:paragraph-properties fo:break-before="page"/></style:style>'
            '</office:automatic-styles><office:body><office:text>%s</office:text></office:body>'
            '</office:document>' % (NS, ''.join(body)))


def article_text():
    return '\n'.join(LINK_TEXT if text == 'LINK' else text for _, text in ARTICLE) + '\n'


def photo_jpeg(path):
    """A smooth colour photo stand-in, drawn by Ghostscript and stored as a JPEG."""
    program = ('0 1 199 { /y exch def 0 1 299 { /x exch def x 300 div y 200 div x y add 500 div '
               'setrgbcolor x y 1 1 rectfill } for } for showpage')
    subprocess.run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=jpeg', '-dJPEGQ=95',
                    '-g300x200', '-r72', '-sOutputFile=' + path, '-c', program], check=True)
    with open(path, 'rb') as f:
        return f.read()


def photo_document(jpeg):
    data = base64.b64encode(jpeg).decode()
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
            '<text:p>A photo.</text:p><text:p><draw:frame draw:name="Photo" text:anchor-type="as-char" '
            'svg:width="10cm" svg:height="6.67cm"><draw:image><office:binary-data>%s'
            '</office:binary-data></draw:image></draw:frame></text:p></office:text></office:body>'
            '</office:document>' % (NS, data))


TITLED = ('Own title of the document', 'Own author')
CHINESE = '\u4e2d\u6587\u6587\u6863\u8f6c\u6362\u6d4b\u8bd5\u6210\u529f'


def titled_document():
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s '
            'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:meta>'
            '<dc:title>%s</dc:title><meta:initial-creator>%s</meta:initial-creator>'
            '<dc:creator>%s</dc:creator></office:meta><office:body><office:text>'
            '<text:p>A document that names itself.</text:p></office:text></office:body>'
            '</office:document>' % (NS, TITLED[0], TITLED[1], TITLED[1]))


FACES = ('Helvetica words in a face of its own.', 'Times words in another face.')


def chinese_document():
    """Chinese text in the CJK font the setup installs, then a line in Helvetica and one in
    Times, for which the office takes Type 1 faces."""
    faces = ''.join('<style:style style:name="F%d" style:family="paragraph"><style:text-properties '
                    'fo:font-family="%s"/></style:style>' % (n, face)
                    for n, face in enumerate(('Helvetica', 'Times')))
    lines = ''.join('<text:p text:style-name="F%d">%s</text:p>' % (n, text) for n, text in enumerate(FACES))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>'
            '<style:style style:name="C" style:family="paragraph"><style:text-properties '
            'style:font-name-asian="Noto Sans CJK SC" style:font-family-asian="\'Noto Sans CJK SC\'" '
            'fo:font-size="14pt" style:font-size-asian="14pt"/></style:style>%s</office:automatic-styles>'
            '<office:body><office:text><text:p text:style-name="C">%s</text:p>%s</office:text>'
            '</office:body></office:document>' % (NS, faces, CHINESE, lines))


def footnote_document(count=3):
    """Paragraphs each with a footnote, for the Word 97 format."""
    notes = ''.join('<text:p>Statement number %d of the paper.<text:note text:id="n%d" '
                    'text:note-class="footnote"><text:note-citation>%d</text:note-citation>'
                    '<text:note-body><text:p>Footnote %d gives the source.</text:p></text:note-body>'
                    '</text:note></text:p>' % (n, n, n, n) for n in range(1, count + 1))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
            '%s</office:text></office:body></office:document>' % (NS, notes))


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


def write_samples(desktop, folder):
    word = 'MS Word 2007 XML'
    save(desktop, text_document(2, True), os.path.join(folder, 'text.fodt'),
         os.path.join(folder, 'report.docx'), word)
    save(desktop, article_document(), os.path.join(folder, 'article.fodt'),
         os.path.join(folder, 'article.docx'), word)
    with open(os.path.join(folder, 'article.txt'), 'w', encoding='utf-8') as f:
        f.write(article_text())
    # A page a chapter: the 13-page report of the benchmark.
    save(desktop, article_document(13), os.path.join(folder, 'long.fodt'),
         os.path.join(folder, 'long.docx'), word)
    jpeg = os.path.join(folder, 'photo.jpg')
    save(desktop, photo_document(photo_jpeg(jpeg)), os.path.join(folder, 'photo.fodt'),
         os.path.join(folder, 'photo.docx'), word)
    save(desktop, titled_document(), os.path.join(folder, 'titled.fodt'),
         os.path.join(folder, 'titled.docx'), word)
    save(desktop, chinese_document(), os.path.join(folder, 'chinese.fodt'),
         os.path.join(folder, 'chinese.docx'), word)
    save(desktop, footnote_document(), os.path.join(folder, 'footnote.fodt'),
         os.path.join(folder, 'footnote.doc'), 'MS Word 97')
    with open(os.path.join(folder, 'chinese.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join((CHINESE,) + FACES) + '\n')
    save(desktop, workbook(3), os.path.join(folder, 'book.fods'),
         os.path.join(folder, 'book.xlsx'), 'Calc MS Excel 2007 XML')


def main(pipe, folder, password, locked_only=False):
    context = connect(pipe)
    desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop',
                                                               context)
    if not locked_only:
        write_samples(desktop, folder)
    save(desktop, text_document(1, False), os.path.join(folder, 'locked.fodt'),
         os.path.join(folder, 'locked.doc'), 'MS Word 97', password)


if __name__ == '__main__':
    main(*sys.argv[1:4], locked_only=sys.argv[4:] == ['--locked-only'])
