#pragma once

#include "core/Colors.h"

#include <string>
#include <vector>

namespace tiravel {

// How a line appended to the record looks: 12-point upright text, bold or
// not, in a colour.
struct LineStyle {
    bool bold = false;
    BgrColor colour = kColorBlack;
};

// The open patient record as the tools use it: they append their results
// line by line and read lines back, and name their pictures after the
// record. The patient window provides it.
class PatientDocument {
public:
    virtual ~PatientDocument() = default;

    // Appends one line at the end of the document.
    virtual void appendPatientLine(const std::string& text, const LineStyle& style = {}) = 0;
    // The plain text of line index (0 is the first), empty when there is none.
    virtual std::string patientLine(int index) const = 0;
    // Every line as plain text.
    virtual std::vector<std::string> documentLines() const = 0;
    // The open record's name, empty when none is open.
    virtual std::string recordName() const = 0;
    // The name typed for the summary report; the tools' pictures carry it.
    virtual std::string summaryName() const = 0;
};

} // namespace tiravel
