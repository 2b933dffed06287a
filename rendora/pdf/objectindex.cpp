/*
 * Keeps a non-negative value for each object in a vector indexed by object number, each slot a
 * generation and value pair, with a map for what the vector does not take. Whether set() grows the
 * vector is decided per call by numberedFarBeyondItsObjects(). get() tries the vector slot and
 * then the map.
 */
#include "rendora/pdf/objectindex.h"

#include "rendora/pdf/objectnumbering.h"

void ObjectIndex::set(QPDFObjGen id, int value)
{
    // Counted before the check, so the object being set helps justify the growth: with 1000 values
    // set, number 300000 goes to the map, since 300000 / 4 exceeds 1000.
    ++m_count;
    const int number = id.getObj();
    if (number < 0 || (size_t(number) >= m_byNumber.size() && numberedFarBeyondItsObjects(m_count, number))) {
        m_beyond[id] = value;
        return;
    }
    if (size_t(number) >= m_byNumber.size())
        m_byNumber.resize(size_t(number) + 1, {-1, -1});
    // A slot is empty by its value, as a damaged file's generation may be -1.
    if (m_byNumber[size_t(number)].second < 0 || m_byNumber[size_t(number)].first == id.getGen())
        m_byNumber[size_t(number)] = {id.getGen(), value};
    else
        m_beyond[id] = value; // another generation of the same number
}

int ObjectIndex::get(QPDFObjGen id) const
{
    const int number = id.getObj();
    if (number >= 0 && size_t(number) < m_byNumber.size() && m_byNumber[size_t(number)].second >= 0
        && m_byNumber[size_t(number)].first == id.getGen())
        return m_byNumber[size_t(number)].second;
    const auto found = m_beyond.find(id);
    return found == m_beyond.end() ? -1 : found->second;
}
