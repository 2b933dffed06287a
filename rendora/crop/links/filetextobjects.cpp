/*
 * Reads objects from the file's text alone, and remembers whether any lookup failed so that work
 * can be redone on the qpdf thread.
 */
#include "rendora/crop/links/filetextobjects.h"

#include "rendora/pdf/fileobjects.h"

FileTextObjects::FileTextObjects(FileObjects &objects)
    : m_objects(objects)
{
}

std::optional<std::string_view> FileTextObjects::text(QPDFObjGen id)
{
    const std::optional<std::string_view> found = m_objects.fileText(id);
    m_missed = m_missed || !found;
    return found;
}

bool FileTextObjects::missed() const
{
    return m_missed;
}
