#pragma once
// "Attribute Settings": whether room attribute blocks are exported, and how their block names
// are made (prefix and digit count, with a preview), one reference per room, and whether the
// room's polyline goes with them. The export settings box fills it and stores it after OK.

#include <QDialog>
#include <string>

class CEAdvButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CAttributeSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 302;
  enum {
    kExportAttributesCheck = 1401,
    kBlockNameGroup = 1402,
    kPrefixLabel = 1403,
    kDigitsLabel = 1404,
    kPrefixEdit = 1405,
    kDigitsEdit = 1406,
    kPreviewStatic = 1407,
    kPreviewButton = 1408,
    kSingleBlockCheck = 1409,
    kPolylineCheck = 1410,
  };
  // The controls the "Export Attributes" box enables, in the order they are registered.
  static constexpr int kLinkedControls[] = {kBlockNameGroup, kPrefixLabel,      kDigitsLabel,
                                            kPrefixEdit,     kDigitsEdit,       kPreviewStatic,
                                            kPreviewButton,  kSingleBlockCheck, kPolylineCheck};

  explicit CAttributeSettingsDlg(QWidget* parent = nullptr);

  // false: the fields into the controls; true: the controls into the fields, refusing a field
  // that is not a number (the field focused, the fields as they were).
  bool UpdateData(bool saveAndValidate);
  // Every opening: a digit count outside 1..11 becomes 5, the fields are shown and the box's
  // state enables or disables its controls.
  void OnInitDialog();
  void OnPreview();
  void accept() override;
  void setVisible(bool visible) override;

  CEAdvButton* ExportAttributesBox() const { return m_pExportAttributes; }
  QLineEdit* PrefixEdit() const { return m_pPrefix; }
  QLineEdit* DigitsEdit() const { return m_pDigits; }
  QLabel* PreviewStatic() const { return m_pPreview; }
  QPushButton* PreviewButton() const { return m_pPreviewButton; }
  QCheckBox* SingleBlockCheck() const { return m_pSingleBlock; }
  QCheckBox* PolylineCheck() const { return m_pPolyline; }

  int m_nExportAttributes = 0;  // the box's state when the dialog opens; read it back from the box
  int m_bPolyline = 0;
  std::string m_strPrefix;
  std::string m_strPreview;
  int m_nDigits = 5;
  int m_bSingleBlock = 0;

 private:
  CEAdvButton* m_pExportAttributes = nullptr;
  QGroupBox* m_pGroup = nullptr;
  QLineEdit* m_pPrefix = nullptr;
  QLineEdit* m_pDigits = nullptr;
  QLabel* m_pPreview = nullptr;
  QPushButton* m_pPreviewButton = nullptr;
  QCheckBox* m_pSingleBlock = nullptr;
  QCheckBox* m_pPolyline = nullptr;
};
