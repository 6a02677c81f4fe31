// The platform font description: every setter stores its value and rebuilds the (empty)
// platform font.
#include "assets/KZFont.h"

#include "core/MemoryManager.h"
#include "core/RValue.h"

TFont::~TFont() { KZFree(m_pName); }

void TFont::SetColor(uint32_t colour)
{
    m_Color = colour;
    Create();
}

void TFont::SetName(const char* name)
{
    KZFree(m_pName);
    m_pName = KZStrDup(name);
    Create();
}

void TFont::SetSize(int size)
{
    m_Size = size;
    Create();
}

void TFont::SetStyle(uint32_t style)
{
    m_Style = style;
    Create();
}

void TFont::Assign(IKZFont* other)
{
    // A null or self assignment changes nothing, the handle included.
    if (!other || other == this)
        return;
    m_Color = other->GetColor();
    // Each font owns its own copy of the name, as both destructors free theirs.
    char* name = KZStrDup(other->GetName());
    KZFree(m_pName);
    m_pName = name;
    m_Size = other->GetSize();
    m_Style = other->GetStyle();
    Create();
    // Taken after Create, so the handle ends up as the other font's whatever Create does.
    m_Handle = other->GetKZHandle();
}
