#include "rendora/pdf/objectindex.h"

namespace {

// Four million objects: far more than any document has, and 32 MB at most.
constexpr int kLargestInVector = 1 << 22;

bool inVector(QPDFObjGen id)
{
    return id.getObj() >= 0 && id.getObj() < kLargestInVector;
}

} // namespace

void ObjectIndex::set(QPDFObjGen id, int value)
{
    if (!inVector(id)) {
        m_beyond[id] = value;
        return;
    }
    const size_t number = size_t(id.getObj());
    if (number >= m_byNumber.size())
        m_byNumber.resize(number + 1, {-1, -1});
    if (m_byNumber[number].first < 0 || m_byNumber[number].first == id.getGen())
        m_byNumber[number] = {id.getGen(), value};
    else
        m_beyond[id] = value; // another generation of the same number
}

int ObjectIndex::get(QPDFObjGen id) const
{
    if (inVector(id) && size_t(id.getObj()) < m_byNumber.size() && m_byNumber[size_t(id.getObj())].first == id.getGen())
        return m_byNumber[size_t(id.getObj())].second;
    const auto found = m_beyond.find(id);
    return found == m_beyond.end() ? -1 : found->second;
}
