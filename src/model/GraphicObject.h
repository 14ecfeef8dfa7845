#pragma once
// The element of every page: one class for every object kind.
//
// Placeholder until the object and its record land: only what the page needs
// to hold a list of objects.

#include <string>

namespace core {
class Archive;
}

class CGraphicObject {
public:
    CGraphicObject();
    virtual ~CGraphicObject();

    virtual void Serialize(core::Archive& ar);
    void CopyFrom(const CGraphicObject& other);

    std::string m_strLabel;
};
