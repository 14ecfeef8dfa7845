#include "model/ports/CommentWindow.h"

void CommentWindow::setContents(const std::string& text, bool showNextTime)
{
    m_text = text;
    m_showNextTime = showNextTime;
}
