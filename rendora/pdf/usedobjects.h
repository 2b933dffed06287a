#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <vector>

class FileObjects;
class PdfUpdate;

// Makes update a whole document of its own: every object of the source that
// its objects, root and /Info lead to, directly or through each other, is
// added to it as the file stores it (a stream with its data still encoded),
// each of nulled that they lead to as null. Only what is led to is read: of
// a large book cut without some of its pages, the content and resources of
// the pages kept, never the whole file.
//
// false when an object led to does not read plainly from the file; the
// caller then has qpdf write the document instead.
bool addUsedObjects(PdfUpdate &update, FileObjects &source, const std::vector<QPDFObjGen> &nulled);
