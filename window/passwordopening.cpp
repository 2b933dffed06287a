#include "window/VidudIdiz.h"

#include "window/prompts.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <optional>

void VidudIdiz::askPasswordAndOpenAgain(bool wrongBefore)
{
    const QString path = m_document.path();
    const std::optional<QString> password
        = m_prompts->askPassword(this, m_baseTitle, QFileInfo(path).fileName(), wrongBefore);
    if (!password) {
        showNoDocument();
        return;
    }
    // The converter failed before it wrote a page: the workspace is as the
    // first try left it.
    beginOpening(path, m_openingSource, password->toUtf8());
    // The first try's progress dialog has closed already; open() shows it
    // again without blocking, since this runs inside the last one's end.
    if (isOpening())
        m_progressDialog->open();
}
