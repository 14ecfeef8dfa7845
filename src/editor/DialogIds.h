#pragma once
// Dialog resources of the editor. A dialog's object name is its id.

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_PROGRESS = 102;
inline constexpr int IDD_TIP = 110;
inline constexpr int IDD_COMMENT = 210;
