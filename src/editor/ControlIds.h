#pragma once
// Control ids of the editor's dialogs and bars. A control's object name is
// its id ("1004"). OK and Cancel buttons carry app::IDOK and app::IDCANCEL.

// Tip of the Day
inline constexpr int IDC_TIP_AREA = 1000;
inline constexpr int IDC_TIP_STARTUP = 1001;
inline constexpr int IDC_TIP_NEXT = 1002;
inline constexpr int IDC_TIP_TEXT = 1004;

// Progress window
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_PERCENT = 1004;

// About box
inline constexpr int IDC_ABOUT_DISK = 1094;
inline constexpr int IDC_ABOUT_MEMORY = 1095;

// Comment window
inline constexpr int IDC_COMMENT_SHOW = 1132;
inline constexpr int IDC_COMMENT_TEXT = 1133;
