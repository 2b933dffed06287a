#pragma once

#include <QString>

// Whether the crop run will cut the pages the render run has just shown: qpdf
// must open the document (an encrypted one with the empty password), list as
// many pages as were shown, and see every readable page in the size it was
// shown in, so that what the user draws on page N is cut from page N. When
// not, prints one remark, "rendora: warning: the document can be viewed but
// not cut: <reason>", at once, before the user has drawn anything.
//
// xmlPath is the render run's finished text.xml, which lists the pages as
// shown. The reading runs under its own guard: a crash or a stall of it makes
// the document one that cannot be cut, not one that cannot be viewed.
void warnIfNotCuttable(const QString &pdfPath, const QString &xmlPath);
