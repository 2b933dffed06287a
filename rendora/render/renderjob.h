#pragma once

#include <QString>

// The render run: "rendora -htmlformat IN.pdf OUTDIR/text.xml".
//
// Writes into OUTDIR, for pages 1, 2, ...: "text_pg_%04d.png", the page at
// the contract's resolution as a viewer shows it (crop box, turned by
// /Rotate), "text_pg_%04d.htm", its words placed in the pixels of that image,
// and "thumbnails/text_pg_%04d.png", the page scaled to the editor's
// thumbnail (contract/converterprotocol.h); then the named file itself,
// listing the page count and the page sizes. Every file is written under a
// temporary name and renamed when whole. While it works, it reports the page
// count, the image sizes and each finished page on standard output
// (progresslines.h).
//
// Returns an ExitCode: Ok only when every file was written. Any other code
// comes with one line "rendora: <reason>" on standard error.
int runRender(const QString &pdfPath, const QString &xmlPath);
