#include "cutting/AppDialog.h"
#include "ui_AppDialog.h"

#include "cutting/pagerange.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>

AppDialog::AppDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AppDialog)
{
    ui->setupUi(this);
    ui->comboBox_all->setEditable(true);
    ui->lineEdit_pagranger_select->setEnabled(false);

    m_sharingLabel = new QLabel(tr("Trim to:"), this);
    m_sharing = new QComboBox(this);
    m_sharing->setObjectName(QStringLiteral("comboBox_sharing"));
    m_sharing->addItems(
        {tr("Each page its own box"), tr("One box for odd pages and one for even pages"), tr("One box for all pages")});
    m_sharingLabel->setBuddy(m_sharing);
    // Above the buttons, below the pages.
    const int buttons = ui->verticalLayout->indexOf(ui->buttonBox);
    ui->verticalLayout->insertWidget(buttons, m_sharing);
    ui->verticalLayout->insertWidget(buttons, m_sharingLabel);
    showSharingChoice(false);
}

AppDialog::~AppDialog()
{
    delete ui;
}

void AppDialog::setWarning(Warning warning)
{
    m_warning = std::move(warning);
}

bool AppDialog::onlyPagesOfThisSize() const
{
    return ui->checkBox_sameSize->isChecked();
}

void AppDialog::showSharingChoice(bool shown)
{
    m_sharingLabel->setVisible(shown);
    m_sharing->setVisible(shown);
    adjustSize();
}

int AppDialog::sharingChoice() const
{
    return m_sharing->currentIndex();
}

void AppDialog::on_radioButton_all_clicked()
{
    ui->comboBox_all->setEnabled(true);
    ui->lineEdit_pagranger_select->setEnabled(false);
    ui->lineEdit_pagranger_select->setText(pagerange::exampleText());
}

void AppDialog::on_radioButton_custom_clicked()
{
    ui->lineEdit_pagranger_select->setEnabled(true);
    ui->comboBox_all->setEnabled(false);
    ui->lineEdit_pagranger_select->clear();
}

void AppDialog::on_comboBox_all_currentIndexChanged(int index)
{
    pageSelection = index;
}

// The cursor does not move on every change of the text (Forward-Delete, a
// selection typed over by as many characters), so OK takes the field as it
// stands: Apply must use the pages the user sees.
void AppDialog::accept()
{
    takeRangeText();
    QDialog::accept();
}

// Runs on every cursor move, so on most keystrokes.
void AppDialog::on_lineEdit_pagranger_select_cursorPositionChanged(int, int)
{
    takeRangeText();
}

// While the field is disabled the page selection is in use and its prefilled
// example passes unscreened.
void AppDialog::takeRangeText()
{
    QLineEdit *field = ui->lineEdit_pagranger_select;
    rangeText = field->text();
    if (rangeText.isEmpty() || !field->isEnabled())
        return;

    int removed = 0;
    const QString screened = pagerange::screened(rangeText, &removed);
    if (removed == 0)
        return;
    // Characters go from the end, one per warning, until only digits, commas
    // and hyphens are left.
    for (int i = 0; i < removed; ++i)
        if (m_warning)
            m_warning(pagerange::inputErrorTitle(), pagerange::inputErrorText());
        else
            QMessageBox::warning(this, pagerange::inputErrorTitle(), pagerange::inputErrorText(), QMessageBox::Ok);
    rangeText = screened;
    // The shorter text moves the cursor again; it is screened already.
    const QSignalBlocker blocker(field);
    field->setText(screened);
}
