#pragma once
// The windows of the misclosure report and the file-transformation pane. Each shows the stand-in
// window (its caption and a Close button) until its own controls come.

#include "view/Panes.h"

class RoomMissclosureDlg final : public MisclosurePane {
 public:
  using MisclosurePane::MisclosurePane;

 protected:
  QWidget* BuildWindow() override;
};

class CFileTransformDlg final : public FileTransformPane {
 public:
  using FileTransformPane::FileTransformPane;

 protected:
  QWidget* BuildWindow() override;
};
