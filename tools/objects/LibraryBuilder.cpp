/*
 * Turns the description text into the bytes of each library file. build() takes it line by line:
 * splitLine() makes words, and statement() passes them to drawingStep() or objectField() or opens
 * a new block itself, with Context carrying the open block and what was declared before. Names are
 * looked up among earlier lines, so a drawing or group member has to be declared above the line
 * that uses it. Bytes are written only after the last line has passed, and a Fault on the way
 * leaves one message and no files.
 */
#include "LibraryBuilder.h"

#include "LibraryDrawing.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"
#include "model/MetaFile.h"
#include "model/ObjectLibrary.h"
#include "platform/metafile/EmfMetaFile.h"
#include "platform/win/Cp1252.h"

#include <QFile>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace model;

namespace {

using namespace librarydrawing;

// ---- Description ----

using Words = std::vector<std::string>;

// One statement: the line's words, quotes removed; nothing for a blank or
// comment line.
Words splitLine(const std::string& line)
{
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            // A comment is seen only where a word could start: an unquoted a//b stays one word,
            // since the word loop below stops at blanks alone.
            break;
        } else if (line[i] == '"') {
            // The search starts at i + 1 so that the opening quote does not match itself. There is
            // no escape, so a quoted text cannot hold a quote; two quotes in a row give an empty
            // word, which still counts as a value.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw Fault("a quoted text does not end");
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// The whole word has to be a decimal number: stoi stops at the first character it cannot use, and
// comparing its count with the word's size refuses "12px", where 2 of 4 characters were used.
int number(const std::string& word)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        // A word without digits and a value beyond int both throw; a count of zero sends them to
        // the same Fault.
        used = 0;
    }
    if (used == 0 || used != word.size())
        throw Fault("\"" + word + "\" is not a number");
    return value;
}

