#pragma once
// "Export DXF Settings": the settings the DXF export asks for before it writes. Text sizes with
// their spins, 3D walls, room areas, the symbols' own settings, "Room as Block" with the room
// block name, and the reduction of ceiling heights; buttons open the attribute, beam and symbol
// settings. The document's fields come in when it is made and go back only after OK.

#include <QDialog>
#include <memory>
#include <string>

#include "exchange/DxfSettings.h"
#include "exchange/DxfSettingsForm.h"

class CAttributeSettingsDlg;
class CKOVDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CFullDxfDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 301;
  enum {
    kCeilingSizeEdit = 1441,
    kCeilingSizeSpin = 1442,
    kFloorSizeEdit = 1443,
    kFloorSizeSpin = 1444,
    k3DWallsCheck = 1445,
    kRoomAreasCheck = 1446,
    kSymbolSettingsCheck = 1447,
    kEditSettingsButton = 1448,
    kRoomAsBlockCheck = 1449,
    kRoomBlockNameLabel = 1450,
    kRoomBlockNameEdit = 1451,
    kReduceCeilingCheck = 1452,
    kAttributeSettingsButton = 1453,
    kBeamSettingsButton = 1454,
  };

  // Opens on the document's fields, "Room as Block" set and the proposed room block name.
  explicit CFullDxfDialog(CKOVDoc& doc, QWidget* parent = nullptr);
  ~CFullDxfDialog() override;

  // false: the fields into the controls; true: the controls into the fields, refusing a text
  // size that is not a number from 0.05 to 5 or a block name over 12 characters (the field
  // focused, the fields as they were).
  bool UpdateData(bool saveAndValidate);
  void OnInitDialog();
  void OnAttributeSettings();
  void OnBeamSettings();
  void OnEditSettings();
  void OnRoomAsBlock();
  void OnUpdateRoomBlockName();
  // A spin moved: its position / 20 into its edit.
  void OnVScroll(QSpinBox* spin);
  void accept() override;
  void setVisible(bool visible) override;

  // The confirmed fields, with the attribute box's "Include Polyline with Room".
  DxfSettingsFields Fields() const;
  CAttributeSettingsDlg& Attributes() const { return *m_pAttributes; }

  QLineEdit* CeilingSizeEdit() const { return m_pCeilingSize; }
  QLineEdit* FloorSizeEdit() const { return m_pFloorSize; }
  QSpinBox* CeilingSizeSpin() const { return m_pCeilingSpin; }
  QSpinBox* FloorSizeSpin() const { return m_pFloorSpin; }
  QCheckBox* WallsCheck() const { return m_p3DWalls; }
  QCheckBox* RoomAreasCheck() const { return m_pRoomAreas; }
  QCheckBox* SymbolSettingsCheck() const { return m_pSymbolSettings; }
  QCheckBox* RoomAsBlockCheck() const { return m_pRoomAsBlock; }
  QCheckBox* ReduceCeilingCheck() const { return m_pReduceCeiling; }
  QLineEdit* RoomBlockNameEdit() const { return m_pRoomBlockName; }
  QLabel* RoomBlockNameLabel() const { return m_pRoomBlockNameLabel; }
  QPushButton* AttributeSettingsButton() const { return m_pAttributeButton; }
  QPushButton* BeamSettingsButton() const { return m_pBeamButton; }
  QPushButton* EditSettingsButton() const { return m_pEditSettingsButton; }

 private:
  void EnableRoomBlockName(bool enable);

  CKOVDoc& m_doc;
  DxfSettingsFields m_fields;
  // Kept apart from the box's own children, so that looking up the box's controls by id never
  // lands in it.
  std::unique_ptr<CAttributeSettingsDlg> m_pAttributes;
  QLineEdit* m_pCeilingSize = nullptr;
  QLineEdit* m_pFloorSize = nullptr;
  QSpinBox* m_pCeilingSpin = nullptr;
  QSpinBox* m_pFloorSpin = nullptr;
  QCheckBox* m_p3DWalls = nullptr;
  QCheckBox* m_pRoomAreas = nullptr;
  QCheckBox* m_pSymbolSettings = nullptr;
  QCheckBox* m_pRoomAsBlock = nullptr;
  QCheckBox* m_pReduceCeiling = nullptr;
  QLabel* m_pRoomBlockNameLabel = nullptr;
  QLineEdit* m_pRoomBlockName = nullptr;
  QPushButton* m_pAttributeButton = nullptr;
  QPushButton* m_pBeamButton = nullptr;
  QPushButton* m_pEditSettingsButton = nullptr;
};

// The settings step of the DXF export: runs the box on the document. After OK the document holds
// the confirmed fields and `out` what the writer is told (with the user's "DXF Settings"
// values); true. Cancel changes nothing and returns false.
bool RunDxfExportSettings(QWidget* parent, CKOVDoc& doc, DxfExportSettings& out);
