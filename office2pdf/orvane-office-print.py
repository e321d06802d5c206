#!/usr/bin/python3
# The office stand-in of orvane-office2pdf, run by the system's python3 with python3-uno.
#
#   orvane-office-print.py wait  REQUEST   waits until the office answers on its pipe
#   orvane-office-print.py text  REQUEST   exports a text document as OUTDIR/tmp.pdf
#   orvane-office-print.py sheets REQUEST  exports a whole workbook as OUTDIR/tmp.pdf, its sheet
#                                          count in OUTDIR/tmp.sheets
#   orvane-office-print.py save  REQUEST   saves the document as TARGET through FILTER
#   orvane-office-print.py quit  REQUEST   ends the office
#
# REQUEST is a file of NUL-separated fields: pipe name, the marker file the caller creates when
# the office has ended, the document, the output folder (for save: TARGET), the document-open
# password, for save the office's filter name (FILTER), and the pictures: "keep-jpeg" or
# "lossless". Passing them in a file keeps the password off every command line.
import os
import sys
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler

DONE, USAGE, NEEDS_PASSWORD, CANNOT_OPEN, NO_OFFICE, EXPORT_FAILED, WRONG_KIND = 0, 2, 3, 4, 5, 6, 7
CONNECT_SECONDS = 120
PASSWORD_ANSWER = 'com.sun.star.task.XInteractionPassword'  # and ...Password2
ABORT_ANSWER = uno.getTypeByName('com.sun.star.task.XInteractionAbort')


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def read_request(path):
    with open(path, 'rb') as f:
        fields = f.read().split(b'\0')
    fields += [b''] * (7 - len(fields))
    pipe, ended, document, outdir, password, filter_name, pictures = fields[:7]
    return (pipe.decode(), os.fsdecode(ended), os.fsdecode(document), os.fsdecode(outdir),
            password.decode('utf-8', 'surrogateescape'), filter_name.decode(), pictures.decode())


def connect(pipe, ended, seconds):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        'com.sun.star.bridge.UnoUrlResolver', local)
    url = 'uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe
    deadline = time.monotonic() + seconds
    while True:
        try:
            return resolver.resolve(url)
        except Exception:
            if os.path.exists(ended) or time.monotonic() > deadline:
                return None
            time.sleep(0.2)


def desktop_of(context):
    return context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', context)


class PasswordAnswer(unohelper.Base, XInteractionHandler):
    """Answers the loader's first password request with our password and aborts every other
    request. A document that asked for a password and still did not open needs another one
    (some formats ask again, others report an error after a wrong password)."""

    def __init__(self, password):
        self.password = password
        self.answered = False

    def handle(self, request):
        choices = request.getContinuations()
        password = next((c for c in choices if is_password_answer(c)), None)
        if password is not None and not self.answered:
            self.answered = True
            password.setPassword(self.password)
            password.select()
            return
        abort = next((c for c in choices if c.queryInterface(ABORT_ANSWER)), None)
        if abort is not None:
            abort.select()


def is_password_answer(continuation):
    # The request itself cannot be read through this Python bridge; its answers can.
    return any(t.typeName.startswith(PASSWORD_ANSWER) for t in continuation.getTypes())


def alive(desktop):
    """False when the office crashed under us: its bridge no longer carries a call."""
    try:
        desktop.getComponents()
        return True
    except Exception:
        return False


def load(desktop, document, password):
    answer = PasswordAnswer(password)
    args = (prop('Hidden', True), prop('ReadOnly', True), prop('InteractionHandler', answer))
    try:
        component = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(document)), '_blank', 0, args)
    except Exception:
        component = None
    if component is None:
        if not alive(desktop):
            return None, NO_OFFICE
        return None, NEEDS_PASSWORD if answer.answered else CANNOT_OPEN
    return component, DONE


