#pragma once
// The state of the keyboard's lock keys for the status bar's indicators.
// Qt does not report it; on Linux the keyboards' lock lights under
// /sys/class/leds tell it. Where there is no keyboard light the key reads
// as off. Tests install a reader of their own.

#include <functional>

namespace app {

enum class LockKey { Caps, Num, Scroll };

bool isLockKeyOn(LockKey key);
// Installs a reader (an empty one restores the keyboard lights).
void setLockKeyReader(std::function<bool(LockKey)> reader);

} // namespace app
