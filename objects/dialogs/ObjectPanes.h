#pragma once
// The windows of the placed objects' panes and of the wall and brace lengths. Each shows the
// stand-in window (its caption and a Close button) until its own controls come.

#include "view/Panes.h"

class CChangeLengthDlg final : public ChangeLengthPane {
 public:
  using ChangeLengthPane::ChangeLengthPane;

 protected:
  QWidget* BuildWindow() override;
};

class CBraceLengthDlg final : public BraceLengthPane {
 public:
  using BraceLengthPane::BraceLengthPane;

 protected:
  QWidget* BuildWindow() override;
};

class CBeamDlg final : public BeamPane {
 public:
  using BeamPane::BeamPane;

 protected:
  QWidget* BuildWindow() override;
};

class CRecessDlg final : public RecessPane {
 public:
  using RecessPane::RecessPane;

 protected:
  QWidget* BuildWindow() override;
};

class CMarkerDlg final : public MarkerPane {
 public:
  using MarkerPane::MarkerPane;

 protected:
  QWidget* BuildWindow() override;
};

class CAddTextDlg final : public AddTextPane {
 public:
  using AddTextPane::AddTextPane;

 protected:
  QWidget* BuildWindow() override;
};

class CModifyTextDlg final : public ModifyTextPane {
 public:
  using ModifyTextPane::ModifyTextPane;

 protected:
  QWidget* BuildWindow() override;
};

class CWebcamDirectShowDlg final : public PhotoPane {
 public:
  using PhotoPane::PhotoPane;

 protected:
  QWidget* BuildWindow() override;
};

class CStairsDlg final : public StairsPane {
 public:
  using StairsPane::StairsPane;

 protected:
  QWidget* BuildWindow() override;
};

class TileSetting final : public TileSettingPane {
 public:
  using TileSettingPane::TileSettingPane;

 protected:
  QWidget* BuildWindow() override;
};
