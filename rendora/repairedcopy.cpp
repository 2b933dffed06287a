#include "repairedcopy.h"

#include "cutsource.h"
#include "guardedrun.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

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
        if (value.isIndirect() || !value.isNull())
            page.replaceKey(key, value);
    }
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", tree);
    page.removeKey("/Kids");
    return page;
}

} // namespace

QByteArray repairedCopy(const QString &pdfPath, FormFields form, ProgressReporter &progress)
{
    try {
        QPDF pdf;
        openSource(pdf, pdfPath);
        const CutSource source = readCutSource(pdf, pdfPath, progress);
        if (source.pages.empty())
            return QByteArray();
        QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (const SourcePage &page : source.pages) {
            // A page that is no dictionary stays a page that cannot be read,
            // rather than becoming an empty page that looks whole.
            const bool readable = QPDFObjectHandle(page.dictionary).isDictionary();
            kids.appendItem(readable ? pdf.makeIndirectObject(flatPage(page, tree)) : QPDFObjectHandle::newNull());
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
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &) {
        return QByteArray();
    }
}