def export(component, filter_name, target, filter_data):
    data = uno.Any('[]com.sun.star.beans.PropertyValue',
                   tuple(prop(k, v) for k, v in filter_data.items()))
    component.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                         (prop('FilterName', filter_name), prop('FilterData', data)))


# Pictures keep their full resolution. "lossless": every picture lossless, for the PDF step to
# encode as the user chose. "keep-jpeg": a JPEG is written as the very JPEG the document holds;
# the office writes any other picture as Flate, or as a JPEG of the highest quality where that
# is much smaller. Headings (and sheets) become bookmarks; links stay links.
EXPORT_DATA = {'ReduceImageResolution': False, 'ExportBookmarks': True, 'ExportNotes': False}
PICTURE_DATA = {'lossless': {'UseLosslessCompression': True},
                'keep-jpeg': {'UseLosslessCompression': False, 'Quality': 100}}


def export_data(pictures):
    data = dict(EXPORT_DATA)
    data.update(PICTURE_DATA.get(pictures, PICTURE_DATA['lossless']))
    return data
KIND_SERVICE = {'text': 'com.sun.star.text.TextDocument',
                'sheets': 'com.sun.star.sheet.SpreadsheetDocument'}


def export_text(component, outdir, pictures):
    export(component, 'writer_pdf_Export', os.path.join(outdir, 'tmp.pdf'), export_data(pictures))


def export_sheets(component, outdir, pictures):
    """The whole workbook in one export, so that its page numbers run through the sheets."""
    export(component, 'calc_pdf_Export', os.path.join(outdir, 'tmp.pdf'), export_data(pictures))
    with open(os.path.join(outdir, 'tmp.sheets'), 'w') as f:
        f.write('%d\n' % component.getSheets().getCount())


def save_as(component, target, filter_name):
    """A copy through the filter: the document itself, opened read-only, stays as it is."""
    component.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                         (prop('FilterName', filter_name), prop('Overwrite', True)))


def convert(mode, request):
    pipe, ended, document, outdir, password, filter_name, pictures = request
    context = connect(pipe, ended, CONNECT_SECONDS)
    if context is None:
        return NO_OFFICE
    desktop = desktop_of(context)
    component, status = load(desktop, document, password)
    if component is None:
        return status
    try:
        if mode == 'save':
            save_as(component, outdir, filter_name)
        elif not component.supportsService(KIND_SERVICE[mode]):
            return WRONG_KIND
        else:
            (export_text if mode == 'text' else export_sheets)(component, outdir, pictures)
        return DONE
    except Exception as error:
        if not alive(desktop):
            return NO_OFFICE
        sys.stderr.write('export failed: %s\n' % error)
        return EXPORT_FAILED
    finally:
        try:
            component.close(True)
        except Exception:
            pass  # gone with a crashed office


def quit_office(request):
    """The caller ends the office's processes itself when this does not succeed."""
    pipe, ended = request[0], request[1]
    context = connect(pipe, ended, 5)
    if context is None:
        return NO_OFFICE
    try:
        return DONE if desktop_of(context).terminate() else EXPORT_FAILED
    except Exception:
        return DONE  # the bridge drops while the office ends


def main(argv):
    if len(argv) != 3 or argv[1] not in ('wait', 'text', 'sheets', 'save', 'quit'):
        sys.stderr.write('usage: orvane-office-print.py wait|text|sheets|save|quit REQUEST\n')
        return USAGE
    request = read_request(argv[2])
    if argv[1] == 'wait':
        return DONE if connect(request[0], request[1], CONNECT_SECONDS) else NO_OFFICE
    if argv[1] == 'quit':
        return quit_office(request)
    return convert(argv[1], request)


if __name__ == '__main__':
    code = main(sys.argv)
    sys.stdout.flush()
    sys.stderr.flush()
    # The bridge's threads may still be winding down: the interpreter's own shutdown then
    # crashes now and again (signal 11) after the work is done. Nothing is left to clean up
    # here, so leave without it.
    os._exit(code)
