// Text pool: every text once, in order of first use. The string table writer lays
// the texts out and binds their labels.
#include "StringPool.h"

#include "ChunkBuffer.h"

CStringPool::CStringPool(CLabelTable& labels) : m_labelTable(labels)
{
}

int CStringPool::IndexOf(const std::string& text)
{
    auto it = m_index.find(text);
    if (it != m_index.end())
        return it->second;
    int i = static_cast<int>(m_texts.size());
    m_index.emplace(text, i);
    m_texts.push_back(text);
    m_labels.push_back(m_labelTable.New());
    return i;
}

int CStringPool::Ref(const std::string& text)
{
    return m_labels[IndexOf(text)];
}

bool CStringPool::Contains(const std::string& text) const
{
    return m_index.count(text) != 0;
}