// "#RRGGBB" as a COLORREF; nothing for "none".
std::optional<COLORREF> colour(const std::string& word)
{
    if (word == "none")
        return std::nullopt;
    if (word.size() != 7 || word[0] != '#')
        throw Fault("\"" + word + "\" is not a colour (#RRGGBB or none)");
    // For #FF8000 the number is 0xFF8000: the shift by 16 leaves 0xFF, the shift by 8 leaves
    // 0xFF80, which the cast cuts to 0x80, and the last cast keeps 0x00. RGB() puts red in the
    // lowest byte, giving 0x0080FF.
    const unsigned long rgb = std::stoul(word.substr(1), nullptr, 16);
    return RGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

COLORREF solidColour(const std::string& word)
{
    const std::optional<COLORREF> value = colour(word);
    if (!value)
        throw Fault("a colour is needed here, not none");
    return *value;
}

template <class Table>
std::int32_t named(const Table& table, const std::string& word, const char* what)
{
    for (const auto& [name, value] : table) {
        if (word == name)
            return value;
    }
    throw Fault("\"" + word + "\" is not " + what);
}

struct Named {
    const char* name;
    std::int32_t value;
};

constexpr Named kKinds[] = {
    {"text", KIND_TEXT},          {"rectangle", KIND_RECTANGLE},     {"circle", KIND_CIRCLE},
    {"hotspot", KIND_HOTSPOT},    {"bitmapbutton", KIND_BITMAPBUTTON}, {"textbutton", KIND_TEXTBUTTON},
    {"metafile", KIND_METAFILE},  {"group", KIND_GROUP},
};
constexpr Named kCommands[] = {
    {"none", CMD_NONE},          {"run-program", CMD_RUNPROGRAM}, {"explore-disk", CMD_EXPLOREDISK},
    {"browse-web", CMD_BROWSEWEB}, {"send-email", CMD_SENDEMAIL}, {"run-project", CMD_RUNPROJECT},
    {"exit", CMD_EXIT},          {"first-page", CMD_FIRSTPAGE},   {"last-page", CMD_LASTPAGE},
    {"next-page", CMD_NEXTPAGE}, {"previous-page", CMD_PREVPAGE}, {"goto-page", CMD_GOTOPAGE},
    {"minimize", CMD_MINIMIZE},
};
constexpr Named kActions[] = {
    {"show-hide", ACT_SHOWHIDE},         {"video-play", ACT_VIDEOPLAY},
    {"video-stop", ACT_VIDEOSTOP},       {"video-pause", ACT_VIDEOPAUSE},
    {"video-skip-forward", ACT_VIDEOSKIPFW}, {"video-skip-back", ACT_VIDEOSKIPBW},
    {"video-fast", ACT_VIDEOFAST},       {"video-slow", ACT_VIDEOSLOW},
    {"show", ACT_SHOW},                  {"hide", ACT_HIDE},
    {"invert", ACT_INVERT},
};

// ---- Building ----

struct Context {
    Drawings drawings;
    // The block being read, if there is one: at most one of drawing and object is set, because
    // statement() opens a block only when both are null, and "end" clears both.
    Drawing* drawing = nullptr;
    std::string library;
    std::map<std::string, ObjectLibrary::Objects> libraries;
    std::vector<std::string> order;
    CGraphicObject* object = nullptr;
};

// count leaves out the statement word itself: "rect 1 2 3" has 4 words where need(w, 4) wants 5.
// Surplus words pass, which lets optional values follow.
void need(const Words& w, std::size_t count)
{
    if (w.size() < count + 1)
        throw Fault("\"" + w[0] + "\" needs " + std::to_string(count) + " values");
}

std::vector<int> numbers(const Words& w, std::size_t from)
{
    std::vector<int> values;
    for (std::size_t i = from; i < w.size(); ++i)
        values.push_back(number(w[i]));
    return values;
}

const Drawing& drawingNamed(const Context& ctx, const std::string& name)
{
    const auto found = ctx.drawings.find(name);
    if (found == ctx.drawings.end())
        throw Fault("no drawing named \"" + name + "\" before this line");
    return found->second;
}

// Checks a statement as it is read, so that its own line is the one reported. play() later indexes
// step.values without looking at the size and relies on the counts enforced here.
void drawingStep(Context& ctx, const Words& w)
{
    Step step{Op::Pen, std::nullopt, {}, {}};
    const std::string& op = w[0];
    if (op == "pen" || op == "brush") {
        need(w, 1);
        step.op = op == "pen" ? Op::Pen : Op::Brush;
        // "none" is kept as an empty optional, and a missing width as an empty list, which play()
        // reads as 1.
        step.colour = colour(w[1]);
        step.values = numbers(w, 2);
    } else if (op == "rectangle" || op == "ellipse" || op == "roundrect") {
        step.op = op == "rectangle" ? Op::Rectangle : op == "ellipse" ? Op::Ellipse : Op::RoundRect;
        need(w, step.op == Op::RoundRect ? 6 : 4);
        step.values = numbers(w, 1);
    } else if (op == "polygon" || op == "polyline") {
        step.op = op == "polygon" ? Op::Polygon : Op::Polyline;
        step.values = numbers(w, 1);
        if (step.values.size() < 4 || step.values.size() % 2 != 0)
            throw Fault("\"" + op + "\" needs pairs of coordinates, at least two");
    } else if (op == "use") {
        need(w, 1);
        step.op = Op::Use;
        step.drawing = w[1];
        // Called for its check alone. The drawing being read is already in the map, so one that
        // uses itself passes here and is stopped by the depth limit in play().
        drawingNamed(ctx, w[1]);
        step.values = w.size() >= 4 ? numbers(w, 2) : std::vector<int>{0, 0};
    } else {
        throw Fault("\"" + op + "\" is not a drawing statement");
    }
    ctx.drawing->steps.push_back(std::move(step));
}

std::unique_ptr<CMetaFile> metafileOf(const Context& ctx, const std::string& name)
{
    const std::vector<std::uint8_t> bits = recordMetafile(ctx.drawings, drawingNamed(ctx, name));
    auto metafile = std::make_unique<CMetaFile>();
    metafile->m_hEnhMetaFile = gdi::EmfMetaFile::fromBits(bits.data(), bits.size());
    if (!metafile->HasPicture())
        throw Fault("the picture of \"" + name + "\" is not a metafile");
    return metafile;
}

// The drawing's pixels on the slot's colour, as an RgbBuffer.
void renderImage(const Context& ctx, CGraphicObject& object, int slot, const std::string& name)
{
    // A "-" leaves the slot as it was but still takes a place in the line, so the images after it
    // keep their slots.
    if (name == "-")
        return;
    const Drawing& drawing = drawingNamed(ctx, name);
    // The ground is the slot's colour at this moment, so a "colours" line has to come before
    // "images" to count for them.
    const QImage image = renderDrawing(ctx.drawings, drawing, object.m_crColour[std::size_t(slot)]);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(drawing.width) * std::size_t(drawing.height) * 3);
    for (int y = 0; y < image.height(); ++y) {
        // The cast relies on renderDrawing() returning Format_RGB32, whose pixels are QRgb values.
        // The buffer made from them is packed, three bytes a pixel with nothing between rows, so 4
        // x 2 pixels give 24 bytes.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(std::uint8_t(qRed(row[x])));
            pixels.push_back(std::uint8_t(qGreen(row[x])));
            pixels.push_back(std::uint8_t(qBlue(row[x])));
        }
    }
    object.SetImage(slot, drawing.width, drawing.height, std::move(pixels));
}

