/*
 * Keeps the whole log as one text in the widget, which AppendLine extends and lines() splits again
 * at its line breaks.
 */
#include "distribution/dialogs/LogEdit.h"

#include <QApplication>
#include <QScrollBar>

namespace distribution {

CLogEdit::CLogEdit(QWidget* pParent)
    : QPlainTextEdit(pParent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::NoFocus);
    // Focus given in code is handed back as well.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Without a previous control there is nothing to hand the focus to.
        if (now == this && old != nullptr && old != this)
            old->setFocus(Qt::OtherFocusReason);
    });
}

void CLogEdit::AppendLine(const QString& line)
{
    QString text = toPlainText();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
    setPlainText(text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList CLogEdit::lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace distribution
