#pragma once
// The preview control of the "Objects" bar: an RGB picture centred on light
// grey, shrunk to fit with its aspect ratio kept when it is too large.

#include <QWidget>

#include <cstdint>

class SelectionPreview : public QWidget {
public:
    explicit SelectionPreview(QWidget* parent = nullptr);

    // An RgbBuffer of width x height (not owned; null: nothing to show).
    const std::uint8_t* m_pImage = nullptr;
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
