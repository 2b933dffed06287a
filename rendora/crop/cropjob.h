#pragma once

#include <QString>

// The crop run, "rendora -crop BOX IN OUT": every line of the box file becomes
// one page of OUT, showing that piece of its source page. The pages share the
// source's content streams and resources, so the result stays vector, keeps its
// text and is about the size of the input. OUT is written under a temporary
// name and renamed when whole; OUT may be IN. Returns an ExitCode.
int runCrop(const QString &boxPath, const QString &pdfPath, const QString &outPath);
