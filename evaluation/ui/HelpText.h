#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

namespace tiravel {

// A help memo's text: its lines, one per row.
template <std::size_t N>
QString joinLines(const char* const (&lines)[N])
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join('\n');
}

} // namespace tiravel
