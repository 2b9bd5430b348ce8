#pragma once
// The program's panes: each with its own window, from the dialogs folder of its subsystem. To add
// a pane: its form in the subsystem's plain folder, what the view knows of it in view/Panes.h,
// and its window in the dialogs folder, made here.

#include "view/Panes.h"

class ProgramPaneFactory final : public PaneFactory {
 public:
  std::unique_ptr<ChangeLengthPane> MakeChangeLength(CKOVView* view) override;
  std::unique_ptr<BraceLengthPane> MakeBraceLength(CKOVView* view) override;
  std::unique_ptr<NewSymbolPane> MakeNewSymbol(CKOVView* view) override;
  std::unique_ptr<PhotoPane> MakePhoto(CKOVView* view) override;
  std::unique_ptr<StairsPane> MakeStairs(CKOVView* view) override;
  std::unique_ptr<BeamPane> MakeBeam(CKOVView* view) override;
  std::unique_ptr<RoomPropertiesPane> MakeRoomProperties(CKOVView* view) override;
  std::unique_ptr<MisclosurePane> MakeMisclosureReport(CKOVView* view) override;
  std::unique_ptr<RecessPane> MakeRecess(CKOVView* view) override;
  std::unique_ptr<TileSettingPane> MakeTileSetting(CKOVView* view) override;
  std::unique_ptr<FileTransformPane> MakeFileTransform(CKOVView* view) override;
  std::unique_ptr<QuickSymbolPane> MakeQuickSymbol(CKOVView* view) override;
  std::unique_ptr<MarkerPane> MakeMarker(CKOVView* view) override;
  std::unique_ptr<AddTextPane> MakeAddText(CKOVView* view) override;
  std::unique_ptr<ModifyTextPane> MakeModifyText(CKOVView* view) override;
};
