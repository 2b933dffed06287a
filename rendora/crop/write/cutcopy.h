#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <vector>

class QPDF;
class QpdfCutObjects;

// Copies a cut built inside the source document into out, an empty new
// document: the pieces' pages in order, their annotations, and the entries of
// the source's catalog and trailer. Only what those lead to comes along, so
// nothing of a page the cut leaves out does. (Writing the source document
// itself would also make qpdf read every object of it first.) cut: where
// values the copy needs as objects of their own are made in the source.
void copyCut(QPDF &source, QpdfCutObjects &cut, const std::vector<QPDFObjectHandle> &pieces, QPDF &out);
