#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class ProgressReporter;

// The document written anew by qpdf, in memory, with the pages the crop run
// cuts (see pdf/cutsource.h) in one flat page tree, each page carrying the boxes,
// turn and resources it inherited. Poppler gives up on some structures that
// qpdf reads, such as page objects written as direct objects, and one page it
// cannot read throws its numbering of every later page off; rendered from
// this copy, page N of the images is page N of the cut.
struct RepairedCopy
{
    QByteArray pdf; // empty when qpdf cannot read the document either
    // Pages that are no page at all to qpdf either (a missing object, one of
    // the wrong type, contents of the wrong type): each stands in the copy as
    // an empty page, in its own size or else its predecessor's, so that
    // poppler reads on past it. 1-based, ascending.
    std::vector<int> placeholders;
};

// The interactive form can be left out: the field tree of a few files sends
// poppler into endless work while it opens them. The pages then show their
// fields as drawn in the file, without what poppler would draw for them.
enum class FormFields { Kept, Dropped };
RepairedCopy repairedCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress);
