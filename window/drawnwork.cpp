#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <QCloseEvent>
#include <QFileInfo>

bool VidudIdiz::mayDiscardDrawnWork()
{
    // Every edit has stored its page already: the plan is the work on screen.
    if (!cutPlan.hasUnwrittenWork())
        return true;
    return m_prompts->askDiscard(this, m_baseTitle,
                                 tr("Discard the cut lines drawn on %1?").arg(QFileInfo(m_document.path()).fileName()));
}

void VidudIdiz::closeEvent(QCloseEvent *event)
{
    if (mayDiscardDrawnWork())
        event->accept();
    else
        event->ignore();
}
