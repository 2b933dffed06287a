/*
 * Implements DialogPrompts with Qt's standard dialogs. Each call blocks modally until the user
 * answers, then returns the answer as a plain value.
 */
#include "window/prompts.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

QString DialogPrompts::openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DialogPrompts::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

bool DialogPrompts::askYesNo(QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    QMessageBox box(parent);
    // An empty title leaves the box's own default title.
    if (!title.isEmpty())
        box.setWindowTitle(title);
    box.setText(text);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter does not confirm.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool DialogPrompts::askDiscard(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Discard | QMessageBox::Cancel);
    // Cancel is the default, so pressing Enter keeps the work.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Discard;
}

std::optional<QString> DialogPrompts::askPassword(QWidget *parent, const QString &title, const QString &fileName,
                                                  bool wrongBefore)
{
    const QString question = QObject::tr("%1 is protected by a password. Password:").arg(fileName);
    // After a wrong password the same question is asked again, below a first line saying so.
    const QString label = wrongBefore ? QObject::tr("Wrong password.") + QLatin1Char('\n') + question : question;
    bool ok = false;
    const QString password = QInputDialog::getText(parent, title, label, QLineEdit::Password, QString(), &ok);
    // Only a cancelled dialog gives nullopt; an accepted empty field returns an empty string.
    if (!ok)
        return std::nullopt;
    return password;
}

void DialogPrompts::warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void DialogPrompts::openExternal(const QUrl &url)
{
    // Whether the URL could be opened is not reported to the caller.
    QDesktopServices::openUrl(url);
}
