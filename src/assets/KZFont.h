// The platform font description: a font's name, size, style and colour as the font resources
// record them. Nothing is built from it on this platform (the glyphs come from the data file or
// from the run-time font rasteriser).
#pragma once

#include <cstdint>

class IKZFont {
public:
    virtual ~IKZFont() = default;
    virtual uint32_t GetColor() = 0;
    virtual void SetColor(uint32_t colour) = 0;
    virtual const char* GetName() = 0;
    // Stores a copy of the name (null clears it).
    virtual void SetName(const char* name) = 0;
    virtual int GetSize() = 0;
    virtual void SetSize(int size) = 0;
    // Style flags: 1 bold, 2 italic.
    virtual void SetStyle(uint32_t style) = 0;
    virtual uint32_t GetStyle() = 0;
    // Takes another font's colour, name (copied), size, style and handle.
    virtual void Assign(IKZFont* other) = 0;
    virtual int GetKZHandle() = 0;
};

class TFont : public IKZFont {
public:
    TFont() = default;
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    uint32_t GetColor() override { return m_Color; }
    void SetColor(uint32_t colour) override;
    const char* GetName() override { return m_pName; }
    void SetName(const char* name) override;
    int GetSize() override { return m_Size; }
    void SetSize(int size) override;
    void SetStyle(uint32_t style) override;
    uint32_t GetStyle() override { return m_Style; }
    void Assign(IKZFont* other) override;
    int GetKZHandle() override { return m_Handle; }

    // Builds the platform font from the description: nothing on this platform.
    void Create() {}

private:
    uint32_t m_Color = 0;
    char* m_pName = nullptr;
    int m_Size = 0;
    uint32_t m_Style = 0;
    int m_Handle = 0;
};
