/*
 * Gives each object and length pane its window by returning what BuildStandInWindow makes; the
 * overrides are alike and separate only so that each pane can later build its own controls without
 * touching the others.
 */
#include "objects/dialogs/ObjectPanes.h"

QWidget* CChangeLengthDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CBraceLengthDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CBeamDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CRecessDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CMarkerDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CAddTextDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CModifyTextDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CWebcamDirectShowDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* CStairsDlg::BuildWindow() {
  return BuildStandInWindow();
}

QWidget* TileSetting::BuildWindow() {
  return BuildStandInWindow();
}
