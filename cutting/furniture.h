#pragma once

#include "cutting/gutters.h"

#include <QVector>

// The running head, the footer and the page number among a page's strips:
// marked as furniture, they take no part in finding the bands and go with
// the band beside them.
namespace columnbands {

// A page number or a short running head that the body's blocks took in,
// standing apart at its top or its bottom.
void markLoneEnds(QVector<Strip> &strips, double lineHeight);

// A line across the gutters at the head of the body that a line down each
// gutter can pass between its words, through a gap at least `wordGap` wide.
void markHeadAcross(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int wordGap);

// A line across the gutters at the foot of the body, straight under a strip
// in columns: the footer or the page's number, passed as the head is.
void markFootAcross(QVector<Strip> &strips, const QVector<Gutter> &gutters, double lineHeight, int wordGap);

} // namespace columnbands
