#pragma once

#include "rendora/pdf/sourceobjects.h"

class FileObjects;

// The source's objects as the file alone gives them (FileObjects::fileText()),
// for a thread other than the one reading through qpdf. Notes whether any
// did not read that way: what was read through it then is left to that
// thread, whose reading may ask qpdf.
class FileTextObjects : public SourceObjects
{
public:
    explicit FileTextObjects(FileObjects &objects);

    std::optional<std::string_view> text(QPDFObjGen id) override;
    bool missed() const;

private:
    FileObjects &m_objects;
    bool m_missed = false;
};
