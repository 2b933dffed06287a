#include "linkfixture.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>
#include <vector>

namespace linkfixture {
namespace {

std::string ref(QPDFObjectHandle object)
{
    return object.unparse();
}

QPDFObjectHandle indirect(QPDF &pdf, const std::string &text)
{
    return pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, text));
}

void addAnnotations(QPDF &pdf, std::vector<QPDFObjectHandle> &pages)
{
    QPDFObjectHandle web = indirect(pdf, "<< /Type /Annot /Subtype /Link /Rect [72 700 300 720] /A << /S /URI /URI ("
                                             + std::string(kWebAddress) + ") >> >>");
    QPDFObjectHandle toPageThree
        = indirect(pdf, "<< /Type /Annot /Subtype /Link /Rect [72 100 300 120] /P " + ref(pages[0])
                            + " /A << /S /GoTo /D [" + ref(pages[2]) + " /XYZ 72 200 0] >> >>");
    pages[0].replaceKey("/Annots", QPDFObjectHandle::newArray({web, toPageThree}));

    QPDFObjectHandle across = indirect(pdf, "<< /Type /Annot /Subtype /Link /Rect [100 380 300 410] /P " + ref(pages[1])
                                                + " /Dest (chapter.three) >>");
    QPDFObjectHandle highlight
        = indirect(pdf, "<< /Type /Annot /Subtype /Highlight /Rect [100 100 300 130] /QuadPoints [100 130 300 130 100 "
                        "100 300 100] /C [1 1 0] /Contents (Worth reading) /P "
                            + ref(pages[1]) + " >>");
    QPDFObjectHandle popup = indirect(pdf, "<< /Type /Annot /Subtype /Popup /Rect [400 600 560 700] /P " + ref(pages[1])
                                               + " /Parent " + ref(highlight) + " >>");
    highlight.replaceKey("/Popup", popup);
    QPDFObjectHandle city = indirect(pdf, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Ulm) /Rect [100 "
                                          "200 300 230] /F 4 /P "
                                              + ref(pages[1]) + " >>");
    pages[1].replaceKey("/Annots", QPDFObjectHandle::newArray({across, highlight, popup, city}));

    QPDFObjectHandle name = indirect(pdf, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ada) /Rect [100 "
                                          "600 300 630] /F 4 /P "
                                              + ref(pages[2]) + " >>");
    pages[2].replaceKey("/Annots", QPDFObjectHandle::newArray({name}));
    pdf.getRoot().replaceKey("/AcroForm", QPDFObjectHandle::parse(&pdf, "<< /Fields [" + ref(city) + " " + ref(name)
                                                                            + "] /DA (/Helv 0 Tf 0 g) >>"));
}

void addOutline(QPDF &pdf, std::vector<QPDFObjectHandle> &pages)
{
    QPDFObjectHandle root = indirect(pdf, "<< /Type /Outlines >>");
    const auto item = [&pdf](const std::string &title, const std::string &destination) {
        return indirect(pdf, "<< /Title (" + title + ") /Dest " + destination + " >>");
    };
    QPDFObjectHandle one = item("One", "[" + ref(pages[0]) + " /Fit]");
    QPDFObjectHandle oneLower = item("One lower", "[" + ref(pages[0]) + " /XYZ 0 300 null]");
    // A parenthesis of its own is written escaped: "(2\) Two)", which a reader
    // that ended the string there would cut short.
    QPDFObjectHandle two = item("2\\) Two", "[" + ref(pages[1]) + " /XYZ null 500 null]");
    QPDFObjectHandle three = item("Three", "(chapter.three)");
    QPDFObjectHandle threeLower = item("Three lower", "[" + ref(pages[2]) + " /FitH 150]");
    const auto link = [](QPDFObjectHandle parent, std::vector<QPDFObjectHandle> kids) {
        parent.replaceKey("/First", kids.front());
        parent.replaceKey("/Last", kids.back());
        for (size_t i = 0; i < kids.size(); ++i) {
            kids[i].replaceKey("/Parent", parent);
            if (i > 0)
                kids[i].replaceKey("/Prev", kids[i - 1]);
            if (i + 1 < kids.size())
                kids[i].replaceKey("/Next", kids[i + 1]);
        }
    };
    link(root, {one, two, three});
    link(one, {oneLower});
    link(three, {threeLower});
    one.replaceKey("/Count", QPDFObjectHandle::newInteger(1));    // open
    three.replaceKey("/Count", QPDFObjectHandle::newInteger(-1)); // closed
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(4));
    pdf.getRoot().replaceKey("/Outlines", root);
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void addDocumentParts(QPDF &pdf, std::vector<QPDFObjectHandle> &pages)
{
    QPDFObjectHandle names
        = QPDFObjectHandle::parse(&pdf, "<< /Dests << /Names [(chapter.three) [" + ref(pages[2])
                                            + " /XYZ 0 750 null] (unused.name) [" + ref(pages[0]) + " /Fit]] >> >>");
    pdf.getRoot().replaceKey("/Names", names);
    pdf.getRoot().replaceKey("/PageLabels", QPDFObjectHandle::parse("<< /Nums [0 << /S /r >> 1 << /S /D >>] >>"));
    pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse(&pdf, "<< /S /GoTo /D [" + ref(pages[2]) + " /XYZ "
                                                                              + std::to_string(kTargetX) + " "
                                                                              + std::to_string(kTargetY) + " 0] >>"));
    QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&pdf, kXmp);
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    pdf.getRoot().replaceKey("/Metadata", metadata);
}

} // namespace

QString make(const QString &path, FileLayout layout)
{
    // Words of their own on each page, so that no two pages share a content stream.
    const QVector<PageSpec> pages
        = {{QSizeF(kPageWidth, kPageHeight), 0, false, false, {"north", "east", "south", "west"}},
           {QSizeF(kPageWidth, kPageHeight), 0, false, false, {"spring", "summer", "autumn", "winter"}},
           {QSizeF(kPageWidth, kPageHeight), 0, false, false, {"red", "green", "blue", "white"}}};
    QString error = makeQuarterPdf(path, pages, QStringLiteral("Cut paper"));
    if (!error.isEmpty())
        return error;
    const QString linked = path + QStringLiteral(".linked");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        std::vector<QPDFObjectHandle> all = pdf.getAllPages();
        addAnnotations(pdf, all);
        addOutline(pdf, all);
        addDocumentParts(pdf, all);
        const QByteArray linkedName = QFile::encodeName(linked);
        QPDFWriter writer(pdf, linkedName.constData());
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    if (!QFile::remove(path) || !QFile::rename(linked, path))
        return QStringLiteral("cannot replace %1").arg(path);
    return applyLayout(path, layout);
}

QString halvesOf(int page)
{
    return QStringLiteral("%1 0 0 612 396 \n%1 0 396 612 396 \n").arg(page);
}

} // namespace linkfixture
