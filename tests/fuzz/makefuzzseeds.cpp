// Writes the small PDFs the fuzz targets that read whole files start from,
// into the folder given: a two-page document with what the cut carries over
// (inherited boxes, a turned and offset page, links, named destinations, an
// outline) as a classic cross-reference table, the same in object streams
// with a cross-reference stream, the same with a startxref readers must
// repair, and a four-page one the cut copies into a new document. Mutations
// of files this near to real ones reach the readers behind the header.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kContent = "0 0 m 200 300 l S 20 150 m 180 150 l S BT /F1 12 Tf 30 250 Td (Seed) Tj ET";

// The objects as "N 0 obj ... endobj" with a table giving each one's offset.
std::string classicFile(const std::vector<std::string> &bodies, const std::string &trailerEntries)
{
    std::string file = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + trailerEntries + " >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string stream(const std::string &data)
{
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string linkedTwoPages()
{
    return classicFile(
        {
            "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R /Names << /Dests 10 0 R >> >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 300]"
            " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
            "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Annots [6 0 R 7 0 R] >>",
            "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Rotate 90 /CropBox [10 20 190 280] >>",
            stream(kContent),
            "<< /Type /Annot /Subtype /Link /Rect [10 10 90 40] /Border [0 0 0] /Dest [4 0 R /XYZ 0 300 0] >>",
            "<< /Type /Annot /Subtype /Link /Rect [100 200 190 290] /A << /S /URI /URI (https://example.org/) >> >>",
            "<< /Title (Seed \\(two pages\\)) /Producer <FEFF0054> >>",
            "<< /Type /Outlines /First 11 0 R /Last 11 0 R /Count 1 >>",
            "<< /Names [(second) [4 0 R /Fit]] >>",
            "<< /Title (Second page) /Parent 9 0 R /Dest (second) >>",
        },
        " /Root 1 0 R /Info 8 0 R");
}

std::string fourPages()
{
    std::vector<std::string> bodies
        = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>"};
    for (int page = 0; page < 4; ++page)
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(200 + 100 * page)
                         + " 300] /Contents 7 0 R /Rotate " + std::to_string(90 * page) + " >>");
    bodies.push_back(stream(kContent));
    return classicFile(bodies, " /Root 1 0 R");
}

// The same document in object streams, with a cross-reference stream.
std::string inObjectStreams(const std::string &classic)
{
    QPDF pdf;
    pdf.processMemoryFile("classic", classic.data(), classic.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setCompressStreams(false);
    writer.setStaticID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

// startxref pointing a few bytes into the table.
std::string needingRepair(std::string file)
{
    const size_t keyword = file.rfind("startxref\n");
    const size_t number = keyword + 10;
    const size_t end = file.find('\n', number);
    const long long offset = std::stoll(file.substr(number, end - number));
    return file.replace(number, end - number, std::to_string(offset + 7));
}

bool write(const std::string &folder, const char *name, const std::string &content)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << content;
    return bool(out.flush());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makefuzzseeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    const std::string linked = linkedTwoPages();
    const bool written = write(folder, "linked-table.pdf", linked)
                         && write(folder, "linked-objectstreams.pdf", inObjectStreams(linked))
                         && write(folder, "linked-repair.pdf", needingRepair(linked))
                         && write(folder, "four-pages.pdf", fourPages());
    if (!written) {
        std::fprintf(stderr, "makefuzzseeds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
