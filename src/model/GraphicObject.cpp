#include "model/GraphicObject.h"

#include "core/Archive.h"

CGraphicObject::CGraphicObject() = default;
CGraphicObject::~CGraphicObject() = default;

void CGraphicObject::Serialize(core::Archive& ar)
{
    if (ar.isStoring())
        ar.writeString(m_strLabel);
    else
        m_strLabel = ar.readString();
}

void CGraphicObject::CopyFrom(const CGraphicObject& other)
{
    m_strLabel = other.m_strLabel;
}
