#pragma once
// Byte builders and sample objects for the object record tests.

#include "ByteWriter.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"
#include "model/MetaFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

// Builds expected streams independently of the archive under test: the
// byte writer's fields and the archive's short strings.
class Bytes {
public:
    Bytes& i32(std::int32_t v)
    {
        m_out.i32(v);
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        m_out.u8(v);
        return *this;
    }
    Bytes& f64(double v)
    {
        m_out.f64(v);
        return *this;
    }
    // Short strings only (below 255 bytes), which is all the fixtures use.
    Bytes& str(const std::string& s)
    {
        m_out.u8(std::uint32_t(s.size())).raw(s.data(), s.size());
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        m_out.raw(b);
        return *this;
    }
    Bytes& repeat(int n, std::int32_t v)
    {
        m_out.repeat32(n, std::uint32_t(v));
        return *this;
    }
    const QByteArray& bytes() const { return m_out.bytes(); }

private:
    ByteWriter m_out;
};

template <class Fn>
QByteArray storeWith(Fn&& fn)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        core::Archive ar(buffer);
        fn(ar);
        ar.flush();
    }
    return buffer.data();
}

inline QByteArray storeRecord(model::CGraphicObject& object)
{
    return storeWith([&](core::Archive& ar) { object.Serialize(ar); });
}

inline std::unique_ptr<model::CGraphicObject> loadRecord(const QByteArray& bytes, int version = 3,
                                                         std::size_t* consumed = nullptr)
{
    core::Archive ar(bytes);
    ar.setFileVersion(version);
    auto object = std::make_unique<model::CGraphicObject>();
    object->Serialize(ar);
    if (consumed)
        *consumed = ar.position();
    return object;
}

// The smallest valid enhanced metafile: an EMR_HEADER of 108 bytes and an
// EMR_EOF of 20 bytes (MS-EMF 2.3.4.2 and 2.3.4.1).
inline QByteArray minimalEmf()
{
    Bytes emf;
    emf.i32(1).i32(108);                     // EMR_HEADER, record size
    emf.i32(0).i32(0).i32(9).i32(9);         // bounds
    emf.i32(0).i32(0).i32(100).i32(100);     // frame, 0.01 mm
    emf.i32(0x464D4520).i32(0x10000);        // " EMF", version
    emf.i32(128).i32(2);                     // file bytes, records
    emf.u8(1).u8(0).u8(0).u8(0);             // handles (uint16), reserved (uint16)
    emf.i32(0).i32(0).i32(0);                // description, palette entries
    emf.i32(1024).i32(768).i32(320).i32(240); // device pixels, millimetres
    emf.i32(0).i32(0).i32(0);                // pixel format, OpenGL
    emf.i32(320000).i32(240000);             // micrometres
    emf.i32(14).i32(20).i32(0).i32(16).i32(20); // EMR_EOF
    return emf.bytes();
}

// A metafile record: 24 header bytes, the size and the EMF bits.
inline QByteArray metafileRecord()
{
    const QByteArray emf = minimalEmf();
    Bytes record;
    record.raw(QByteArray(24, '\0')).i32(std::int32_t(emf.size())).raw(emf);
    return record.bytes();
}

inline std::unique_ptr<model::CMetaFile> sampleMetaFile()
{
    core::Archive ar(metafileRecord());
    auto metaFile = std::make_unique<model::CMetaFile>();
    metaFile->Serialize(ar);
    return metaFile;
}

// Pixels whose bytes tell the slot and position apart.
inline std::vector<std::uint8_t> samplePixels(int width, int height, int seed)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7 + std::size_t(seed) * 31);
    return pixels;
}

inline void setSampleImage(model::CGraphicObject& object, int slot, int width, int height)
{
    object.SetImage(slot, width, height, samplePixels(width, height, slot + 1));
}

// An object of the given kind with every stored field away from its default
// and the kind's own parts: images, points, members or a metafile.
inline std::unique_ptr<model::CGraphicObject> sampleObject(std::int32_t kind, const std::string& label)
{
    auto o = std::make_unique<model::CGraphicObject>();
    o->m_nKind = kind;
    o->m_strLabel = label;
    o->m_rect = {10, 20, 110, 70};
    o->m_strCommand = "%PROGRAM%\\run.exe";
    o->m_strParams = "THIS_WINDOW";
    o->m_strOverSound = "over.wav";
    o->m_strClickSound = "CD:play 2";
    o->m_strGroup = "Group1";
    o->m_nCommand = model::CMD_GOTOPAGE;
    o->m_nStyle = 1;
    o->m_nVariant = 2;
    o->m_bLockPos = 1;
    o->m_nVideoSpeed = 1000;
    o->m_nReserved1 = -5;
    o->m_strOverTarget = "Over";
    o->m_strClickTarget1 = "Target1";
    o->m_strClickTarget2 = "Target2";
    o->m_nOverAction = model::OVER_SHOWFADE;
    o->m_nClickAction1 = model::ACT_VIDEOPLAY;
    o->m_nClickAction2 = model::ACT_INVERT;
    o->m_bActions = 1;
    o->m_bHidden = 1;
    o->m_bHiddenInitial = 1;
    o->m_nReserved2 = 7;
    o->m_nReserved3 = 8;
    o->m_rcSaved = {1, 2, 3, 4};
    o->m_dOpacity = 0.25;
    o->m_bAlpha = 1;
    o->m_nReserved4 = 9;
    o->m_strText = "caf\xe9\r\nline";
    o->m_bTransparent = {1, 0, 1};
    o->m_crColour = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    o->m_ptOffset = {win::Point{3, 2}, win::Point{-1, -4}};
    o->m_logFont.lfHeight = -13;
    o->m_logFont.lfWeight = 700;
    o->m_logFont.lfItalic = 1;
    o->m_logFont.lfQuality = 3;
    o->SetFaceName("Times New Roman");
    switch (kind) {
    case model::KIND_BITMAP:
    case model::KIND_BITMAPBUTTON:
        setSampleImage(*o, 0, 4, 3);
        setSampleImage(*o, 1, 2, 2);
        setSampleImage(*o, 2, 1, 5);
        break;
    case model::KIND_VIDEO: setSampleImage(*o, 0, 3, 2); break;
    case model::KIND_POLYGON: o->m_points = {{0, 0}, {50, 10}, {-3, 40}}; break;
    case model::KIND_GROUP: o->m_members = {"Member B", "Member A"}; break;
    case model::KIND_METAFILE: o->m_pMetaFile = sampleMetaFile(); break;
    default:
        break;
    }
    return o;
}

// Every kind code the system gives to objects.
inline const std::vector<std::int32_t>& allKinds()
{
    static const std::vector<std::int32_t> kinds = {
        model::KIND_TEXT,         model::KIND_RECTANGLE, model::KIND_BITMAP,  model::KIND_HOTSPOT,
        model::KIND_BITMAPBUTTON, model::KIND_LINE,      model::KIND_CIRCLE,  model::KIND_GROUP,
        model::KIND_TEXTBUTTON,   model::KIND_VIDEO,     model::KIND_POLYGON, model::KIND_METAFILE,
        model::KIND_PARAGRAPH};
    return kinds;
}

} // namespace kvtest
