/*
 * Makes comment windows through a replaceable factory, or plain CommentWindow objects while none
 * is set.
 */
#include "model/CommentWindow.h"

namespace {
CommentWindowFactory& factory()
{
    static CommentWindowFactory f;
    return f;
}
} // namespace

void CommentWindow::setContents(const std::string& text, bool showNextTime)
{
    m_text = text;
    m_showNextTime = showNextTime;
}

// Setting an empty factory brings the plain window back.
void setCommentWindowFactory(CommentWindowFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<CommentWindow> makeCommentWindow()
{
    if (factory())
        return factory()();
    return std::make_unique<CommentWindow>();
}
