// File-dialog filters: from the "text|patterns|text|patterns||" form the commands use to the
// list of "text (patterns)" entries that QFileDialog takes.
#pragma once

#include <QStringList>
#include <string>

namespace tevra::ui {

// One entry per text and pattern pair, in order. A trailing "(...)" of the visible text is
// replaced by the entry's patterns with ';' turned into blanks, the separator Qt reads; a text
// without one gets the patterns appended. "読み込むべきファイル (*.a;*.b)|*.a;*.b||" gives
// "読み込むべきファイル (*.a *.b)". A text without patterns is dropped.
QStringList ToQtNameFilters(const std::string& filter);

}  // namespace tevra::ui
