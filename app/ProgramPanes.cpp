/*
 * Turns each request for a pane into a concrete window. Every method builds one dialog for the
 * given CKOVView and returns it under the plain pane interface from view/Panes.h, so the caller
 * needs neither the dialog classes nor their headers. The factory keeps no state and no pointer to
 * what it made: each call gives a new window, which the caller owns through the returned
 * unique_ptr.
 */
#include "app/ProgramPanes.h"

#include "exchange/dialogs/ExchangePanes.h"
#include "library/dialogs/NewSymbolDlg.h"
#include "library/dialogs/QuickSymbolDlg.h"
#include "library/dialogs/RoomPropertiesDlg.h"
#include "objects/dialogs/ObjectPanes.h"

// make_unique gives a pointer to the dialog class, which converts to the interface's pointer only
// while CChangeLengthDlg derives publicly from ChangeLengthPane; the same holds for the methods
// below. A second call makes a second window, so a caller that wants just one must keep the first.
std::unique_ptr<ChangeLengthPane> ProgramPaneFactory::MakeChangeLength(CKOVView* view) {
  return std::make_unique<CChangeLengthDlg>(view);
}
std::unique_ptr<BraceLengthPane> ProgramPaneFactory::MakeBraceLength(CKOVView* view) {
  return std::make_unique<CBraceLengthDlg>(view);
}
std::unique_ptr<NewSymbolPane> ProgramPaneFactory::MakeNewSymbol(CKOVView* view) {
  return std::make_unique<CNewSymbolDlg>(view);
}
std::unique_ptr<PhotoPane> ProgramPaneFactory::MakePhoto(CKOVView* view) {
  return std::make_unique<CWebcamDirectShowDlg>(view);
}
std::unique_ptr<StairsPane> ProgramPaneFactory::MakeStairs(CKOVView* view) {
  return std::make_unique<CStairsDlg>(view);
}
std::unique_ptr<BeamPane> ProgramPaneFactory::MakeBeam(CKOVView* view) {
  return std::make_unique<CBeamDlg>(view);
}
std::unique_ptr<RoomPropertiesPane> ProgramPaneFactory::MakeRoomProperties(CKOVView* view) {
  return std::make_unique<CRoomPropertiesDlg>(view);
}
std::unique_ptr<MisclosurePane> ProgramPaneFactory::MakeMisclosureReport(CKOVView* view) {
  return std::make_unique<RoomMissclosureDlg>(view);
}
std::unique_ptr<RecessPane> ProgramPaneFactory::MakeRecess(CKOVView* view) {
  return std::make_unique<CRecessDlg>(view);
}
std::unique_ptr<TileSettingPane> ProgramPaneFactory::MakeTileSetting(CKOVView* view) {
  return std::make_unique<TileSetting>(view);
}
std::unique_ptr<FileTransformPane> ProgramPaneFactory::MakeFileTransform(CKOVView* view) {
  return std::make_unique<CFileTransformDlg>(view);
}
std::unique_ptr<QuickSymbolPane> ProgramPaneFactory::MakeQuickSymbol(CKOVView* view) {
  return std::make_unique<CQuickSymbolDlg>(view);
}
std::unique_ptr<MarkerPane> ProgramPaneFactory::MakeMarker(CKOVView* view) {
  return std::make_unique<CMarkerDlg>(view);
}
std::unique_ptr<AddTextPane> ProgramPaneFactory::MakeAddText(CKOVView* view) {
  return std::make_unique<CAddTextDlg>(view);
}
std::unique_ptr<ModifyTextPane> ProgramPaneFactory::MakeModifyText(CKOVView* view) {
  return std::make_unique<CModifyTextDlg>(view);
}
