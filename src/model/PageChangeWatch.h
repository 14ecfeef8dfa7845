#pragma once
// Notes what the project file holds of a page, so that an edit can tell
// afterwards whether it changed anything stored and mark the page's project
// modified. Property dialogs change pages on OK and, for some commands, at
// once; the modified flag decides whether closing asks to save.

#include <QByteArray>

namespace model {

class CPage;

class PageChangeWatch {
public:
    // Null watches nothing.
    explicit PageChangeWatch(CPage* page);

    bool Changed() const;
    // Sets the modified flag of the document that holds the page when the
    // page's stored form changed.
    void MarkDocumentIfChanged() const;

private:
    static QByteArray storedForm(CPage& page);

    CPage* m_page;
    QByteArray m_before;
};

} // namespace model
