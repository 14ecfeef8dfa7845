#pragma once
// The check's log: a read-only multi-line text that scrolls to its last line
// as lines are added. It never holds the focus: the focus goes straight back
// to the control that had it, so the log can be scrolled but not typed into.

#include <QPlainTextEdit>
#include <QStringList>

namespace distribution {

class CLogEdit : public QPlainTextEdit {
public:
    explicit CLogEdit(QWidget* pParent = nullptr);

    // Adds one line after the text (a line break first unless the text is
    // empty) and shows the last line.
    void AppendLine(const QString& line);
    QStringList lines() const;
};

} // namespace distribution
