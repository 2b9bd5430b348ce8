#pragma once
// The program-wide settings the application reads at start and writes back together: display,
// operational and layer choices. The application object holds them; the view and the panes read
// and change them through the view's shell.

#include <QString>

struct ApplicationSettings {
  double m_DefaultTextHeight = 0.15;
  int m_BackGroundBlack = 1;
  int m_ToolbarLargIcons = 1;
  int m_ApplicationLook = 2121;
  int m_NoRoomDialog = 0;
  int m_PathThenRoomDlg = 1;
  int m_ShowMidPoints = 1;
  int m_QuickSymbolAtStartup = 1;
  int m_QuickSymbolCols = 1;
  QString m_WallLayer = "WALLS";
  QString m_BeamLayer = "BEAMS";
  QString m_TextLayer = "TEXT";
  QString m_LastTextString;
  int m_SingleInstance = 1;
  int m_UnitsOfMeasure = 0;
  int m_SmallestFraction = 0;
  QString m_LayerFileName = "kov_standard.cat";
  int m_ConnectionType = 1;
  QString m_TemplatePath;
  int m_UseTemplate = 0;
  int m_UseFileNamingDlg = 0;
};
