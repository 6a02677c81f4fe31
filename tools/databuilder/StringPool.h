// The pool of every text of the data file. Each distinct text is stored once, as
// {u32 byte length, bytes, NUL}, and listed in the string table chunk. Records refer to
// the first byte of the text (a plain NUL-terminated string); the string table lists
// the length word, so both reference styles meet the same bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

class CLabelTable;

class CStringPool
{
public:
    explicit CStringPool(CLabelTable& labels);

    // The label of the text's first byte; the text is added on first use. Texts keep
    // the order of their first use, which gives their string-table index.
    int Ref(const std::string& text);
    // The string-table index of a text, adding it when new.
    int IndexOf(const std::string& text);
    // True when the text is already pooled.
    bool Contains(const std::string& text) const;
    // Number of pooled texts.
    int Count() const { return static_cast<int>(m_texts.size()); }
    // Text i and its label.
    const std::string& Text(int i) const { return m_texts[i]; }
    int Label(int i) const { return m_labels[i]; }

private:
    CLabelTable& m_labelTable;
    std::map<std::string, int> m_index;
    std::vector<std::string> m_texts;
    std::vector<int> m_labels;
};
