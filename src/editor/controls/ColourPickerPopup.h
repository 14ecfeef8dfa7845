#pragma once
// The colour picker's drop-down: a borderless popup with 40 named colours in
// a grid of 8 columns, an "Automatic" box above the grid and a "More
// Colours..." box below it that opens the colour dialog. It opens with the
// mouse captured; the mouse and the arrow keys move the highlight, Enter or
// Space or a release inside the popup confirms, Escape or a release outside
// cancels. It reports to its picker and deletes itself when it closes.
//
// Cells: 0 to 39 the colours (cell i in row i / 8, column i % 8),
// kDefaultBox the "Automatic" box, kCustomBox the "More Colours..." box,
// kNoCell none. A box whose text is empty is absent.

#include "platform/win/WinTypes.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace gdi {
class DeviceContext;
class Font;
} // namespace gdi

namespace editor {

class CColourPicker;

class CColourPickerPopup : public QWidget {
public:
    static constexpr int kColourCount = 40;
    static constexpr int kColumns = 8;
    static constexpr int kDefaultBox = -3;
    static constexpr int kCustomBox = -2;
    static constexpr int kNoCell = -1;

    struct NamedColour {
        COLORREF colour;
        const char* name;
    };
    // ASSUMPTION: 0 <= index < kColourCount.
    static const NamedColour& ColourEntry(int index);

    // Creates and shows the popup at `position` (screen) for the picker.
    CColourPickerPopup(QPoint position, COLORREF colour, COLORREF defaultColour, CColourPicker* parent,
                       const QString& defaultText, const QString& customText);
    ~CColourPickerPopup() override;

    int CurrentCell() const { return m_nCurrentSel; }
    int ChosenCell() const { return m_nChosenColourSel; }
    COLORREF Colour() const { return m_crColour; }
    int BoxSize() const { return m_nBoxSize; }
    int Margin() const { return m_nMargin; }
    int Rows() const { return m_nNumRows; }
    // In client coordinates; right and bottom exclusive.
    win::Rect CellRect(int cell) const;
    // The cell the mouse at a client point highlights; kNoCell for a point
    // outside the grid and the boxes.
    int CellAt(QPoint point) const;
    // The colour name shown as the tool tip at a client point; empty
    // outside the colour cells.
    QString ToolTipAt(QPoint point) const;
    // The popup as it paints itself.
    QImage Render() const;

    void MoveHighlight(int cell);
    // Ends the popup: confirmed (true) or cancelled.
    void FinishSelection(bool confirmed);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayOutCells(QPoint position);
    int FindCellOfColour(COLORREF colour) const;
    void PaintCell(gdi::DeviceContext& dc, int cell) const;
    void PaintBox(gdi::DeviceContext& dc, int cell) const;
    COLORREF CellColour(int cell) const;
    // The cell at (row, column), with the boxes' own numbers; kNoCell when
    // there is none.
    int CellIndex(int row, int column) const;
    int NextCell(int key) const;

    COLORREF m_crDefaultColour;
    int m_nNumColours = kColourCount;
    int m_nNumColumns = kColumns;
    int m_nNumRows = 0;
    int m_nBoxSize = 18;
    int m_nMargin = 0;
    int m_nCurrentSel = kNoCell;
    int m_nChosenColourSel = kNoCell;
    QString m_strDefaultText;
    QString m_strCustomText;
    win::Rect m_customTextRect;
    win::Rect m_defaultTextRect;
    win::Rect m_windowRect;
    std::unique_ptr<gdi::Font> m_font;
    COLORREF m_crInitialColour;
    COLORREF m_crColour;
    CColourPicker* m_pParent;
    bool m_bFinished = false;
};

} // namespace editor
