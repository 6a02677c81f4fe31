// IniFile: an in-memory ini document (sections of name/value pairs) read leniently from a file
// or a string and written back as text. New sections and keys go to the front of their lists,
// so a document read and written again comes out in reverse order.
#pragma once

class IniFile {
public:
    struct Key {
        Key* m_pNext;
        char* m_pName;
        char* m_pValue; // never null
    };
    struct Section {
        Section* m_pNext;
        Key* m_pKeys;
        char* m_pName;
    };

    // An empty document with no file.
    IniFile();
    // Reads and parses path from the save area, else from the bundle; a missing file gives an
    // empty document. The flag is accepted for compatibility: the file is read either way.
    IniFile(const char* path, bool read);
    // Frees every section and key, the path and any held text.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Copies text and parses it into the document.
    void SetText(const char* text);
    // Parses the held text (reading the file first when none is held); false when there was none.
    bool ReadIniFile();

    // The first section named name, or null.
    Section* GetSection(const char* name);
    // The first key named key in the first section named section, or null.
    Key* GetKey(const char* section, const char* key);
    // The key's value, or def when the section or key is absent.
    const char* ReadString(const char* section, const char* key, const char* def);
    // The value as an int (leading digits, like atoi), or def.
    int ReadInt(const char* section, const char* key, int def);
    // The value as a float (like atof), or def.
    float ReadFloat(const char* section, const char* key, float def);

    // Sets a value (null stored as ""); section "SYSTEM_COMMAND", key "INI_FILE_FLUSH",
    // value "NOW" writes the file instead. False for a null name or a failed flush.
    bool SetKey(const char* section, const char* key, const char* value);
    // Removes a key; false when the section or key is absent.
    bool DeleteKey(const char* section, const char* key);
    // Removes a section with its keys; false when absent.
    bool DeleteSection(const char* name);

    // Builds the text and, when the document is dirty and has a file, writes it to the save
    // area. *pWritten (optional) is false only when that write failed; the document then stays
    // dirty. Returns the zero-terminated text (the caller frees it with MemoryManager::Free).
    char* WriteIniFile(bool* pWritten = nullptr);
    // The byte length of the text WriteIniFile builds.
    int CalcFileSize();
    // Reads path as the constructor does: a new memory-manager block, length through pLength.
    char* _sysReadIniFile(const char* path, int* pLength);
    // Writes length bytes of text to path in the save area; true on success.
    bool _sysWriteIniFile(const char* path, const char* text, int length);

private:
    void Parse();
    void SkipBlanksAndComments();
    Section* ReadSection();
    Key* ReadKey();
    void FreeText();

    char* m_pFilename;    // relative to the save area and the bundle; null for a string
    int m_Size;           // bytes of m_pText
    Section* m_pSections; // the document, newest first
    int m_Index;          // parse position
    char* m_pText;        // text being parsed; freed when parsing ends
    int m_LineNumber;     // line breaks passed while parsing
    bool m_bDirty;        // changed since the last write
};
