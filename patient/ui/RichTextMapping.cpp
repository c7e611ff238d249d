/*
 * Converts between the RTF record model and Qt's QTextDocument: paragraphs become blocks, runs
 * become text with character formats, and line breaks inside a paragraph are carried as Unicode
 * line separators. showRtfDocument and rtfDocumentOf work in opposite directions. Sizes are in
 * half-points in the model and in points in Qt, and colours go through the document's colour
 * table. The plain-line readers and appendPlainLine work directly on the Qt document.
 */
#include "RichTextMapping.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tiravel {

namespace {

// The model stores sizes in half-points, so a fontSize of 24 shows as 12 points.
constexpr int kHalfPointsPerPoint = 2;
constexpr int kLinePointSize = 12;

QColor colourOf(const RtfDocument& document, int index)
{
    // Index 0 and any index outside the colour table give black, as does an automatic entry.
    if (index <= 0 || index >= static_cast<int>(document.colors.size()))
        return Qt::black;
    const RtfColor& c = document.colors[static_cast<std::size_t>(index)];
    return c.automatic ? QColor(Qt::black) : QColor(c.red, c.green, c.blue);
}

QTextCharFormat charFormatOf(const RtfDocument& document, const RtfCharFormat& format)
{
    QTextCharFormat qt;
    qt.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    qt.setFontItalic(format.italic);
    qt.setFontUnderline(format.underline);
    qt.setFontPointSize(static_cast<double>(format.fontSize) / kHalfPointsPerPoint);
    qt.setForeground(colourOf(document, format.colorIndex));
    return qt;
}

RtfCharFormat rtfFormatOf(RtfDocument& document, const QTextCharFormat& qt)
{
    RtfCharFormat format;
    // DemiBold and heavier weights are saved as bold; lighter weights are saved as not bold.
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    format.underline = qt.fontUnderline();
    // A fragment without an explicit size keeps the model's default fontSize; 10.5 points becomes
    // 21 half-points.
    if (qt.fontPointSize() > 0)
        format.fontSize = qRound(qt.fontPointSize() * kHalfPointsPerPoint);
    const QColor colour = qt.foreground().color();
    // No brush, or pure black, keeps the default colour index; any other colour is passed to
    // colorIndex, and its result becomes the run's index.
    const bool plainBlack = !qt.foreground().style() || colour == QColor(Qt::black);
    if (!plainBlack) {
        format.colorIndex = document.colorIndex({static_cast<std::uint8_t>(colour.red()),
            static_cast<std::uint8_t>(colour.green()), static_cast<std::uint8_t>(colour.blue()), false});
    }
    return format;
}

std::string utf8Of(QString text)
{
    // Line separators become '\n' and no-break spaces become spaces, which undoes the mapping that
    // showRtfDocument applies to '\n'.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.toStdString();
}

// The lines of one block: its text split at the line separators.
void appendLinesOf(const QTextBlock& block, std::vector<std::string>& lines)
{
    const QStringList parts = block.text().split(QChar::LineSeparator);
    for (const QString& part : parts)
        lines.push_back(utf8Of(part));
}

} // namespace

// Filled in one edit block without undo steps: loading a record is not a
// change the user could undo.
void showRtfDocument(const RtfDocument& document, QTextDocument& target)
{
    target.clear();
    // Undo is switched off only while filling, then restored to its previous setting.
    const bool undo = target.isUndoRedoEnabled();
    target.setUndoRedoEnabled(false);
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& paragraph : document.paragraphs) {
        // A block is inserted only between paragraphs, because the cleared document already holds
        // one empty block for the first paragraph.
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const RtfRun& run : paragraph.runs) {
            QString text = QString::fromStdString(run.text);
            // A '\n' inside a run becomes a line separator, so it stays inside the paragraph's
            // block instead of starting a new one.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, charFormatOf(document, run.format));
        }
    }
    cursor.endEditBlock();
    target.setUndoRedoEnabled(undo);
}

RtfDocument rtfDocumentOf(const QTextDocument& source)
{
    RtfDocument document;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        RtfParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                paragraph.append(utf8Of(fragment.text()), rtfFormatOf(document, fragment.charFormat()));
        }
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

std::vector<std::string> plainLinesOf(const QTextDocument& source)
{
    std::vector<std::string> lines;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next())
        appendLinesOf(block, lines);
    return lines;
}

std::string plainLineOf(const QTextDocument& source, int index)
{
    if (index < 0)
        return {};
    int first = 0; // index of the block's first line
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // A block with k separators holds k+1 lines. With blocks of 1 and 3 lines, index 2 reaches
        // the second block with first = 1 and returns its section 1, the second line.
        const int count = static_cast<int>(text.count(QChar::LineSeparator)) + 1;
        if (index < first + count)
            return utf8Of(text.section(QChar::LineSeparator, index - first, index - first));
        first += count;
    }
    // An index past the last line gives an empty string.
    return {};
}

void appendPlainLine(QTextDocument& target, const std::string& text, const LineStyle& style)
{
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setForeground(QColor(redOf(style.colour), greenOf(style.colour), blueOf(style.colour)));
    format.setFontPointSize(kLinePointSize);
    format.setFontItalic(false);
    QTextCursor cursor(&target);
    cursor.movePosition(QTextCursor::End);
    // A fresh document has a single block of length 1 (only its end marker); that block is filled
    // instead of a new block being added.
    const bool empty = target.blockCount() == 1 && target.firstBlock().length() <= 1;
    if (!empty)
        cursor.insertBlock();
    cursor.insertText(QString::fromStdString(text), format);
}

} // namespace tiravel
