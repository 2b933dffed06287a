#pragma once

#include <QString>

// The checks every run makes before any library sees the input: the file
// exists, is a file, can be read and is not empty. Prints the reason and
// returns a non-zero exit code when one fails; returns 0 (ExitCode::Ok)
// otherwise.
int checkPdfInput(const QString &path);

// Whether the file starts like a PDF: "%PDF-" within its first kilobyte, where
// readers accept it. Readers go on without it, and so do the runs; it only
// tells "not a PDF" from "damaged" once the libraries have given up.
bool startsLikePdf(const QString &path);

// Fails with ExitCode::NotPdf ("not a PDF: path") for a file that does not
// start like a PDF, otherwise with ExitCode::Damaged and damagedReason.
int unreadableInput(const QString &path, const QString &damagedReason);
