#pragma once

#include <QString>

// "setting.ini" in the working directory. Every call opens the file afresh and
// closes it again, so two windows or an outside edit never see a stale copy.
namespace settings {

// "dir/input": the folder the open-file dialog starts in; "." when unset.
QString inputDir();
void setInputDir(const QString &folder);

// "cut/overlap": how far pieces reach over the cuts, in millimetres; 0 when
// unset or not a number.
double overlap();
void setOverlap(double millimetres);

} // namespace settings