// Searches the current library only, in declaration order, so of two objects with one label the
// first is taken. The library keeps ownership.
CGraphicObject* memberNamed(Context& ctx, const std::string& label)
{
    for (const auto& object : ctx.libraries[ctx.library]) {
        if (object->m_strLabel == label)
            return object.get();
    }
    throw Fault("no object \"" + label + "\" before this group in its library");
}

// Links both ways: the member stores the group's label and the group stores the member's. The
// bounds are the union of the members' rectangles: 10 10 50 30 and 40 5 90 20 give 10 5 90 30.
void groupMembers(Context& ctx, CGraphicObject& group, const Words& w)
{
    need(w, 1);
    win::Rect bounds;
    for (std::size_t i = 1; i < w.size(); ++i) {
        CGraphicObject* member = memberNamed(ctx, w[i]);
        member->m_strGroup = group.m_strLabel;
        group.m_members.push_back(w[i]);
        const win::Rect& r = member->m_rect;
        // The first member replaces the starting rectangle instead of being joined with it, so the
        // starting value has no part in the result.
        bounds = i == 1 ? r
                        : win::Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                    std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    // Replaces a rect or text given earlier in this group; one given on a later line wins.
    group.m_rect = bounds;
    group.m_strText = std::to_string(group.m_members.size()) + " objects";
}

void objectField(Context& ctx, const Words& w)
{
    CGraphicObject& o = *ctx.object;
    const std::string& field = w[0];
    if (field == "rect") {
        need(w, 4);
        const std::vector<int> v = numbers(w, 1);
        o.m_rect = {v[0], v[1], v[2], v[3]};
    } else if (field == "text") {
        need(w, 1);
        o.m_strText = w[1];
    } else if (field == "colours") {
        need(w, 3);
        for (std::size_t i = 0; i < 3; ++i)
            o.m_crColour[i] = solidColour(w[i + 1]);
    } else if (field == "transparent") {
        need(w, 3);
        for (std::size_t i = 0; i < 3; ++i)
            o.m_bTransparent[i] = number(w[i + 1]);
    } else if (field == "font") {
        need(w, 3);
        if (!o.SetFaceName(w[1]))
            throw Fault("the face name is too long");
        o.m_logFont.lfHeight = number(w[2]);
        o.m_logFont.lfWeight = number(w[3]);
    } else if (field == "style" || field == "variant" || field == "actions") {
        // The conditional picks the member to assign to, so the three statements share one check
        // and one conversion.
        need(w, 1);
        (field == "style" ? o.m_nStyle : field == "variant" ? o.m_nVariant : o.m_bActions) = number(w[1]);
    } else if (field == "command") {
        need(w, 1);
        o.m_nCommand = named(kCommands, w[1], "a command");
        o.m_strCommand = w.size() > 2 ? w[2] : std::string();
        o.m_strParams = w.size() > 3 ? w[3] : std::string();
    } else if (field == "click") {
        need(w, 2);
        o.m_nClickAction1 = named(kActions, w[1], "a click action");
        o.m_strClickTarget1 = w[2];
    } else if (field == "picture") {
        need(w, 1);
        o.m_pMetaFile = metafileOf(ctx, w[1]);
    } else if (field == "images") {
        need(w, 3);
        for (int slot = 0; slot < 3; ++slot)
            renderImage(ctx, o, slot, w[std::size_t(slot) + 1]);
    } else if (field == "offsets") {
        need(w, 4);
        const std::vector<int> v = numbers(w, 1);
        o.m_ptOffset = {win::Point{v[0], v[1]}, win::Point{v[2], v[3]}};
    } else if (field == "members") {
        groupMembers(ctx, o, w);
    } else {
        throw Fault("\"" + field + "\" is not an object statement");
    }
}

// Every field the profile could give a new object is fixed, so the bytes do
// not depend on who builds them.
std::unique_ptr<CGraphicObject> newObject(std::int32_t kind, const std::string& label)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_logFont = LOGFONT{};
    object->m_logFont.lfHeight = 20;
    object->m_logFont.lfWeight = 400;
    object->m_logFont.lfPitchAndFamily = 32;
    object->SetFaceName("Arial");
    object->m_nKind = kind;
    object->m_strLabel = label;
    return object;
}

