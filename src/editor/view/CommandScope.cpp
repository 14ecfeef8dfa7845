/*
 * Counts open scopes on the view so that nested commands share one undo snapshot, whose flag is
 * cleared when the outermost scope closes.
 */
#include "editor/view/CommandScope.h"

#include "editor/view/BrimletView.h"

namespace editor {

CommandScope::CommandScope(CBrimletView& view, const ViewUpdate& row) : m_view(view), m_ending(row)
{
    ++m_view.m_nOpenCommands;
    if (row.saveUndo)
        saveUndo();
}

CommandScope::~CommandScope()
{
    // Runs before the count drops, so a command opened by the ending still counts as nested.
    m_view.endCommand(m_ending);
    if (--m_view.m_nOpenCommands == 0)
        m_view.m_bCommandSnapshot = false;
}

void CommandScope::endAs(const ViewUpdate& row)
{
    m_ending = row;
}

void CommandScope::saveUndo()
{
    if (m_view.m_bCommandSnapshot)
        return;
    m_view.m_bCommandSnapshot = true;
    m_view.SaveUndo();
}

} // namespace editor
