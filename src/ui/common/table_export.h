// Every table leaves the program: Ctrl+C and a context menu "Copier" put its rows on the
// clipboard as tab-separated text, "Exporter en CSV ..." writes them to a file. Works on any
// item view with a horizontal header (the list views, tree views and table views alike).
#pragma once

#include <QString>
#include <string>

class QAbstractItemView;

// Gives view the two commands, their keys and its context menu; the CSV file offered is
// suggestedName.csv. Lets the user select several rows.
void AttachTableExport(QAbstractItemView* view, const std::string& suggestedName);

// The header line and the rows, in the order and with the columns shown: the selected rows,
// or all when none is selected (selectedOnly false: always all).
std::vector<std::vector<QString>> TableRows(const QAbstractItemView* view, bool selectedOnly);
// Tab-separated, one line per row, header first.
QString TableTabText(const QAbstractItemView* view, bool selectedOnly);
// CSV: ";" between fields (a comma is the decimal sign in French), fields quoted when they
// hold ";", a quote or a line break, CR LF line ends, UTF-8.
std::string TableCsv(const QAbstractItemView* view);

// The commands themselves, as the menu and the keys run them.
void CopyTable(const QAbstractItemView* view);
// Asks for a file name (the file dialog service) and writes the CSV atomically: a failure
// leaves any old file as it was and shows a message. False when nothing was written.
bool ExportTableCsv(const QAbstractItemView* view, const std::string& suggestedName);
