#pragma once

#include <QString>

#include <optional>

class QUrl;
class QWidget;

// Every modal question, message and file dialog of the editor, and every hand
// over to the desktop, goes through this interface. The window owns one; tests
// give it a scripted one so that no dialog blocks them and nothing opens a
// browser.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // An empty string when the user cancelled. `folder` may end in a file
    // name, which the dialog then offers.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
        = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
        = 0;

    // Yes and No, No the default. True for Yes. An empty title or an empty
    // informative text is left out.
    virtual bool askYesNo(QWidget *parent, const QString &title, const QString &text,
                          const QString &informativeText = QString())
        = 0;

    // Discard and Cancel, Cancel the default. True for Discard.
    virtual bool askDiscard(QWidget *parent, const QString &title, const QString &text) = 0;

    // The password of the locked document `fileName`, in a field that hides
    // what is typed, under "Wrong password." when the last one given was
    // wrong. Nothing when the user cancelled.
    virtual std::optional<QString> askPassword(QWidget *parent, const QString &title, const QString &fileName,
                                               bool wrongBefore)
        = 0;

    // A warning with a single OK button.
    virtual void warn(QWidget *parent, const QString &title, const QString &text) = 0;

    // Opens a file or web address with the desktop's default program.
    virtual void openExternal(const QUrl &url) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    bool askYesNo(QWidget *parent, const QString &title, const QString &text, const QString &informativeText) override;
    bool askDiscard(QWidget *parent, const QString &title, const QString &text) override;
    std::optional<QString> askPassword(QWidget *parent, const QString &title, const QString &fileName,
                                       bool wrongBefore) override;
    void warn(QWidget *parent, const QString &title, const QString &text) override;
    void openExternal(const QUrl &url) override;
};
