#pragma once
// The autorun description of a distribution names the program that a desktop
// starts from the folder. The Player folder's description names
// "autorun.exe"; a distribution that writes its player under another name
// gives the description that name.

#include <QByteArray>

namespace distribution {

// `inf` with the program of every "open=" entry of its [autorun] section
// (key and section in any case) made `program`; arguments after the old
// program stay, and so does each line's ending. A name with a blank is
// quoted. A description without such an entry is returned unchanged.
QByteArray autorunInfNaming(const QByteArray& inf, const QByteArray& program);

// True when `program` can stand in an "open=" entry as it is: it holds no
// control character (a line break would add lines of its own) and no double
// quote (it would end the quoted name early).
bool autorunInfCanName(const QByteArray& program);

} // namespace distribution
