#pragma once

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class ProgressReporter;

// Every page as shown: its size in points, or nothing for a page shown blank,
// whose size was borrowed.
using ShownSizes = std::vector<std::optional<QSizeF>>;

// Why the crop run will not cut the pages as shown, or an empty string when
// it will: qpdf must open the document (an encrypted one with the empty
// password), list as many pages as were shown, and see every page shown with
// its own size in that size, so that what the user draws on page N is cut
// from page N.
QString whyNotCuttable(const QString &pdfPath, const ShownSizes &shown, ProgressReporter &progress);

// "the document can be viewed but not cut: <reason>", as the editor and
// tessera-cut say it.
QString viewedButNotCut(const QString &reason);

// The render run's check, made at once, before the user has drawn anything:
// prints one remark, "rendora: warning: the document can be viewed but not
// cut: <reason>", when the document cannot be cut.
//
// xmlPath is the render run's finished text.xml, which lists the pages as
// shown. The reading runs under its own guard: a crash or a stall of it makes
// the document one that cannot be cut, not one that cannot be viewed.
void warnIfNotCuttable(const QString &pdfPath, const QString &xmlPath);
