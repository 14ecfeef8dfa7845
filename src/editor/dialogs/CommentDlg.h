#pragma once
// The modeless "Comment" window of a project document: the project's
// comment text and its "Show next time on Open" check. The document makes
// it hidden, fills it after opening, shows it for "Comments..." and takes
// its contents when saving; the close box only hides it.
//
// It is the model's comment window (model/ports/CommentWindow.h):
// InstallAsCommentWindow registers it for every new document.

#include "model/ports/CommentWindow.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace editor {

class CCommentDlg : public QDialog, public model::CommentWindow {
public:
    explicit CCommentDlg(QWidget* parent = nullptr);
    ~CCommentDlg() override;

    // Makes the window's controls, hidden and without a parent window; once
    // (show makes them when they are not made yet).
    bool Create();

    static void InstallAsCommentWindow();

    // CommentWindow
    void setContents(const std::string& text, bool showNextTime) override;
    void updateMembers() override;
    void show() override;
    void hide() override;
    bool isVisible() const override { return QDialog::isVisible(); }

private:
    void DoDataExchange(bool bSaveAndValidate);
    void OnInitDialog();
    void RefuseForeignCharacters();

    QPlainTextEdit* m_edit = nullptr;
    QCheckBox* m_check = nullptr;
    // The last text the code page can hold, for refusing what it cannot.
    QString m_lastGoodText;
};

} // namespace editor
