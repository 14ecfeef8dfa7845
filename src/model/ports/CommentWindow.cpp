/*
 * Stores both values without calling notifyChanged, so the change handler stays silent.
 */
#include "model/ports/CommentWindow.h"

namespace model {

void CommentWindow::setContents(const std::string& text, bool showNextTime)
{
    m_text = text;
    m_showNextTime = showNextTime;
}

} // namespace model
