#pragma once

#include <QStringList>

// The arguments after the program's name, whole whatever characters the
// paths hold. Makes no QCoreApplication where it need not (everywhere but
// Windows): the runs fork, and the event dispatcher it sets up has no
// business in the child.
QStringList programArguments(int argc, char **argv);
