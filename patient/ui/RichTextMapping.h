#pragma once

#include "patient/PatientDocument.h"
#include "patient/RtfDocument.h"

#include <string>
#include <vector>

class QTextDocument;

namespace tiravel {

// Shows a record in the edit box: one block per paragraph, the runs'
// bold, italic, underline, size and colour as character formats.
void showRtfDocument(const RtfDocument& document, QTextDocument& target);

// The record as the edit box holds it, ready to be written as RTF; colours
// found in the text join the colour table.
RtfDocument rtfDocumentOf(const QTextDocument& source);

// The record's lines as the tools read them back: each paragraph split at
// its line breaks, as plain UTF-8 text (no-break spaces as spaces). Read
// straight from the edit box's blocks, without building the record.
std::vector<std::string> plainLinesOf(const QTextDocument& source);
// Line index (0 is the first) of plainLinesOf, empty when there is none.
std::string plainLineOf(const QTextDocument& source, int index);

// Appends one paragraph at the end of the document (the first one fills an
// empty document): 12-point upright text in the style.
void appendPlainLine(QTextDocument& target, const std::string& text, const LineStyle& style);

} // namespace tiravel
