#pragma once

#include <QString>

#include <qpdf/QPDFObjGen.hh>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Where the newest cross-reference section of a PDF file starts, and whether
// it is a cross-reference stream or a classic table.
struct XrefTail
{
    long long offset = 0;
    bool isStream = false;
};

// Reads the last "startxref" of the file and looks at what stands at the
// offset it names. Nothing unless that is exactly an "xref" table or an
// "N G obj" object, and the file starts with its "%PDF-" header (otherwise
// readers count the offsets from elsewhere).
std::optional<XrefTail> readXrefTail(const QString &path);

// The new objects of an incremental update and its trailer. Objects are
// numbered on from firstNumber (the original's /Size) in the order they are
// reserved; each body is the object's text as written between "N 0 obj" and
// "endobj".
class PdfUpdate
{
public:
    explicit PdfUpdate(int firstNumber);

    int reserve();
    void define(int number, std::string body);
    // Gives an object of the input a new value, which readers take instead
    // of the one written before.
    void redefine(QPDFObjGen id, std::string body);
    // "N 0 R" for a reserved object.
    static std::string reference(int number);

    void setRoot(std::string reference);
    // Kept as the original gives them; empty when it gives none.
    void setInfo(std::string info);
    void setOriginalId(std::string firstId);

    // Copies the input file to out and appends the objects, a cross-reference
    // section of the given kind whose /Prev is the input's own, and the
    // trailer. No body may be a stream: after a cross-reference stream the
    // objects of generation 0 are packed into object streams. An empty string on success, otherwise why writing failed.
    QString write(const QString &inputPath, int outHandle, const XrefTail &tail) const;

private:
    std::string objectsAndXref(long long start, const XrefTail &tail) const;

    int m_firstNumber;
    std::vector<std::string> m_bodies;
    std::map<QPDFObjGen, std::string> m_redefined;
    std::string m_root;
    std::string m_info;
    std::string m_originalId;
};
