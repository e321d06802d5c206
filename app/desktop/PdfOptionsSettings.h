#pragma once
// The PDF options of the Word/Excel-to-PDF tab kept in the settings store between runs of the
// program, under their own key beside the PDF-to-Word settings. Passwords are never stored.

#include "office2pdf/PdfOptions.h"

class CSettingsStore;

extern const char *const g_pdfOptionsKey;

// False when the key is absent; the options keep the values they had then. Values that do
// not read as expected keep theirs too.
bool LoadPdfOptions(const CSettingsStore &store, TPdfOptions &options);
// Every option but the passwords; false when any value could not be written.
bool SavePdfOptions(CSettingsStore &store, const TPdfOptions &options);
