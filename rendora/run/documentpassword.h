#pragma once

#include <QByteArray>
#include <QString>

// The password every reader of the input PDF opens it with, in both runs:
// empty, which opens a document that has no user password, unless the run
// was given one. Set once at the start of the run, before any thread or
// guarded child is made, so that they all see it.
const QByteArray &documentPassword();
void setDocumentPassword(const QByteArray &password);

// Reads the password line (contract/converterprotocol.h) from standard input
// a byte at a time: what follows it, the render run's page requests, stays
// there for their own reader. false when standard input ends first.
bool readPasswordFromStandardInput(QByteArray *password);

// Fails with ExitCode::Encrypted: the input needs a password, or the one
// given is wrong.
int passwordFailure(const QString &pdfPath);
