#pragma once
// Resource ids of the object chooser ("Insert Metafile Object") and the
// Group Manager: their templates, controls and button pictures. A dialog's
// object name is its template number, a control's its id.

// Dialog templates.
inline constexpr int IDD_INSERT_METAFILE_OBJECT = 212;
inline constexpr int IDD_GROUP_MANAGER = 182;

// Controls.
inline constexpr int IDC_OBJECT_CHOOSER_LIST = 1005;
inline constexpr int IDC_GROUP_MANAGER_LIST = 1005;
inline constexpr int IDC_GROUP_MANAGER_GROUP = 1080;
inline constexpr int IDC_GROUP_MANAGER_UNGROUP = 1093;

// Button pictures of the Group Manager.
inline constexpr int IDB_GROUP_MANAGER_GROUP = 183;
inline constexpr int IDB_GROUP_MANAGER_UNGROUP = 23283;
