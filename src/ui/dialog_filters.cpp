#include "ui/dialog_filters.h"

#include <QString>

namespace tevra::ui {

QStringList ToQtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        if (text.isEmpty() || patterns.isEmpty()) continue;
        const qsizetype open = text.lastIndexOf(QLatin1Char('('));
        if (text.endsWith(QLatin1Char(')')) && open >= 0) text.truncate(open);
        text = text.trimmed();
        entries.append(text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries;
}

}  // namespace tevra::ui
