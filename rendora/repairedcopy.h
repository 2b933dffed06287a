#pragma once

#include <QByteArray>
#include <QString>

class ProgressReporter;

// The document written anew by qpdf, in memory, with the pages the crop run
// cuts (see cutsource.h) in one flat page tree, each page carrying the boxes,
// turn and resources it inherited. Poppler gives up on some structures that
// qpdf reads, such as page objects written as direct objects; rendered from
// this copy, page N of the images is page N of the cut. Empty when qpdf cannot
// read the document either.
//
// The interactive form can be left out: the field tree of a few files sends
// poppler into endless work while it opens them. The pages then show their
// fields as drawn in the file, without what poppler would draw for them.
enum class FormFields { Kept, Dropped };
QByteArray repairedCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress);
