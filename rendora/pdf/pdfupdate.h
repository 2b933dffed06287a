#pragma once

#include <QString>

#include <qpdf/QPDFObjGen.hh>

#include <map>
#include <optional>
#include <string>
#include <string_view>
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
// "endobj". The same objects, with the input's objects they lead to copied
// in (usedobjects.h), can also be written as a file of their own.
class PdfUpdate
{
public:
    explicit PdfUpdate(int firstNumber);

    int reserve();
    void define(int number, std::string body);
    // Gives an object of the input a new value, which readers take instead
    // of the one written before. A stream's body is its dictionary, "stream",
    // its data and "endstream".
    enum class Kind { Value, Stream };
    void redefine(QPDFObjGen id, std::string body, Kind kind = Kind::Value);
    // Whether the update writes the object: a new one or one redefined.
    bool defines(QPDFObjGen id) const;
    // Every text the update writes that may refer to objects: the bodies,
    // the root and the /Info entry.
    std::vector<std::string_view> texts() const;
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
    // Writes the objects alone as a new file: the input's header line, the
    // objects and a cross-reference section of the given kind without /Prev.
    // Whatever they refer to must be among them (a missing object reads as
    // null). An empty string on success, otherwise why writing failed.
    QString writeAlone(const QString &inputPath, int outHandle, bool xrefStream) const;

private:
    struct Body
    {
        std::string text;
        Kind kind = Kind::Value;
    };
    // prev: the offset of the input's newest cross-reference section; nothing
    // for a file of its own, whose section lists every number from 0.
    std::string objectsAndXref(long long start, bool xrefStream, std::optional<long long> prev) const;

    int m_firstNumber;
    std::vector<std::string> m_bodies;
    std::map<QPDFObjGen, Body> m_redefined;
    std::string m_root;
    std::string m_info;
    std::string m_originalId;
};
