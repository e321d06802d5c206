#pragma once

#include <string>

// Turns a PDF date such as "D:20240131120000+01'00'" into "2024-01-31T12:00:00+00:00".
// The time zone of the PDF date is ignored. Text that does not hold the six numbers comes
// back unchanged (without its "D:").
std::string ConvertPdfDate(const std::string &pdfDate);
