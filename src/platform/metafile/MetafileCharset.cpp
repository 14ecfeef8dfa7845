#include "platform/metafile/MetafileCharset.h"

#include "platform/metafile/EmfSymbolText.h"
#include "platform/win/Cp1252.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>

#include <memory>
#include <numeric>

namespace gdi {
namespace {

struct CodePage {
    int number;
    std::uint8_t charset;
    const char* qtName;     // as Qt's ICU converters know it
    const char* iconvName;  // as glibc's iconv knows it
};

constexpr int kAnsiCodePage = 1252;

constexpr CodePage kCodePages[] = {
    {932, 128, "windows-31j", "CP932"},    // SHIFTJIS_CHARSET
    {949, 129, "windows-949", "CP949"},    // HANGUL_CHARSET
    {936, 134, "windows-936", "CP936"},    // GB2312_CHARSET (GBK)
    {950, 136, "windows-950", "CP950"},    // CHINESEBIG5_CHARSET
    {1253, 161, "windows-1253", "CP1253"}, // GREEK_CHARSET
    {1254, 162, "windows-1254", "CP1254"}, // TURKISH_CHARSET
    {1258, 163, "windows-1258", "CP1258"}, // VIETNAMESE_CHARSET
    {1255, 177, "windows-1255", "CP1255"}, // HEBREW_CHARSET
    {1256, 178, "windows-1256", "CP1256"}, // ARABIC_CHARSET
    {1257, 186, "windows-1257", "CP1257"}, // BALTIC_CHARSET
    {1251, 204, "windows-1251", "CP1251"}, // RUSSIAN_CHARSET
    {874, 222, "windows-874", "CP874"},    // THAI_CHARSET
    {1250, 238, "windows-1250", "CP1250"}, // EASTEUROPE_CHARSET
};

const CodePage* findCodePage(int number)
{
    for (const CodePage& page : kCodePages) {
        if (page.number == number)
            return &page;
    }
    return nullptr;
}

// Whether a byte starts a two-byte character in the page: the lead-byte
// ranges of the East Asian pages; none in the single-byte pages.
bool isLeadByte(int codePage, std::uint8_t b)
{
    switch (codePage) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950: return b >= 0x81 && b <= 0xFE;
    default: return false;
    }
}

// One engine's decoding of whole characters, one call per character or
// string; stateless, so a call never sees bytes of the one before.
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual QString decode(std::string_view bytes) = 0;
};

class QtDecoder final : public Decoder {
public:
    explicit QtDecoder(const char* name)
        : m_decoder(name, QStringConverter::Flag::Stateless)
    {
    }
    bool isValid() const { return m_decoder.isValid(); }
    QString decode(std::string_view bytes) override
    {
        return m_decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }

private:
    QStringDecoder m_decoder;
};

class IconvDecoder final : public Decoder {
public:
    explicit IconvDecoder(const char* name)
        : m_cd(iconv_open("UTF-16LE", name))
    {
    }
    ~IconvDecoder() override
    {
        if (isValid())
            iconv_close(m_cd);
    }
    IconvDecoder(const IconvDecoder&) = delete;
    IconvDecoder& operator=(const IconvDecoder&) = delete;
    bool isValid() const { return m_cd != iconv_t(-1); }

    QString decode(std::string_view bytes) override
    {
        QString out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a non-const input pointer but never writes through it.
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char16_t buffer[64];
            char* outPtr = reinterpret_cast<char*>(buffer);
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof buffer - outLeft) / 2));
            if (done == std::size_t(-1) && errno != E2BIG) {
                // A byte the page does not hold, or a character cut short.
                out.append(QChar::ReplacementCharacter);
                ++in;
                --inLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Pages with combining marks (1255, 1258) hold the last character
        // back until they know what follows.
        char16_t buffer[8];
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof buffer - outLeft) / 2));
        return out;
    }

private:
    iconv_t m_cd;
};

std::unique_ptr<Decoder> makeDecoder(const CodePage& page, CodePageEngine engine)
{
    if (engine != CodePageEngine::Iconv) {
        auto qt = std::make_unique<QtDecoder>(page.qtName);
        if (qt->isValid())
            return qt;
        if (engine == CodePageEngine::Qt)
            return nullptr;
    }
    auto iconvDecoder = std::make_unique<IconvDecoder>(page.iconvName);
    return iconvDecoder->isValid() ? std::move(iconvDecoder) : nullptr;
}

// Appends the advances of a character of `bytes` bytes that became `units`
// UTF-16 units: one each when they match, else the sum on the first.
void spreadAdvances(const int* byteAdvances, std::size_t bytes, qsizetype units, std::vector<int>& out)
{
    if (std::size_t(units) == bytes) {
        out.insert(out.end(), byteAdvances, byteAdvances + bytes);
        return;
    }
    out.push_back(std::accumulate(byteAdvances, byteAdvances + bytes, 0));
    out.resize(out.size() + std::size_t(units - 1), 0);
}

} // namespace

std::optional<int> codePageOfCharset(std::uint8_t charset)
{
    constexpr std::uint8_t kAnsi = 0, kDefault = 1;
    if (charset == kAnsi || charset == kDefault)
        return kAnsiCodePage;
    for (const CodePage& page : kCodePages) {
        if (page.charset == charset)
            return page.number;
    }
    return std::nullopt;
}

std::optional<QString> decodeCodePage(std::string_view bytes, int codePage, std::vector<int>* advances,
                                      CodePageEngine engine)
{
    const CodePage* page = findCodePage(codePage);
    const std::unique_ptr<Decoder> decoder = page ? makeDecoder(*page, engine) : nullptr;
    if (!decoder)
        return std::nullopt;
    const bool withAdvances = advances && advances->size() == bytes.size();
    // Single-byte pages give one unit per byte; the whole string at once.
    bool doubleByte = false;
    for (char c : bytes)
        doubleByte = doubleByte || isLeadByte(codePage, std::uint8_t(c));
    if (!doubleByte) {
        QString whole = decoder->decode(bytes);
        if (whole.size() == qsizetype(bytes.size()))
            return whole;
    }
    QString out;
    std::vector<int> spread;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = isLeadByte(codePage, std::uint8_t(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        QString unit = decoder->decode(bytes.substr(i, length));
        if (unit.isEmpty())
            unit = QChar(QChar::ReplacementCharacter);  // a lead byte without its trail
        out += unit;
        if (withAdvances)
            spreadAdvances(advances->data() + i, length, unit.size(), spread);
        i += length;
    }
    if (withAdvances)
        *advances = std::move(spread);
    return out;
}

QString decodeFontText(std::string_view bytes, const LogFont& font, std::vector<int>* advances)
{
    if (isSymbolFont(font)) {
        QString out;
        out.reserve(qsizetype(bytes.size()));
        for (char c : bytes)
            out.append(QChar(char16_t(0xF000 + std::uint8_t(c))));
        return out;
    }
    const int codePage = codePageOfCharset(font.lfCharSet).value_or(kAnsiCodePage);
    if (codePage != kAnsiCodePage) {
        if (std::optional<QString> decoded = decodeCodePage(bytes, codePage, advances))
            return *decoded;
    }
    // The stored strings' own table keeps every byte.
    return win::toUnicode(std::string(bytes));
}

} // namespace gdi
