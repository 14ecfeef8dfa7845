/*
 * Rewrites the description line by line, carrying one piece of state between lines: whether the
 * current section is the wanted one. Lines that need no change are appended byte for byte, so
 * comments, spacing and mixed line endings survive.
 */
#include "distribution/AutorunInf.h"

namespace distribution {

namespace {

// The value after the program: a quoted program ends at its closing quote,
// any other at the first blank.
QByteArray argumentsOf(const QByteArray& value)
{
    qsizetype end = 0;
    if (value.startsWith('"')) {
        // Without a closing quote the whole value counts as the program, and no arguments remain.
        end = value.indexOf('"', 1);
        end = end < 0 ? value.size() : end + 1;
    } else {
        end = value.indexOf(' ');
        if (end < 0)
            end = value.size();
    }
    // The blank before the arguments is kept, so the result can be joined straight to the new
    // name.
    return value.mid(end);
}

} // namespace

QByteArray autorunInfNaming(const QByteArray& inf, const QByteArray& program)
{
    const QByteArray named = program.contains(' ') ? '"' + program + '"' : program;
    QByteArray result;
    result.reserve(inf.size() + named.size());
    bool inAutorun = false;
    qsizetype start = 0;
    while (start < inf.size()) {
        qsizetype next = inf.indexOf('\n', start);
        next = next < 0 ? inf.size() : next + 1;
        QByteArray line = inf.mid(start, next - start);
        start = next;
        qsizetype bodyLength = line.size();
        while (bodyLength > 0 && (line[bodyLength - 1] == '\n' || line[bodyLength - 1] == '\r'))
            --bodyLength;
        const QByteArray ending = line.mid(bodyLength);
        const QByteArray body = line.left(bodyLength);
        const QByteArray trimmed = body.trimmed();
        if (trimmed.startsWith('[')) {
            // Another section's header turns the flag off again, so an "open=" entry there stays
            // as it is.
            inAutorun = trimmed.toLower() == "[autorun]";
        } else if (inAutorun) {
            const qsizetype equals = body.indexOf('=');
            if (equals >= 0 && body.left(equals).trimmed().toLower() == "open") {
                const QByteArray value = body.mid(equals + 1).trimmed();
                // With the program "my player.exe", the line "open = old.exe /s" becomes: open
                // ="my player.exe" /s
                line = body.left(equals + 1) + named + argumentsOf(value) + ending;
            }
        }
        result += line;
    }
    return result;
}

bool autorunInfCanName(const QByteArray& program)
{
    for (const char c : program) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"')
            return false;
    }
    return true;
}

} // namespace distribution
