#pragma once
// The document's modeless comment window, as the model sees it. The editor
// installs a factory that makes the real window (ModelServices.h); without
// one the document gets a window that only keeps its contents, so projects
// open and save without any user interface.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace model {

class CommentWindow {
public:
    virtual ~CommentWindow() = default;

    // Puts the text and the "Show next time on Open" check into the window.
    virtual void setContents(const std::string& text, bool showNextTime);
    // Moves what the controls hold into the members, as before a save.
    virtual void updateMembers() {}
    virtual std::string text() const { return m_text; }
    virtual bool showNextTime() const { return m_showNextTime; }
    virtual void show() { m_visible = true; }
    virtual void hide() { m_visible = false; }
    virtual bool isVisible() const { return m_visible; }
    // Called whenever the user changes the text or the check (the document
    // marks itself modified); never for setContents.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

protected:
    void notifyChanged() const
    {
        if (m_changed)
            m_changed();
    }

    std::string m_text;
    bool m_showNextTime = false;
    bool m_visible = false;
    std::function<void()> m_changed;
};

using CommentWindowFactory = std::function<std::unique_ptr<CommentWindow>()>;
// From the installed factory, else a window that only keeps its contents.
std::unique_ptr<CommentWindow> makeCommentWindow();

} // namespace model
