#pragma once

#include <QString>

// "setting.ini" in the user's configuration folder (~/.config/Quillon/ on
// Linux), wherever the editor is started from: a desktop entry starts it in
// the home folder, and on Windows the program's own folder is not writable.
// Every call opens the file afresh and closes it again, so two windows or an
// outside edit never see a stale copy.
namespace settings {

// The file's full path; QSettings creates its folder on the first write.
QString filePath();

// "dir/input": the folder the open-file dialog starts in; "." when unset.
QString inputDir();
void setInputDir(const QString &folder);

// "cut/overlap": how far pieces reach over the cuts, in millimetres; 0 when
// unset or not a number.
double overlap();
void setOverlap(double millimetres);

// "cut/keepMargin": the white a trim keeps around a page's content, in
// millimetres, 0 to 20; 2 when unset or not a number.
double keepMargin();
void setKeepMargin(double millimetres);

} // namespace settings