// "end" is tested first because it closes either kind of block. After that an open block takes the
// line, so "drawing", "library" and "object" open something only outside a block.
void statement(Context& ctx, const Words& w)
{
    const std::string& head = w[0];
    if (head == "end") {
        if (!ctx.drawing && !ctx.object)
            throw Fault("\"end\" without a drawing or object");
        ctx.drawing = nullptr;
        ctx.object = nullptr;
    } else if (ctx.drawing) {
        drawingStep(ctx, w);
    } else if (ctx.object) {
        objectField(ctx, w);
    } else if (head == "drawing") {
        need(w, 3);
        if (ctx.drawings.count(w[1]))
            throw Fault("a second drawing named \"" + w[1] + "\"");
        // The entry is created here, before its steps are read. Elements of a std::map do not
        // move, so the address kept in ctx.drawing stays valid.
        Drawing& drawing = ctx.drawings[w[1]];
        drawing.width = number(w[2]);
        drawing.height = number(w[3]);
        if (drawing.width <= 0 || drawing.height <= 0)
            throw Fault("a drawing needs a size");
        ctx.drawing = &drawing;
    } else if (head == "library") {
        need(w, 1);
        if (ctx.libraries.count(w[1]))
            throw Fault("a second library named \"" + w[1] + "\"");
        ctx.library = w[1];
        // Creates the empty list at once. Without it, two library lines with the same name and no
        // object between them would both pass the count() check.
        ctx.libraries[w[1]];
        ctx.order.push_back(w[1]);
    } else if (head == "object") {
        need(w, 2);
        if (ctx.library.empty())
            throw Fault("an object before the first library");
        auto object = newObject(named(kKinds, w[1], "an object kind"), w[2]);
        // Taken before the move below, which leaves the local pointer null; from then on the
        // library owns the object and ctx only refers to it.
        ctx.object = object.get();
        ctx.libraries[ctx.library].push_back(std::move(object));
    } else {
        throw Fault("\"" + head + "\" is not a statement here");
    }
}

QByteArray libraryBytes(const ObjectLibrary::Objects& objects)
{
    return core::storedBytes([&objects](core::Archive& ar) { ObjectLibrary::write(ar, objects); });
}

} // namespace

LibraryBuilder::Result LibraryBuilder::build(const QString& description)
{
    Result result;
    Context ctx;
    const QStringList lines = description.split(QLatin1Char('\n'));
    int lineNumber = 0;
    try {
        for (const QString& line : lines) {
            ++lineNumber;
            // Converting line by line lets a character without a place in the code page be
            // reported with its line.
            const std::optional<std::string> bytes = win::fromUnicode(line);
            if (!bytes)
                throw Fault("a character the code page cannot hold");
            const Words words = splitLine(*bytes);
            // statement() and need() read w[0] without a test, so an empty list must not reach
            // them.
            if (!words.empty())
                statement(ctx, words);
        }
        if (ctx.drawing || ctx.object)
            throw Fault("the description ends inside a drawing or object");
        for (const std::string& name : ctx.order)
            result.files[name] = libraryBytes(ctx.libraries[name]);
    } catch (const Fault& fault) {
        result.files.clear();
        // The number goes in first: a fault text that happens to contain "%1" is then inserted
        // last and not taken for a place marker.
        result.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QString::fromStdString(fault.what()));
    }
    return result;
}

LibraryBuilder::Result LibraryBuilder::buildFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an error without a line number, as no line has been read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Result result;
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    return build(QString::fromUtf8(file.readAll()));
}
