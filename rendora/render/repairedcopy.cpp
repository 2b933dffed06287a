#include "rendora/render/repairedcopy.h"

#include "rendora/pdf/cutsource.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QTemporaryFile>

#include <exception>

namespace {

QPDFObjectHandle flatPage(const SourcePage &source, QPDFObjectHandle tree)
{
    QPDFObjectHandle page = QPDFObjectHandle(source.dictionary).shallowCopy();
    const std::pair<const char *, QPDFObjectHandle> inherited[] = {{"/MediaBox", source.mediaBox},
                                                                   {"/CropBox", source.cropBox},
                                                                   {"/Rotate", source.rotate},
                                                                   {"/Resources", source.resources}};
    for (auto [key, value] : inherited) {
        if (isGiven(value))
            page.replaceKey(key, value);
    }
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", tree);
    page.removeKey("/Kids");
    // Poppler refuses a page whose annotation list is of the wrong type; the
    // page itself reads without it.
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isNull() && !annotations.isArray())
        page.removeKey("/Annots");
    return page;
}

// An empty page in the boxes of the page it stands for (the page before it
// lends them to a page that is no dictionary, see allPages).
QPDFObjectHandle placeholderPage(const SourcePage &source, QPDFObjectHandle tree)
{
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", tree);
    const std::pair<const char *, QPDFObjectHandle> boxes[]
        = {{"/MediaBox", source.mediaBox}, {"/CropBox", source.cropBox}, {"/Rotate", source.rotate}};
    for (auto [key, value] : boxes) {
        if (isGiven(value))
            page.replaceKey(key, value);
    }
    return page;
}

RepairedCopy writeCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress)
{
    try {
        QPDF pdf;
        openSource(pdf, pdfPath);
        const CutSource source = readCutSource(pdf, pdfPath, progress);
        if (source.pages.empty())
            return RepairedCopy();
        RepairedCopy copy;
        QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (size_t i = 0; i < source.pages.size(); ++i) {
            const SourcePage &page = source.pages[i];
            QPDFObjectHandle dictionary = page.dictionary;
            if (dictionary.isDictionary() && hasDrawableContents(dictionary)) {
                kids.appendItem(pdf.makeIndirectObject(flatPage(page, tree)));
            } else {
                copy.placeholders.push_back(int(i) + 1);
                kids.appendItem(pdf.makeIndirectObject(placeholderPage(page, tree)));
            }
            progress.tick();
        }
        tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        tree.replaceKey("/Kids", kids);
        tree.replaceKey("/Count", QPDFObjectHandle::newInteger(kids.getArrayNItems()));
        pdf.getRoot().replaceKey("/Pages", tree);
        if (form == FormFields::Dropped)
            pdf.getRoot().removeKey("/AcroForm");

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Only poppler reads the copy; it needs no password then.
        writer.setPreserveEncryption(false);
        writer.registerProgressReporter(
            std::make_shared<QPDFWriter::FunctionProgressReporter>([&progress](int) { progress.tick(); }));
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        copy.pdf = QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
        return copy;
    } catch (const std::exception &) {
        return RepairedCopy();
    }
}

} // namespace

RepairedCopy repairedCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress)
{
    // qpdf takes minutes over a few damaged files and may crash on others: the
    // copy is made under a guard of its own, so that the pages poppler did
    // read are shown all the same. It comes back through a temporary file:
    // one line with the placeholders' page numbers, then the PDF.
    QTemporaryFile file;
    if (!file.open())
        return RepairedCopy();
    const int handle = file.handle();
    QString ended;
    const int code = runNestedGuard(
        QStringLiteral("repairing %1").arg(pdfPath),
        [&](ProgressReporter &inner) {
            const RepairedCopy copy = writeCopy(pdfPath, form, inner);
            QByteArray header;
            for (const int page : copy.placeholders)
                header += QByteArray::number(page) + ' ';
            header += '\n';
            QFile out;
            const bool written
                = !copy.pdf.isEmpty() && out.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
                  && out.write(header) == header.size() && out.write(copy.pdf) == copy.pdf.size() && out.flush();
            return toInt(written ? ExitCode::Ok : ExitCode::Damaged);
        },
        &ended, progress);
    if (code != toInt(ExitCode::Ok) || !file.seek(0))
        return RepairedCopy();
    RepairedCopy copy;
    for (const QByteArray &page : file.readLine().trimmed().split(' ')) {
        if (!page.isEmpty())
            copy.placeholders.push_back(page.toInt());
    }
    copy.pdf = file.readAll();
    return copy;
}
