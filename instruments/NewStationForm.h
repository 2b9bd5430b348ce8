#pragma once
// The "New Station" box without its window: the new station's name, coordinates and height, and
// the traverse observation that fixes it from the current set-up by rounds of angles on both
// faces. The Qt dialog copies its widgets into these members before a handler and shows them
// again after.

#include <string>

#include "instruments/SurveyMath.h"

class CKOVDoc;
class StationDialogs;
class TotalStation;

inline constexpr char kSightRoMessage[] = "Sight the RO station and press OK or <ENTER>";
inline constexpr char kSightNewMessage[] = "Sight the NEW station and press OK or <ENTER>";
inline constexpr char kTransitMessage[] = "Transit the telescope,\nsight the NEW station and press OK or <ENTER>";
inline constexpr char kStationNameUsedMessage[] = "A Station of that name already exists";
// An observation whose readings cannot give a position (a zero distance, an angle that is no
// number) is refused rather than turned into a station nowhere.
inline constexpr char kObservationUnusableMessage[] =
    "This observation cannot be used: its distances or angles are not valid readings.\nDiscard it and observe again.";

class NewStationForm {
 public:
  static constexpr int IDD = 178;
  enum {
    IDC_NAME = 1076,
    IDC_X = 1083,
    IDC_Y = 1084,
    IDC_Z = 1085,
    IDC_HEIGHT = 1032,
    IDC_SINGLE_MEASURE = 1062,
    IDC_SET_STATION = 3,
    IDC_BEGIN_TRAVERSE = 1117,
    IDC_STN_RO = 1130,
    IDC_STN_NEW = 1019,
    IDC_FL_RO = 1118,
    IDC_FL_NEW = 1119,
    IDC_ANGLE_FL = 1090,
    IDC_FR_RO = 1120,
    IDC_FR_NEW = 1121,
    IDC_ANGLE_FR = 1091,
    IDC_MEAN_SD = 1082,
    IDC_Z_DIFF = 1089,
    IDC_ADD = 1060,
    IDC_DISCARD = 1061,
    IDC_READINGS = 1122,
  };

  NewStationForm(CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, std::string caption);

  void OnInitDialog();
  // Focus entered the name field: asks for the name.
  void OnSetfocusName();
  void OnSingleMeasure();
  void OnBeginTraverse();
  void OnAddRound();
  void OnDiscardRound();
  // Appends the station; the box then ends with OK.
  void OnSetStation();
  void OnCancel();

  std::string m_strCaption;
  std::string m_strName = "0";
  std::string m_strX = "0.000";
  std::string m_strY = "0.000";
  std::string m_strZ = "0.000";
  std::string m_strHeight = "0.000";
  std::string m_strHeightLabel = "&Target Ht";
  std::string m_strStnRo;
  std::string m_strStnNew;
  std::string m_strFaceLeftRo;
  std::string m_strFaceLeftNew;
  std::string m_strAngleFaceLeft;
  std::string m_strFaceRightRo;
  std::string m_strFaceRightNew;
  std::string m_strAngleFaceRight;
  std::string m_strMeanSd;
  std::string m_strZDiff;
  int m_nReadings = 0;

  bool m_bSingleMeasureEnabled = false;
  bool m_bSetStationEnabled = true;
  bool m_bBeginTraverseEnabled = false;
  bool m_bAddEnabled = false;
  bool m_bDiscardEnabled = false;

  double m_dReferenceBearing = 0.0;  // radians, AT to RO
  // The observation taken last and not yet added or discarded.
  double m_dFaceLeftAngle = 0.0;
  double m_dFaceLeftVertical = 0.0;
  double m_dFaceRightAngle = 0.0;
  double m_dFaceRightVertical = 0.0;
  double m_dFaceLeftDistance = 0.0;
  double m_dFaceRightDistance = 0.0;
  TraverseRounds m_rounds;

 private:
  void Clear();

  CKOVDoc& m_doc;
  TotalStation& m_station;
  StationDialogs& m_dialogs;
};
