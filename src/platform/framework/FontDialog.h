#pragma once
// The framework's font dialog: the common font dialog on a LOGFONT. The
// dialog offers what Qt's font dialog can show (face, size, weight, italic,
// underline, strike-out); the other fields of the LOGFONT (width,
// escapement, orientation, character set, precisions, quality, pitch and
// family) are kept as they were, and a field whose value the user did not
// change keeps its stored bytes, so OK without a change gives back the same
// LOGFONT byte for byte.

#include "platform/gdi/Font.h"

#include <QFont>

namespace app {

class FontDialog {
public:
    // The platform's flags. Qt's dialog always lists the screen fonts and
    // offers the effects it has (underline and strike-out).
    static constexpr unsigned CF_SCREENFONTS = 0x0001;
    static constexpr unsigned CF_EFFECTS = 0x0100;

    explicit FontDialog(const LOGFONT& initial, unsigned flags = CF_SCREENFONTS | CF_EFFECTS);

    // Runs Qt's font dialog (object name "FontDialog") through the UI
    // services; IDOK or IDCANCEL. After OK, logFont() holds the choice.
    int DoModal();
    const LOGFONT& logFont() const { return m_logFont; }

    // The font the dialog offers for a LOGFONT: its stand-in face, its size
    // in points on the 96-dpi screen, weight and effects.
    static QFont toQFont(const LOGFONT& logFont);
    // `initial` changed by what differs between `chosen` and `offered`.
    static LOGFONT fromQFont(const QFont& chosen, const QFont& offered, const LOGFONT& initial);

private:
    LOGFONT m_logFont;
};

} // namespace app
