#pragma once

class QPDF;

// Whether a file written with the source's encryption opens in poppler. qpdf
// reads combinations of the security handler's version and revision that
// viewers refuse or skip (a damaged trailer can pair them at random); a cut
// written with one of those would open nowhere.
bool viewersReadEncryptionOf(QPDF &source);
