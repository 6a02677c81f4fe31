// The OpenGL attribute description of a script vertex format (kept in VertexFormat::m_pNative):
// one record per element, in element order.
#pragma once

struct SNativeVertexElement {
    unsigned m_Type;     // OpenGL component type
    int m_Components;    // 1 to 4
    bool m_Normalised;
    int m_UsageIndex;    // earlier elements of the format with the same usage
};
